#pragma once

#include <QDate>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <functional>

namespace zolvo {

/// Daily copies of the database in the data folder's "backups" folder ("zolvo-YYYYMMDD.db"),
/// and putting one back. Copies go through SQLite's online backup on a read-only connection of
/// their own, so they are consistent while the program keeps selling and can run on any thread.
class Backups
{
public:
    static inline const QString kFolderName = QStringLiteral("backups");
    /// The names of the file's copies ("zolvo-YYYYMMDD.db").
    static inline const QString kCopyPattern = QStringLiteral("zolvo-\?\?\?\?\?\?\?\?.db");
    /// The copies kept: the most recently written ones, then the newest of each earlier week.
    static constexpr int kKeepDaily = 7;
    static constexpr int kKeepWeekly = 4;
    /// The copies together never take more than this share of the room the disk has for them
    /// (what is free plus what they take), the newest copy always kept.
    static constexpr double kMaxShareOfRoom = 0.5;
    /// How long a backup waits for another one (the program's or zolvo-db's) to finish.
    static constexpr int kLockWaitMs = 120000;

    struct Outcome
    {
        bool ok = false;
        QString text; ///< the backup's path, or what went wrong
    };

    /// The lock file the running program holds beside the database, so a restore can refuse.
    static QString programLockPath(const QString& dbPath);
    /// The backups folder beside the database file.
    static QString folder(const QString& dbPath);
    /// The day's file name, "zolvo-YYYYMMDD.db".
    static QString fileName(const QDate& day);
    /// True when the day has no backup yet, or the last run ended before its backup was done.
    static bool due(const QString& dbPath, const QDate& day = QDate::currentDate());
    /// The mark a run leaves when it ends with changes not yet in a backup; the next start
    /// writes one first thing, and every backup written removes it.
    static QString pendingMarkPath(const QString& dbPath);
    static void markPending(const QString& dbPath);
    /// The lock that lets one backup run at a time (the program's and zolvo-db's).
    static QString lockPath(const QString& dbPath);
    /// A temporary name beside `target` that no other backup uses. Call with the lock held:
    /// it first removes what a backup that stopped half-way left behind.
    static QString newPartPath(const QString& target);
    /// Removes a temporary copy and the files SQLite may have left beside it.
    static void removePart(const QString& part);
    /// Checks the copy at `part` (stopped early, and dropped, when `stop` answers true), puts it
    /// in place of `target` in one rename and keeps the newest backups. Throws StateError; the
    /// copy is gone on failure and `target` untouched.
    static void putInPlace(const QString& dbPath, const QString& part, const QString& target,
                           const std::function<bool()>& stop = {});
    /// Writes the day's backup (replacing an earlier one of the same day only once the new copy
    /// has passed its integrity check) and keeps a bounded set (keepBounded), the new one always
    /// among them. One backup runs at a time. Returns the backup's path; throws StateError, also
    /// when the copy would not fit on the disk (nothing is written then).
    static QString backupNow(const QString& dbPath, const QDate& day = QDate::currentDate());
    /// Why a copy of the file must not be written now ("" when it may): it would leave the disk
    /// below the room the file itself needs.
    static QString roomForCopy(const QString& dbPath);
    /// backupNow on a worker thread; never throws.
    static QFuture<Outcome> backupInBackground(const QString& dbPath,
                                               const QDate& day = QDate::currentDate());
    /// The backups, newest first (full paths).
    static QStringList list(const QString& dbPath);
    /// Puts a backup in place of the database: checks the backup first, then moves the current
    /// file and its -wal/-shm aside under dated names (never deleting them) and copies the
    /// backup in. The caller makes sure the program is not running. Returns the name the old
    /// file was moved to (empty when there was none); throws StateError.
    static QString restore(const QString& dbPath, const QString& backupPath);
    /// Keeps the kKeepDaily most recently written copies and the newest of each of the
    /// kKeepWeekly weeks before them, within kMaxShareOfRoom of the disk; never removes `written`.
    /// `pattern` names the copies of one kind (the file's, or a server's dumps).
    static void keepBounded(const QString& dbPath, const QString& written,
                            const QString& pattern = kCopyPattern);
    /// Why a file cannot be this program's database ("" when it is a sound one). The check ends
    /// early, as failed, once `stop` answers true.
    static QString verifyCopy(const QString& path, const std::function<bool()>& stop = {});
};

} // namespace zolvo
