#pragma once

#include <QDate>
#include <QFuture>
#include <QString>
#include <QStringList>

namespace zolvo {

/// Daily copies of the database in the data folder's "backups" folder ("zolvo-YYYYMMDD.db"),
/// and putting one back. Copies go through SQLite's online backup on a read-only connection of
/// their own, so they are consistent while the program keeps selling and can run on any thread.
class Backups
{
public:
    static inline const QString kFolderName = QStringLiteral("backups");
    static constexpr int kKeep = 30;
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
    /// True when the day has no backup yet.
    static bool due(const QString& dbPath, const QDate& day = QDate::currentDate());
    /// Writes the day's backup (replacing an earlier one of the same day only once the new copy
    /// has passed its integrity check) and keeps the kKeep most recently written, the new one
    /// always among them. One backup runs at a time. Returns the backup's path; throws StateError.
    static QString backupNow(const QString& dbPath, const QDate& day = QDate::currentDate());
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
    /// Removes the backups beyond the kKeep most recently written, never `written`.
    static void keepNewest(const QString& dbPath, const QString& written);
    /// Why a file cannot be this program's database ("" when it is a sound one).
    static QString verifyCopy(const QString& path);
};

} // namespace zolvo
