/*
 * Writes, checks, prunes and restores one copy of the database per day in a folder beside it. A
 * backup goes through lock, copy into a temporary file, check, rename over the day's file and
 * pruning of older copies, in that order, since the later steps rely on the earlier ones. No state
 * is held in memory: whether a backup is due, running or left over is read from the files in the
 * folder. A restore checks the chosen copy before it moves anything, and renames the current
 * database rather than deleting it.
 */
#include "db/backups.h"

#include "db/database.h"
#include "db/schema.h"
#include "db/sqlite_database.h"
#include "db/storage_room.h"
#include "utils/errors.h"
#include "utils/off_thread.h"
#include "utils/startup_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

namespace zolvo {

namespace {

// Copies every page of a consistent snapshot of `from` into a new file at `to`.
void onlineCopy(const QString& from, const QString& to)
{
    SqliteDatabase source(from, SqliteDatabase::Mode::ReadOnly);
    SqliteDatabase target(to);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    // A failed init leaves its error on the destination connection, so the message is read from
    // the target, not the source.
    if (!backup)
        throw StateError(QString::fromUtf8(sqlite3_errmsg(target.handle())));
    // -1 copies all pages in a single call; success is SQLITE_DONE, not SQLITE_OK.
    const int step = sqlite3_backup_step(backup, -1);
    // Finish is called even after a failed step, because it frees the backup object; both results
    // are looked at only afterwards, the step's first.
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK)
        throw StateError(QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)));
    // A backup is one self-contained file: no -wal/-shm beside it.
    target.executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

// A backup that stopped half-way (a crash, a power cut, an exit) leaves its temporary file; only
// run while holding the backup lock, so none of them belongs to a backup still running.
void removeLeftoverParts(const QDir& dir)
{
    // The trailing * also catches the -journal, -wal and -shm files of an abandoned part.
    for (const QString& name :
         dir.entryList({QStringLiteral("zolvo-*.db.part*")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

// Ends a long statement once `stop` answers true (SQLite asks every few thousand instructions).
int stopWhenAsked(void* stop)
{
    return (*static_cast<const std::function<bool()>*>(stop))() ? 1 : 0;
}

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace

// Only builds the path; the lock itself is neither taken nor tested here.
QString Backups::programLockPath(const QString& dbPath)
{
    return QFileInfo(dbPath).dir().filePath(QStringLiteral("zolvo-lite.lock"));
}

QString Backups::folder(const QString& dbPath)
{
    return QFileInfo(dbPath).dir().filePath(kFolderName);
}

QString Backups::fileName(const QDate& day)
{
    return QStringLiteral("zolvo-%1.db").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

// The mark counts even when the day's file exists: that copy may predate the last changes of the
// run that left the mark.
bool Backups::due(const QString& dbPath, const QDate& day)
{
    return !QFileInfo::exists(QDir(folder(dbPath)).filePath(fileName(day))) ||
           QFileInfo::exists(pendingMarkPath(dbPath));
}

QString Backups::pendingMarkPath(const QString& dbPath)
{
    return QDir(folder(dbPath)).filePath(QStringLiteral("backup-pending"));
}

void Backups::markPending(const QString& dbPath)
{
    // Best effort: if the folder or the file cannot be made, there is simply no mark. Its
    // existence is all that counts, so the file stays empty.
    if (!QDir().mkpath(folder(dbPath)))
        return;
    QFile mark(pendingMarkPath(dbPath));
    if (mark.open(QIODevice::WriteOnly))
        mark.close();
}

QString Backups::lockPath(const QString& dbPath)
{
    return QDir(folder(dbPath)).filePath(QStringLiteral("backup.lock"));
}

// Gives names such as zolvo-20250131.db.part-4711-k3x9. They lie in the target's folder, so the
// final rename stays within one directory, and they do not match kCopyPattern, so list() and the
// default pruning pass over an unfinished copy.
QString Backups::newPartPath(const QString& target)
{
    removeLeftoverParts(QFileInfo(target).dir());
    return QStringLiteral("%1.part-%2-%3")
        .arg(target)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 0, 36);
}

void Backups::removePart(const QString& part)
{
    // The first pass, with no suffix, removes the copy itself. A file that is not there is no
    // error, as the results are ignored.
    for (const QString& extra :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(part + extra);
}

QString Backups::verifyCopy(const QString& path, const std::function<bool()>& stop)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        // The handler keeps a pointer to the caller's function, which outlives `db`. An empty
        // function must not be installed, since calling it would throw. Once it answers true, the
        // running statement fails and the check ends as a problem.
        if (stop)
            sqlite3_progress_handler(db.handle(), 10000, &stopWhenAsked,
                                     const_cast<std::function<bool()>*>(&stop));
        // integrity_check answers with the single row "ok" or with a list of problems, of which
        // scalar() returns the first.
        const QString result = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (result != QLatin1String("ok"))
            return QStringLiteral("integrity check failed: ") + result;
        const int version = db.userVersion();
        // A copy from before a schema step is still good: opening it takes the missing steps.
        if (version < Schema::kBaseVersion || version > Schema::kVersion)
            return QStringLiteral("schema version %1, expected %2 to %3")
                .arg(version)
                .arg(Schema::kBaseVersion)
                .arg(Schema::kVersion);
        // All five names must be found; a sound SQLite file of some other program passes the
        // integrity check but stops here or at the version.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                     "('shop','users','orders','order_items','app_meta')"))
                .toInt() != 5)
            return QStringLiteral("not a Zolvo Lite database (tables missing)");
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

QString Backups::backupNow(const QString& dbPath, const QDate& day)
{
    if (!QFileInfo(dbPath).isFile())
        throw StateError(QStringLiteral("no database file at %1").arg(dbPath));
    const QDir dir(folder(dbPath));
    // The lock file lives in this folder, so the folder has to exist before the lock can be taken.
    if (!QDir().mkpath(dir.path()))
        throw StateError(QStringLiteral("cannot create the backups folder %1").arg(dir.path()));
    // Asked before the lock, so a full disk is reported without waiting for another backup.
    if (const QString noRoom = roomForCopy(dbPath); !noRoom.isEmpty())
        throw StateError(noRoom);
    // One backup at a time (the program's and zolvo-db's): a second one waits for the first.
    QLockFile lock(lockPath(dbPath));
    // This can block the calling thread for up to two minutes. The lock is released when `lock`
    // goes out of scope, on return as well as on a throw, so it also covers putInPlace().
    if (!lock.tryLock(kLockWaitMs))
        throw StateError(QStringLiteral("another backup is still being written; try again later"));

    const QString target = dir.filePath(fileName(day));
    // Only after the lock is held: this call deletes other part files, which could otherwise
    // belong to a backup still running.
    const QString part = newPartPath(target);
    try {
        onlineCopy(dbPath, part);
    } catch (const Error& e) {
        removePart(part);
        throw StateError(QStringLiteral("backup failed: ") + e.message());
    }
    putInPlace(dbPath, part, target);
    return target;
}

// Takes no lock of its own; backupNow() calls it while holding the backup lock.
void Backups::putInPlace(const QString& dbPath, const QString& part, const QString& target,
                         const std::function<bool()>& stop)
{
    if (const QString problem = verifyCopy(part, stop); !problem.isEmpty()) {
        removePart(part);
        throw StateError(QStringLiteral("backup copy failed its check: ") + problem);
    }
    // One step replaces the day's earlier copy with the checked new one: there is no moment
    // without a good copy of the day.
    std::error_code error;
    // std::filesystem::rename replaces an existing target, whereas QFile::rename refuses to; a
    // second backup on the same day depends on this.
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error) {
        removePart(part);
        throw StateError(QStringLiteral("cannot put the backup in place at %1: %2")
                             .arg(target, QString::fromStdString(error.message())));
    }
    // Removed only once the new copy is in place, so after a failure due() still answers true.
    QFile::remove(pendingMarkPath(dbPath));
    keepBounded(dbPath, target);
}

QString Backups::roomForCopy(const QString& dbPath)
{
    // The -wal file is counted because its pages go into the copy too; a missing one has size 0.
    const qint64 copyBytes = QFileInfo(dbPath).size() + QFileInfo(dbPath + QStringLiteral("-wal")).size();
    const StorageRoom::Reading room = StorageRoom::read(dbPath);
    // A negative reading does not block the backup. Otherwise the floor must remain free after the
    // copy: with 300 MB free, a 100 MB copy and a floor of 250 MB, only 200 MB would remain and
    // the copy is refused.
    if (room.available < 0 || room.available - copyBytes >= room.floor)
        return {};
    constexpr double kMiB = 1024.0 * 1024.0;
    return QStringLiteral("backup skipped: the copy (%1 MB) does not fit on the disk (%2 MB free, %3 MB kept "
                          "for sales); the earlier copies are kept")
        .arg(double(copyBytes) / kMiB, 0, 'f', 1)
        .arg(double(room.available) / kMiB, 0, 'f', 1)
        .arg(double(room.floor) / kMiB, 0, 'f', 1);
}

void Backups::keepBounded(const QString& dbPath, const QString& written, const QString& pattern)
{
    // By write time, not by name: with the clock set back, the copy just written carries an
    // earlier date than the ones before it and would otherwise go first.
    const QDir dir(folder(dbPath));
    // The copy just written is left out of the candidates, so neither rule below can remove it.
    QFileInfoList others;
    for (const QFileInfo& info : dir.entryInfoList({pattern}, QDir::Files))
        if (info.absoluteFilePath() != QFileInfo(written).absoluteFilePath())
            others << info;
    // Newest first; the loops below depend on this order.
    std::stable_sort(others.begin(), others.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    // File names hold the date as yyyyMMdd, so comparing them as text compares the dates. This
    // only logs and does not change what is kept.
    if (!others.isEmpty() && others.first().fileName() > QFileInfo(written).fileName())
        StartupLog::log(QStringLiteral("backup: %1 is dated before %2 (clock set back?); copies are kept by "
                                       "write time, the new one included")
                            .arg(QFileInfo(written).fileName(), others.first().fileName()));
    const auto remove = [](const QFileInfo& info, const QString& why) {
        StartupLog::log(QStringLiteral("backup: removed %1 (%2)").arg(info.fileName(), why));
        QFile::remove(info.filePath());
    };
    QFileInfoList kept;
    QSet<int> weeks;
    for (qsizetype i = 0; i < others.size(); ++i) {
        const QFileInfo& info = others.at(i);
        // The new copy takes one of the seven daily places, which leaves six for the others.
        if (i < kKeepDaily - 1) {
            kept << info;
            continue;
        }
        // weekNumber() also sets the year the ISO week belongs to, which can differ from the
        // calendar year: 30 December 2024 is in week 1 of 2025 and gives the key 202501. Going
        // from newest to oldest, the first copy seen in a week is the one kept for it.
        int year = 0;
        const int week = info.lastModified().date().weekNumber(&year);
        if (weeks.size() < kKeepWeekly && !weeks.contains(year * 100 + week)) {
            weeks.insert(year * 100 + week);
            kept << info;
            continue;
        }
        remove(info, QStringLiteral("%1 recent copies and one a week for %2 weeks are kept")
                         .arg(kKeepDaily)
                         .arg(kKeepWeekly));
    }
    // Never more than a share of the room: the oldest go first, the new one stays.
    qint64 total = QFileInfo(written).size();
    for (const QFileInfo& info : std::as_const(kept))
        total += info.size();
    const QStorageInfo storage(dir.absolutePath());
    // Free space plus the copies' own size. Deleting a copy moves bytes from one to the other, so
    // the figure is computed once. With 600 MB of copies and 200 MB free, the room is 800 MB and
    // copies go until at most 400 MB remain. -1 skips the limit when the disk cannot be read.
    const qint64 room = storage.isValid() ? storage.bytesAvailable() + total : -1;
    while (room >= 0 && !kept.isEmpty() && double(total) > kMaxShareOfRoom * double(room)) {
        // `kept` is still newest first, so its last entry is the oldest.
        const QFileInfo oldest = kept.takeLast();
        total -= oldest.size();
        remove(oldest, QStringLiteral("the copies may take at most half of the disk's room"));
    }
}

QFuture<Backups::Outcome> Backups::backupInBackground(const QString& dbPath, const QDate& day)
{
    // Path and day are captured by value, because the caller's references may be gone before the
    // worker runs. Exceptions become a failed Outcome.
    return runOffThread([dbPath, day] {
        Outcome outcome;
        try {
            outcome = {true, backupNow(dbPath, day)};
        } catch (const std::exception& e) {
            outcome = {false, QString::fromUtf8(e.what())};
        }
        return outcome;
    });
}

QStringList Backups::list(const QString& dbPath)
{
    const QDir dir(folder(dbPath));
    // Reversed name order is newest first by the date in the name, while keepBounded() goes by
    // write time.
    QStringList names = dir.entryList({kCopyPattern}, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString& name : names)
        name = dir.filePath(name);
    return names;
}

QString Backups::restore(const QString& dbPath, const QString& backupPath)
{
    // Without this, the rename below would move the backup itself away before it could be copied.
    if (QFileInfo(backupPath).absoluteFilePath() == QFileInfo(dbPath).absoluteFilePath())
        throw StateError(QStringLiteral("the backup is the database file itself"));
    if (const QString problem = verifyCopy(backupPath); !problem.isEmpty())
        throw StateError(QStringLiteral("%1 cannot be restored: %2").arg(backupPath, problem));
    // One stamp for all three files, so the database and its -wal and -shm can be recognised as a
    // set.
    const QString suffix = QStringLiteral(".before-restore-") + stamp();
    QString movedDb;
    // An old -wal must not stay beside the restored file: it belongs to the previous database, and
    // SQLite could try to apply it to the new one.
    for (const QString& extra : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString path = dbPath + extra;
        if (!QFileInfo::exists(path))
            continue;
        // QFile::rename does not overwrite, so a file set aside earlier under the same name is
        // never lost.
        if (!QFile::rename(path, path + suffix))
            throw StateError(QStringLiteral("cannot move %1 aside; nothing was restored").arg(path));
        if (extra.isEmpty())
            movedDb = path + suffix;
    }
    if (!QFile::copy(backupPath, dbPath))
        throw StateError(
            QStringLiteral("cannot copy %1 to %2; the previous file is %3").arg(backupPath, dbPath, movedDb));
    // QFile::copy carries over the backup's permissions; a read-only backup would otherwise give a
    // database that cannot be written.
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return movedDb;
}

} // namespace zolvo
