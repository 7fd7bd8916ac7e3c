#include "db/database_helper.h"

#include "db/check_control.h"
#include "db/migrations.h"
#include "db/pg_database.h"
#include "db/schema.h"
#include "db/wal_identity.h"
#include "utils/app_paths.h"
#include "utils/errors.h"
#include "utils/off_thread.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <sqlite3.h>

namespace zolvo {

namespace {
// One shared connection per file, like a factory that hands out the open instance again.
QHash<QString, std::weak_ptr<SqliteDatabase>>& openConnections()
{
    static QHash<QString, std::weak_ptr<SqliteDatabase>> map;
    return map;
}

// The files whose deferred check has not passed yet, by absolute path (the window's thread only).
QSet<QString>& pendingChecks()
{
    static QSet<QString> paths;
    return paths;
}

QString keyOf(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

const QString kIntegrityFailed = QStringLiteral("SQLite integrity_check failed: ");

// The names of the tables and indexes a file of `version` holds, in order.
QStringList schemaObjectNames(int version)
{
    QStringList names;
    for (const QString& statement : Schema::statements())
        names << statement.section(u' ', 2, 2).section(u'(', 0, 0);
    return names + Migrations::objectsUpTo(version);
}

// SQLite's own words are kept at the end; the start says what it means for the owner.
QString explain(const QString& path, const DatabaseError& e)
{
    const QString file = QFileInfo(path).fileName();
    switch (e.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("%1 is locked by another program (another Zolvo Lite, a backup or a database "
                              "tool). Close it and start Zolvo Lite again. (%2)")
            .arg(file, e.message());
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("%1 cannot be written: the file or its folder is read-only. Sales could not be "
                              "stored. Make both writable for this user and start again. (%2)")
            .arg(file, e.message());
    case SQLITE_FULL:
        return QStringLiteral(
                   "%1 cannot be written: the disk is full. Nothing was changed. Free some space on "
                   "the disk (old files, the recycle bin), then start again. (%2)")
            .arg(file, e.message());
    case SQLITE_CANTOPEN:
        return QStringLiteral("%1 cannot be opened for writing: the file, its folder or its -wal/-shm files "
                              "are not accessible (read-only folder?). (%2)")
            .arg(file, e.message());
    case SQLITE_NOTADB:
        return QStringLiteral("%1 is not a database file (its header is damaged or it holds something else). "
                              "It was left unchanged; restore a backup with zolvo-db. (%2)")
            .arg(file, e.message());
    case SQLITE_CORRUPT:
        return kIntegrityFailed + e.message().toLower();
    default:
        return QStringLiteral("%1 could not be opened: %2").arg(file, e.message());
    }
}

QString checkResult(SqliteDatabase& db)
{
    try {
        const QVariant result = db.scalar(QStringLiteral("PRAGMA integrity_check"));
        return result.isNull() ? QStringLiteral("null") : result.toString().toLower();
    } catch (const DatabaseError& e) {
        // Damage bad enough that the check itself stops is still a failed check, not a crash.
        return e.message().toLower();
    }
}

// Everything that may refuse the file runs before the first write, so a refused file keeps
// every byte.
void refuseUnusableFile(SqliteDatabase& db, const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    if (db.isReadOnly())
        throw StateError(QStringLiteral("%1 is read-only: every sale would fail to be stored. Make the file "
                                        "writable for this user (and check the disk), then start again.")
                             .arg(file));
    const int version = db.userVersion();
    if (version > Schema::kVersion)
        throw StateError(
            QStringLiteral("%1 was written by a newer version of Zolvo Lite (schema version %2; "
                           "this program knows version %3). It was left unchanged; use the newer "
                           "program.")
                .arg(file)
                .arg(version)
                .arg(Schema::kVersion));
    const QList<Row> rows =
        db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"));
    QStringList present;
    for (const Row& row : rows)
        present << row.value(QStringLiteral("name")).toString();
    if (version == 0) {
        if (!present.isEmpty())
            throw StateError(
                QStringLiteral("%1 holds tables but no Zolvo Lite schema version; it is not this "
                               "program's database. It was left unchanged.")
                    .arg(file));
        return;
    }
    QStringList missing;
    for (const QString& name : schemaObjectNames(version))
        if (!present.contains(name))
            missing << name;
    if (!missing.isEmpty())
        throw StateError(
            QStringLiteral("%1 is incomplete: missing %2. It was left unchanged; restore a backup "
                           "with zolvo-db.")
                .arg(file, missing.join(QStringLiteral(", "))));
}

void configure(SqliteDatabase& db)
{
    db.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Every commit is synced to the disk before a sale counts as stored: with NORMAL a power cut
    // loses the last sales the screen already showed as paid. It costs a fraction of a
    // millisecond per sale (orders_bench).
    db.executeScript(QStringLiteral("PRAGMA synchronous = FULL"));
    // Probe a write without making one: the write lock (another program's lock, a log file that
    // cannot be written) fails here instead of at the first sale.
    db.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        db.setUserVersion(db.userVersion());
    } catch (...) {
        db.executeScript(QStringLiteral("ROLLBACK"));
        throw;
    }
    db.executeScript(QStringLiteral("ROLLBACK"));
}

void completeOpen(SqliteDatabase& db)
{
    Schema::ensureSupportIndexes(db);
    if (WalTracker* tracker = db.walTracker())
        tracker->establish();
}
} // namespace

QString DatabaseHelper::serverFailureText(const QString& address, const QString& serverMessage)
{
    struct Reason
    {
        const char* found;
        QString said;
    };
    static const QList<Reason> reasons = {
        {"Connection refused", QStringLiteral("ເຄື່ອງນັ້ນບໍ່ຮັບການເຊື່ອມຕໍ່: ເຊີບເວີບໍ່ໄດ້ເປີດ ຫຼື ພອດບໍ່ຖືກ")},
        {"timeout expired", QStringLiteral("ເຊີບເວີບໍ່ຕອບພາຍໃນເວລາ: ກວດເບິ່ງວ່າເຄື່ອງນັ້ນເປີດຢູ່ ແລະ ຢູ່ໃນເຄືອຂ່າຍດຽວກັນ")},
        {"password authentication failed", QStringLiteral("ຊື່ຜູ້ໃຊ້ ຫຼື ລະຫັດຜ່ານຂອງເຊີບເວີບໍ່ຖືກ")},
        {"no password supplied", QStringLiteral("ເຊີບເວີຕ້ອງການລະຫັດຜ່ານ")},
        {"does not exist", QStringLiteral("ບໍ່ມີຖານຂໍ້ມູນ ຫຼື ຜູ້ໃຊ້ນີ້ຢູ່ເຊີບເວີ")},
        {"could not translate host name", QStringLiteral("ບໍ່ຮູ້ຈັກຊື່ເຄື່ອງນີ້ໃນເຄືອຂ່າຍ")},
        {"no pg_hba.conf entry", QStringLiteral("ເຊີບເວີບໍ່ອະນຸຍາດໃຫ້ເຄື່ອງນີ້ເຊື່ອມຕໍ່")},
    };
    QString why = QStringLiteral("ເຊື່ອມຕໍ່ບໍ່ສຳເລັດ");
    for (const Reason& reason : reasons)
        if (serverMessage.contains(QLatin1String(reason.found), Qt::CaseInsensitive)) {
            why = reason.said;
            break;
        }
    return QStringLiteral("ໃຊ້ຖານຂໍ້ມູນທີ່ເຊີບເວີ %1 ບໍ່ໄດ້: %2 (%3)").arg(address, why, serverMessage.simplified());
}

std::shared_ptr<PgDatabase> DatabaseHelper::openServer(const QString& address, const QString& password)
{
    // Any number of this program's counters: the lock key is the program's own.
    constexpr qint64 kSchemaLock = 0x7a6f6c766f; // "zolvo"
    std::shared_ptr<PgDatabase> db;
    try {
        db = std::make_shared<PgDatabase>(address, password);
        db->scalar(QStringLiteral("SELECT pg_advisory_lock(?)"), {kSchemaLock});
        const int version = db->userVersion();
        if (version > Schema::kVersion)
            throw StateError(QStringLiteral("the database at %1 was written by a newer version of Zolvo Lite "
                                            "(schema version %2; this program knows version %3). It was left "
                                            "unchanged; use the newer program.")
                                 .arg(address)
                                 .arg(version)
                                 .arg(Schema::kVersion));
        if (version == 0) {
            if (db->scalar(
                      QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema()"))
                    .toLongLong() > 0)
                throw StateError(
                    QStringLiteral("the database at %1 holds tables but no Zolvo Lite schema "
                                   "version; it is not this program's database. It was left unchanged.")
                        .arg(address));
            Transaction tx(*db);
            Schema::createAll(*db);
            db->setUserVersion(Schema::kBaseVersion);
            tx.commit();
        }
        Migrations::run(*db);
        Schema::ensureSupportIndexes(*db);
        db->scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kSchemaLock});
    } catch (const DatabaseError& e) {
        throw StateError(serverFailureText(address, e.message()));
    }
    return db;
}

QString DatabaseHelper::defaultDbPath()
{
    return QDir(AppPaths::computeDataFolder()).filePath(kFileName);
}

std::shared_ptr<SqliteDatabase> DatabaseHelper::openAt(const QString& path, IntegrityCheck check)
{
    const QString key = keyOf(path);
    if (auto existing = openConnections().value(key).lock(); existing && existing->isOpen())
        return existing;

    const QFileInfo info(path);
    if (info.isDir())
        throw StateError(QStringLiteral("%1 is a folder, not a database file. Move it away (or restore the "
                                        "database file) and start again.")
                             .arg(path));
    if (info.exists() && !info.isFile())
        throw StateError(QStringLiteral("%1 is not a regular file.").arg(path));
    WalIdentity::checkBeforeOpen(path);

    std::shared_ptr<SqliteDatabase> db;
    try {
        db = std::make_shared<SqliteDatabase>(path);
        db->executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
        refuseUnusableFile(*db, path);
        configure(*db);
        // From here on every commit is in a log the record describes: the record exists (and is
        // current) before the first frame of a log is written, migrations' included.
        db->trackWal();
        if (db->userVersion() == 0) {
            // A new file: the base schema and its version are written together or not at all.
            Transaction tx(*db);
            Schema::createAll(*db);
            db->setUserVersion(Schema::kBaseVersion);
            tx.commit();
        }
        // A new file and a file of an earlier version take the same numbered steps.
        Migrations::run(*db);
        if (check == IntegrityCheck::Now || QFileInfo(path).size() <= kOpenCheckLimitBytes) {
            pendingChecks().remove(key);
            const QString result = checkResult(*db);
            if (result != QLatin1String("ok"))
                throw StateError(kIntegrityFailed + result);
            completeOpen(*db);
        } else {
            deferCheck(*db);
        }
    } catch (const DatabaseError& e) {
        if (db)
            db->closeUntouched();
        throw StateError(explain(path, e));
    } catch (...) {
        if (db)
            db->closeUntouched();
        throw;
    }
    openConnections().insert(key, db);
    return db;
}

void DatabaseHelper::deferCheck(SqliteDatabase& db)
{
    if (!db.isOpen())
        return;
    pendingChecks().insert(keyOf(db.path()));
    // Writes go on into the log; only a file that passed its check gets them folded in.
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool DatabaseHelper::checkPending(const Database& db)
{
    return db.engine() == Database::Engine::Sqlite && pendingChecks().contains(keyOf(db.location()));
}

QString DatabaseHelper::integrityCheckResult(const QString& path,
                                             const std::shared_ptr<CheckControl>& control)
{
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        if (control && !control->attach(db.handle()))
            return QStringLiteral("interrupted");
        // Let go of the control before the connection closes: a stop must never reach a closed one.
        const std::unique_ptr<CheckControl, void (*)(CheckControl*)> attached(
            control.get(), [](CheckControl* c) { c->detach(); });
        return checkResult(db);
    } catch (const Error& e) {
        return e.message().toLower();
    }
}

QFuture<QString> DatabaseHelper::checkInBackground(const QString& path, std::shared_ptr<CheckControl> control,
                                                   QThreadPool* pool)
{
    return runOffThread([path, control = std::move(control)] { return integrityCheckResult(path, control); },
                        pool ? pool : QThreadPool::globalInstance());
}

void DatabaseHelper::finishDeferredCheck(SqliteDatabase& db, const QString& result)
{
    if (result != QLatin1String("ok")) {
        pendingChecks().remove(keyOf(db.path()));
        db.closeUntouched();
        throw StateError(kIntegrityFailed + result);
    }
    pendingChecks().remove(keyOf(db.path()));
    if (db.isOpen())
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    completeOpen(db);
}

} // namespace zolvo
