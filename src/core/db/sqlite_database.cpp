/*
 * Runs SQL text against one SQLite connection and turns its error codes into exceptions. Queries,
 * single values and changes take the same path: the statement is found in the cache or compiled,
 * its parameters are bound, it is stepped, and a guard makes it reusable however the call ends.
 * Scripts go straight to SQLite without the cache, and transactions are savepoints sent as such
 * scripts. Closing has a fixed order: cached statements first, then the connection, with the log
 * tracker called just before and just after.
 */
#include "db/sqlite_database.h"

#include "db/parameter_kind.h"
#include "db/storage_room.h"
#include "db/wal_identity.h"
#include "utils/errors.h"
#include "utils/startup_log.h"
#include "utils/time_util.h"

#include <sqlite3.h>

namespace zolvo {

SqliteDatabase::SqliteDatabase(const QString& path, Mode mode) : m_path(path)
{
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite usually hands back a connection even when the open fails. It is closed here
        // because a constructor that throws gets no destructor call, and only after its message
        // has been copied.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseError(message, rc);
    }
    // Without this, SQLite reports only the basic code (19 for every constraint), and the
    // comparison with SQLITE_CONSTRAINT_COMMITHOOK in fail would never match.
    sqlite3_extended_result_codes(m_db, 1);
    // Another process (a backup tool, a second start) may hold the file briefly.
    // Every call runs on the window's thread, so the wait stays short: a lock held longer ends in a
    // clear error instead of a frozen screen.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

// May be called again, as the destructor does: the second time there are no statements, connection
// or tracker left to act on.
void SqliteDatabase::close()
{
    // A statement still alive would make sqlite3_close_v2 put off the real close, leaving the file
    // open and the log not folded in.
    for (sqlite3_stmt* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db) {
        // The tracker needs the live connection here to remove its hooks and change its record;
        // afterClose can only look at the log that remains once the connection is gone.
        if (m_wal)
            m_wal->beforeClose();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        if (m_wal)
            m_wal->afterClose();
    }
    m_wal.reset();
}

void SqliteDatabase::closeUntouched()
{
    // The setting belongs to the connection, so it has to be made before close gives the
    // connection up.
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

bool SqliteDatabase::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqliteDatabase::trackWal()
{
    // A second call keeps the existing tracker, whose hooks are already installed on this
    // connection.
    if (m_db && !m_wal)
        m_wal = std::make_unique<WalTracker>(m_db, m_path);
}

// The connection's message describes its latest failed call, so call this before any other SQLite
// call on it.
void SqliteDatabase::fail(int code) const
{
    fail(code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)));
}

void SqliteDatabase::fail(int code, const QString& message) const
{
    if (code == SQLITE_CONSTRAINT_COMMITHOOK && m_wal && m_wal->refusingCommits())
        // The log's record could not be written, so nothing more is committed: said as the full
        // disk it nearly always is, with the system's reason for whoever reads the log.
        throw DatabaseError(QStringLiteral("database or disk is full (the write-ahead log's record cannot be "
                                           "written: %1); nothing was stored")
                                .arg(m_wal->refusalReason()),
                            SQLITE_FULL);
    throw DatabaseError(message, code);
}

// The cache is keyed by the exact text and is emptied only by close, so values belong in
// parameters: text with values written into it would add an entry for each one. The cache owns the
// returned statement; callers must not finalize it.
sqlite3_stmt* SqliteDatabase::prepare(const QString& sql)
{
    if (!m_db)
        throw StateError(QStringLiteral("database connection is closed"));
    if (sqlite3_stmt* cached = m_statements.value(sql, nullptr))
        return cached;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is compiled, as the position of the rest is not asked
    // for; several statements go through executeScript.
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    m_statements.insert(sql, stmt);
    return stmt;
}

void SqliteDatabase::bind(sqlite3_stmt* stmt, const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    // SQLite would silently take a parameter left unbound as NULL, so a wrong count is refused
    // before anything runs.
    if (expected != params.size())
        throw ArgumentError(
            QStringLiteral("statement expects %1 parameters, got %2").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        // SQLite numbers parameters from 1, the list from 0.
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (parameterKind(v)) {
            case ParameterKind::Integer:
                rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                break;
            case ParameterKind::Real:
                rc = sqlite3_bind_double(stmt, index, v.toDouble());
                break;
            case ParameterKind::Bytes: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone by
                // the time the statement is stepped. The text below needs the same.
                rc = sqlite3_bind_blob64(stmt, index, bytes.constData(),
                                         static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case ParameterKind::Text: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, index, text.constData(),
                                         static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

namespace {
// Goes by the type of the value in this row, not the column's declared type, so one column can
// give different types from row to row. NULL becomes an invalid QVariant. Text and bytes are
// copied, since SQLite's pointers last only until the next step or reset.
QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

// Leaves the cached statement ready for its next use whatever happens in between.
struct StatementReset
{
    sqlite3_stmt* stmt;
    ~StatementReset()
    {
        // An unfinished SELECT would otherwise keep its read of the database open. The code
        // returned here only repeats the step's error, which the caller has already thrown.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};
} // namespace

QList<Row> SqliteDatabase::query(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepare(sql);
    // Stands before bind, so parameters bound before a failure are cleared too.
    StatementReset guard{stmt};
    bind(stmt, params);
    QList<Row> rows;
    const int columns = sqlite3_column_count(stmt);
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(rc);
        QVariantList values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values.append(columnValue(stmt, i));
        rows.append(Row(names, std::move(values)));
    }
    return rows;
}

// Reads the first row only. No row and a NULL value both come back as an invalid QVariant, so a
// caller cannot tell them apart.
QVariant SqliteDatabase::scalar(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepare(sql);
    StatementReset guard{stmt};
    bind(stmt, params);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return sqlite3_column_count(stmt) > 0 ? columnValue(stmt, 0) : QVariant();
    if (rc != SQLITE_DONE)
        fail(rc);
    return {};
}

int SqliteDatabase::execute(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepare(sql);
    StatementReset guard{stmt};
    bind(stmt, params);
    int rc;
    // Rows a statement returns, as with INSERT … RETURNING, are passed over; it is finished only
    // at SQLITE_DONE.
    do {
        rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE)
        fail(rc);
    // Counts the rows of the latest INSERT, UPDATE or DELETE. Other statements, such as CREATE
    // TABLE, leave the earlier count standing, so the result means nothing after them.
    return sqlite3_changes(m_db);
}

// Stops at the first statement that fails; those before it stay done unless the caller has a
// transaction open.
void SqliteDatabase::executeScript(const QString& sql)
{
    if (!m_db)
        throw StateError(QStringLiteral("database connection is closed"));
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        // Freed before fail, which does not return; the text has already been copied.
        sqlite3_free(error);
        fail(rc, message);
    }
}

qint64 SqliteDatabase::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqliteDatabase::userVersion()
{
    return static_cast<int>(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void SqliteDatabase::setUserVersion(int version)
{
    // PRAGMA takes no parameters; the value is our own integer, never outside input.
    executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool SqliteDatabase::inTransaction() const
{
    // SQLite is asked rather than a counter kept, because some errors, a full disk among them, can
    // make it roll back the whole transaction by itself.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void SqliteDatabase::requireRoomForNewSale()
{
    // Refused here, while the sales already taken can still be paid and the log still has room
    // to grow and be folded into the file.
    if (const StorageRoom::Reading room = StorageRoom::read(m_path);
        room.level == StorageRoom::Level::Critical) {
        StartupLog::log(
            QStringLiteral("disk: %1 bytes free beside %2, under the floor of %3; new sale refused")
                .arg(room.available)
                .arg(m_path)
                .arg(room.floor));
        throw StateError(StorageRoom::kNoRoomForSales);
    }
}

QDate SqliteDatabase::orderDay()
{
    return localNow().date();
}

// Savepoints nest where BEGIN does not; the outermost one opens the transaction. The name is
// pasted into the SQL, so it must be a plain identifier.
void SqliteDatabase::beginTransaction(const QString& savepoint)
{
    executeScript(QStringLiteral("SAVEPOINT ") + savepoint);
}

void SqliteDatabase::commitTransaction(const QString& savepoint)
{
    // Releasing the outermost savepoint is the real commit, so a refusal by the commit hook
    // surfaces here; an inner release only merges into the one around it.
    executeScript(QStringLiteral("RELEASE ") + savepoint);
}

void SqliteDatabase::rollbackTransaction(const QString& savepoint) noexcept
{
    if (!m_db)
        return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint standing; without the RELEASE
        // the transaction would stay open.
        executeScript(QStringLiteral("ROLLBACK TO ") + savepoint + QStringLiteral("; RELEASE ") + savepoint);
    } catch (...) {
        // The rollback of a failed step must not hide the failure that caused it.
    }
}

} // namespace zolvo
