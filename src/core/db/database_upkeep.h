#pragma once

#include "db/backups.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>

namespace zolvo {

class BackupJob;
class CheckControl;
class SqliteDatabase;

/// The database's work around the running program: the integrity check that a big file gets
/// after the window is up (on a read connection of its own, while sales go on; an exit stops it
/// at once), and the day's backup, written in
/// the background while the program is idle: a copy of the open connection a few hundred pages
/// per step between taps, checked on a worker thread, then put in place of the day's earlier
/// copy. An exit never waits long for it: what is not done within a short budget is dropped
/// (the earlier copy stays whole) and the next start writes it first thing.
class DatabaseUpkeep : public QObject
{
    Q_OBJECT
public:
    /// How the background work is paced; tests shorten it.
    struct Timing
    {
        /// Between two steps of a copy, so taps and timers get their turn.
        std::chrono::milliseconds stepPause{2};
        /// Changes not yet in a backup are copied once the database has had none for this long.
        std::chrono::milliseconds quiet{std::chrono::minutes(1)};
        /// At most one such refresh per this long (the day's first backup does not wait).
        std::chrono::milliseconds refreshGap{std::chrono::minutes(15)};
        /// What an exit may spend bringing the backup up to date before it leaves it to the next start.
        std::chrono::milliseconds exitBudget{600};
        /// Pages per step of the copy.
        int stepPages = 256;
        /// Test hook: a pause the integrity check takes every few thousand of its steps, so a
        /// test can sell, sign in or quit while it runs. None in use.
        std::chrono::microseconds checkPause{0};
    };

    DatabaseUpkeep(SqliteDatabase& db, QObject* parent = nullptr);
    DatabaseUpkeep(SqliteDatabase& db, Timing timing, QObject* parent = nullptr);
    ~DatabaseUpkeep() override;

    /// Call once the window is up: runs a deferred check in the background (or takes the open's
    /// check as passed), then writes the day's backup in the background when it is due.
    void start();
    /// At a clean exit: stops the background work (a running integrity check at once; it runs
    /// again at the next start), then brings the day's backup up to date
    /// when that fits in the exit budget; otherwise the earlier copy stays and the next start
    /// writes the new one. Failures are logged, never raised.
    void finishAtExit();
    bool checkPassed() const { return m_passed; }
    /// True while the deferred integrity check runs.
    bool checkRunning() const { return m_checking; }
    /// True while a background backup is being copied or checked.
    bool backupRunning() const;

signals:
    /// The file failed its check: the connection is closed, the file untouched. Show the fatal screen.
    void checkFailed(const QString& message);
    /// The file passed its check; its log may reach the file again.
    void checkSucceeded();
    /// A background backup began copying.
    void backupStarted();
    void backupWritten(const QString& path);
    /// A backup failed; the program goes on. The owner should see it.
    void backupFailed(const QString& message);

private:
    /// What the program has changed so far, as SQLite counts it: equal values mean no change.
    struct ChangeMark
    {
        qint64 ownChanges = -1;
        qint64 otherChanges = -1;
        bool operator==(const ChangeMark&) const = default;
    };

    void onChecked(const QString& result);
    void afterCheck();
    void startBackup();
    void stepBackup();
    void checkCopyInBackground();
    void onCopyChecked(bool ok, const QString& text);
    void watchForChanges();
    ChangeMark changeMark() const;
    void stopBackgroundWork();
    void leaveForTheNextStart(const QString& why);

    SqliteDatabase& m_db;
    QString m_path;
    Timing m_timing;
    bool m_passed = false;
    bool m_checking = false;
    bool m_exiting = false;
    std::shared_ptr<CheckControl> m_check;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);

    std::unique_ptr<BackupJob> m_job;
    bool m_checkingCopy = false;
    QFuture<Backups::Outcome> m_copyCheck;
    ChangeMark m_inCopy;   // the changes the running copy holds once its last step is done
    ChangeMark m_backedUp; // the changes the day's backup holds
    ChangeMark m_lastSeen; // as of the last look, to tell when the program went quiet
    QElapsedTimer m_quietFor;
    QElapsedTimer m_sinceBackup;
    QTimer m_stepTimer;
    QTimer m_watchTimer;
    QThreadPool m_worker;
};

} // namespace zolvo
