#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace zolvo {

class Database;

/// The database's work around the running program: the integrity check that a big file gets
/// after the window is up (writes stay held until it passes), the day's first backup once the
/// file is known sound, and the backup at a clean exit. Everything slow runs on a worker thread;
/// results arrive as signals on the owner's thread.
class DatabaseUpkeep : public QObject
{
    Q_OBJECT
public:
    DatabaseUpkeep(Database& db, QObject* parent = nullptr);

    /// Call once the window is up: finishes a deferred check (or takes the open's check as
    /// passed), then writes the day's backup when it is due.
    void start();
    /// At a clean exit: the backup again (synchronously: the window is gone), only for a file
    /// that passed its check. Failures are logged, never raised.
    void finishAtExit();
    bool checkPassed() const { return m_passed; }

signals:
    /// The file failed its check: the connection is closed, the file untouched. Show the fatal screen.
    void checkFailed(const QString& message);
    /// The file passed its check and takes writes.
    void checkSucceeded();
    void backupWritten(const QString& path);
    /// A backup failed; the program goes on. The owner should see it.
    void backupFailed(const QString& message);

private:
    void onChecked(const QString& result);
    void backupIfDue();

    Database& m_db;
    QString m_path;
    bool m_passed = false;
};

} // namespace zolvo
