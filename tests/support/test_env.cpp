/*
 * Gives tests surroundings of their own: data folder, database, clock and environment variables,
 * each put back by a destructor. TempDataFolder opens its database on first use, as a file or,
 * when onServer() says so, in a ServerSchema on the shared server. Process-wide caches outlive one
 * test, so they are reset whenever the variables behind them change. The free functions below make
 * a database fail or grow in a set way, choosing the SQL by engine where the two differ.
 */
#include "test_env.h"

#include "db/database_helper.h"
#include "db/pg_database.h"
#include "db/seed.h"
#include "utils/app_paths.h"
#include "utils/errors.h"
#include "utils/startup_log.h"
#include "utils/time_util.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace zolvo::testing {

namespace {
// Shared by the whole process and raised before use, so the first schema of process 4711 is
// t4711_1 and the next t4711_2.
int& schemaCounter()
{
    static int n = 0;
    return n;
}

void resetCaches()
{
    AppPaths::resetCache();
    StartupLog::reset();
}
} // namespace

TempDataFolder::TempDataFolder()
    : m_previousAppData(qgetenv("APPDATA")), m_hadAppData(qEnvironmentVariableIsSet("APPDATA"))
{
    qputenv("APPDATA", m_dir.path().toUtf8());
    resetCaches();
}

bool onServer()
{
    return qEnvironmentVariable("ZOLVO_TEST_ENGINE") == QLatin1String("postgres");
}

QString testServerAddress()
{
    QFile file(QDir(qEnvironmentVariable("ZOLVO_TEST_PG_STATE")).filePath(QStringLiteral("address")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The order matters: members would be destroyed in reverse order of declaration, m_schema before
// m_db, so the connection is let go by hand before its schema is dropped.
TempDataFolder::~TempDataFolder()
{
    m_db.reset();
    m_schema.reset();
    resetCaches();
    if (m_hadAppData)
        qputenv("APPDATA", m_previousAppData);
    else
        qunsetenv("APPDATA");
}

QString TempDataFolder::dataFolder() const
{
    return QDir(m_dir.path()).filePath(AppPaths::kFolderName);
}

QString TempDataFolder::databasePath() const
{
    return DatabaseHelper::defaultDbPath(); // creates the data folder as the program does
}

// Throws StateError when there is no address. The aggregate skips nulls as SQLite's does: 'a',
// NULL, 'b' steps through 'a' and 'a' to 'a,b'.
ServerSchema::ServerSchema()
{
    const QString base = testServerAddress();
    if (base.isEmpty())
        throw StateError(
            QStringLiteral("a server run without a server: $ZOLVO_TEST_PG_STATE/address is missing"));
    // Every test its own schema: tests stay apart on one server, and a schema is made and dropped
    // in milliseconds where a database takes a copy of the template.
    m_name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++schemaCounter());
    // This connection uses the plain address without a search path, which is why the SQL below
    // puts the schema name before each function.
    PgDatabase admin(base);
    admin.executeScript(QStringLiteral("CREATE SCHEMA %1").arg(m_name));
    // The tests' own checks read lists with SQLite's group_concat; the server gets the same
    // aggregate in each test's schema (the program itself never uses it).
    admin.executeScript(
        QStringLiteral(
            "CREATE FUNCTION %1.gc_step(text, anyelement, text) RETURNS text LANGUAGE sql AS $$ "
            "SELECT CASE WHEN $2 IS NULL THEN $1 WHEN $1 IS NULL THEN $2::text ELSE $1 || $3 || $2::text END "
            "$$;"
            "CREATE FUNCTION %1.gc_step(text, anyelement) RETURNS text LANGUAGE sql AS $$ "
            "SELECT %1.gc_step($1, $2, ',') $$;"
            "CREATE AGGREGATE %1.group_concat(anyelement) (SFUNC = %1.gc_step, STYPE = text);"
            "CREATE AGGREGATE %1.group_concat(anyelement, text) (SFUNC = %1.gc_step, STYPE = text)")
            .arg(m_name));
}

ServerSchema::~ServerSchema()
{
    // An exception leaving a destructor would end the test program, so a failed drop is swallowed.
    try {
        PgDatabase admin(testServerAddress());
        admin.executeScript(
            QStringLiteral("SET client_min_messages = warning; DROP SCHEMA %1 CASCADE").arg(m_name));
    } catch (...) {
        // The server's whole folder goes at the end of the run.
    }
}

QString ServerSchema::address() const
{
    // %3D is an encoded equals sign, so the server receives -csearch_path=t4711_1 and unqualified
    // table names resolve to this schema. The base address must not have a query part already.
    return testServerAddress() + QStringLiteral("?options=-csearch_path%3D") + m_name;
}

QString TempDataFolder::serverAddress()
{
    // Made once and kept when closeDatabase() lets the connection go, so reopening finds the same
    // tables.
    if (!m_schema)
        m_schema = std::make_unique<ServerSchema>();
    return m_schema->address();
}

Database& TempDataFolder::database()
{
    // An open connection is reused. After closeDatabase() a new one is made to the same file or
    // schema, and references returned earlier must no longer be used.
    if (m_db && m_db->isOpen())
        return *m_db;
    if (onServer())
        m_db = DatabaseHelper::openServer(serverAddress());
    else
        m_db = DatabaseHelper::openAt(databasePath());
    return *m_db;
}

Database& TempDataFolder::seededDatabase(const QString& ownerPassword)
{
    Database& db = database();
    Seed::seedIfEmpty(db, ownerPassword);
    return db;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a test helper whose four names read in SQL order
void refuseUpdates(Database& db, const QString& name, const QString& table, const QString& column,
                   const QString& message)
{
    // With an empty column the trigger has no OF part and refuses updates of any column.
    const QString of = column.isEmpty() ? QString() : QStringLiteral(" OF ") + column;
    if (db.engine() == Database::Engine::Postgres) {
        // Postgres triggers need a function; one serves all of them, since the message arrives as
        // the trigger's argument. The message stands between single quotes in either engine's SQL,
        // so it must not contain one.
        db.executeScript(
            QStringLiteral("CREATE OR REPLACE FUNCTION zolvo_refuse() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION '%', TG_ARGV[0]; END $$ LANGUAGE plpgsql"));
        db.executeScript(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE%2 ON %3 FOR EACH ROW "
                                        "EXECUTE FUNCTION zolvo_refuse('%4')")
                             .arg(name, of, table, message));
    } else {
        // A TEMP trigger belongs to this connection: it never reaches the file and other
        // connections can still update.
        db.executeScript(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE%2 ON %3 "
                                        "BEGIN SELECT RAISE(ABORT, '%4'); END")
                             .arg(name, of, table, message));
    }
}

void allowUpdates(Database& db, const QString& name, const QString& table)
{
    if (db.engine() == Database::Engine::Postgres)
        db.executeScript(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    else
        db.executeScript(QStringLiteral("DROP TRIGGER %1").arg(name));
}

void setQueryOnly(Database& db, bool on)
{
    // On Postgres this sets the default for transactions begun later, so call it outside a
    // transaction.
    if (db.engine() == Database::Engine::Postgres)
        db.executeScript(on ? QStringLiteral("SET default_transaction_read_only = on")
                            : QStringLiteral("SET default_transaction_read_only = off"));
    else
        db.executeScript(on ? QStringLiteral("PRAGMA query_only = ON")
                            : QStringLiteral("PRAGMA query_only = OFF"));
}

QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, while an empty file still gives a 32-byte hash.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QByteArray writeDamagedDatabase(const QString& path)
{
    {
        auto db = DatabaseHelper::openAt(path);
        Transaction tx(*db);
        for (int i = 0; i < 300; ++i)
            db->execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                        {QString::number(i), QString(200, u'x')});
        tx.commit();
        // Moves the rows from the log into the file and empties the log; otherwise good pages in
        // the log could hide the damage. The block then ends the connection before the file is
        // changed.
        db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 8 * 4096)
        return {};
    // In a file of 20 pages of 4096 bytes this is 81920 - 12288 + 100 = 69732, and 3000 bytes from
    // there stay inside that one page.
    file.seek(file.size() - 3 * 4096 + 100); // a data page of the filled table
    file.write(QByteArray(3000, '\x5a'));
    file.close();
    return fileSha256(path);
}

void growPastOpenCheck(Database& db)
{
    Transaction tx(db);
    // 20000 labels of 450 characters make 9000000 bytes before any overhead.
    for (int i = 0; i < 20000; ++i)
        db.execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                   {QStringLiteral("big-%1").arg(i), QString(450, u'x')});
    tx.commit();
}

NoDataFolderEnv::NoDataFolderEnv()
{
    for (const char* name : {"APPDATA", "XDG_DATA_HOME", "HOME"}) {
        // Only variables that were set are saved, so the destructor does not turn an unset one
        // into an empty one.
        if (qEnvironmentVariableIsSet(name))
            m_saved.append({name, qgetenv(name)});
        qunsetenv(name);
    }
    AppPaths::resetCache();
}

NoDataFolderEnv::~NoDataFolderEnv()
{
    for (const auto& [name, value] : std::as_const(m_saved))
        qputenv(name.constData(), value);
    AppPaths::resetCache();
}

FixedClock::FixedClock(const QDateTime& time) : m_time(std::make_shared<QDateTime>(time))
{
    // The clock function shares ownership of the time, so set() changes what it returns without
    // installing it again.
    auto shared = m_time;
    setClockForTesting([shared] { return *shared; });
}

FixedClock::~FixedClock()
{
    setClockForTesting({});
}

void FixedClock::set(const QDateTime& time)
{
    *m_time = time;
}

} // namespace zolvo::testing
