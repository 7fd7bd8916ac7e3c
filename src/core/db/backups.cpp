#include "db/backups.h"

#include "db/database.h"
#include "db/schema.h"
#include "utils/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <sqlite3.h>

namespace zolvo {

namespace {

// Copies every page of a consistent snapshot of `from` into a new file at `to`.
void onlineCopy(const QString& from, const QString& to)
{
    Database source(from, Database::Mode::ReadOnly);
    Database target(to);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw StateError(QString::fromUtf8(sqlite3_errmsg(target.handle())));
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK)
        throw StateError(QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)));
    // A backup is one self-contained file: no -wal/-shm beside it.
    target.executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace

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

bool Backups::due(const QString& dbPath, const QDate& day)
{
    return !QFileInfo::exists(QDir(folder(dbPath)).filePath(fileName(day)));
}

QString Backups::verifyCopy(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    try {
        Database db(path, Database::Mode::ReadOnly);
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
    if (!QDir().mkpath(dir.path()))
        throw StateError(QStringLiteral("cannot create the backups folder %1").arg(dir.path()));
    const QString target = dir.filePath(fileName(day));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    try {
        onlineCopy(dbPath, part);
    } catch (const Error& e) {
        QFile::remove(part);
        throw StateError(QStringLiteral("backup failed: ") + e.message());
    }
    if (const QString problem = verifyCopy(part); !problem.isEmpty()) {
        QFile::remove(part);
        throw StateError(QStringLiteral("backup copy failed its check: ") + problem);
    }
    // The earlier copy of the day goes only once the new one is known good.
    QFile::remove(target);
    if (!QFile::rename(part, target))
        throw StateError(QStringLiteral("cannot put the backup in place at %1").arg(target));

    const QStringList all = list(dbPath);
    for (qsizetype i = kKeep; i < all.size(); ++i)
        QFile::remove(all.at(i));
    return target;
}

QFuture<Backups::Outcome> Backups::backupInBackground(const QString& dbPath, const QDate& day)
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, dbPath, day] {
        Outcome outcome;
        try {
            outcome = {true, backupNow(dbPath, day)};
        } catch (const std::exception& e) {
            outcome = {false, QString::fromUtf8(e.what())};
        }
        promise->addResult(outcome);
        promise->finish();
    });
    return future;
}

QStringList Backups::list(const QString& dbPath)
{
    const QDir dir(folder(dbPath));
    QStringList names = dir.entryList({QStringLiteral("zolvo-\?\?\?\?\?\?\?\?.db")}, QDir::Files,
                                      QDir::Name | QDir::Reversed);
    for (QString& name : names)
        name = dir.filePath(name);
    return names;
}

QString Backups::restore(const QString& dbPath, const QString& backupPath)
{
    if (QFileInfo(backupPath).absoluteFilePath() == QFileInfo(dbPath).absoluteFilePath())
        throw StateError(QStringLiteral("the backup is the database file itself"));
    if (const QString problem = verifyCopy(backupPath); !problem.isEmpty())
        throw StateError(QStringLiteral("%1 cannot be restored: %2").arg(backupPath, problem));
    const QString suffix = QStringLiteral(".before-restore-") + stamp();
    QString movedDb;
    for (const QString& extra : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString path = dbPath + extra;
        if (!QFileInfo::exists(path))
            continue;
        if (!QFile::rename(path, path + suffix))
            throw StateError(QStringLiteral("cannot move %1 aside; nothing was restored").arg(path));
        if (extra.isEmpty())
            movedDb = path + suffix;
    }
    if (!QFile::copy(backupPath, dbPath))
        throw StateError(
            QStringLiteral("cannot copy %1 to %2; the previous file is %3").arg(backupPath, dbPath, movedDb));
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return movedDb;
}

} // namespace zolvo
