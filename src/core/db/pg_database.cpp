/*
 * Runs the program's SQL on a PostgreSQL server over one libpq connection. Statements with
 * parameters go through run(), which reconnects if needed, takes a prepared statement from
 * m_prepared, sends the values and turns the cells into QVariants; executeScript() sends plain
 * text and carries the transaction commands. m_depth counts the open transaction levels. Both it
 * and m_prepared describe the current server session, so they are reset when the connection is
 * lost or replaced. Failures reported by the server surface as DatabaseError, with a lost
 * connection told apart from a refused statement.
 */
#include "db/pg_database.h"

#include "db/parameter_kind.h"
#include "db/sql_dialect.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace zolvo {

namespace {
// Type numbers of the server's built-in types, as its catalogue fixes them.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// Every integer kind, bool included, goes as an 8-byte integer, so an int and a qint64 share one
// prepared statement.
Oid parameterType(const QVariant& v)
{
    switch (parameterKind(v)) {
    case ParameterKind::Integer:
        return kInt8;
    case ParameterKind::Real:
        return kFloat8;
    case ParameterKind::Bytes:
        return kBytea;
    case ParameterKind::Text:
        break;
    }
    // Text goes untyped: the server reads it as whatever the column or operator wants, the way
    // the file's loose typing takes "3" for a number.
    return 0;
}

// The bytes must fit the type declared by parameterType(): numbers and text go as text, a byte
// array goes raw because run() marks it as binary.
QByteArray parameterText(const QVariant& v, Oid type)
{
    switch (type) {
    case kInt8:
        return QByteArray::number(v.toLongLong());
    case kFloat8:
        // 17 significant digits are enough to read the same double back.
        return QByteArray::number(v.toDouble(), 'g', 17);
    case kBytea:
        return v.toByteArray();
    default:
        return v.toString().toUtf8();
    }
}

// Parses one cell from the text format run() asks for, choosing by the column's type; SQL NULL
// becomes an invalid QVariant.
QVariant cellValue(const PGresult* res, int row, int column)
{
    if (PQgetisnull(res, row, column))
        return {};
    const char* text = PQgetvalue(res, row, column);
    const int length = PQgetlength(res, row, column);
    switch (PQftype(res, column)) {
    case kBool:
        return QVariant(text[0] == 't');
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        // fromRawData borrows the result's memory without copying, which holds because the number
        // is parsed at once.
        return QVariant::fromValue<qint64>(QByteArray::fromRawData(text, length).toLongLong());
    case kFloat4:
    case kFloat8:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case kNumeric: {
        // Sums of whole numbers come back as numeric; keep them whole as the file's sums are.
        const QByteArray digits = QByteArray::fromRawData(text, length);
        // "12" stays the whole number 12, while "12.50" becomes the double 12.5; the 'N' catches
        // "NaN".
        if (digits.contains('.') || digits.contains('e') || digits.contains('N'))
            return QVariant(digits.toDouble());
        return QVariant::fromValue<qint64>(digits.toLongLong());
    }
    case kBytea: {
        const QByteArray escaped(text, length);
        // The hex form "\x4869" gives the two bytes "Hi"; a server set to the older escape form is
        // decoded by libpq below.
        if (escaped.startsWith("\\x"))
            return QVariant(QByteArray::fromHex(escaped.mid(2)));
        size_t size = 0;
        unsigned char* raw =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(escaped.constData()), &size);
        QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size));
        PQfreemem(raw);
        return QVariant(bytes);
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

struct ResultDeleter
{
    void operator()(PGresult* res) const { PQclear(res); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// LISTEN takes a name, not a parameter: the channel is quoted as a name.
QString listenStatement(const QString& channel)
{
    // A quote inside the name is doubled, so a"b is sent as "a""b" and cannot end the name early.
    return QStringLiteral("LISTEN \"%1\"").arg(QString(channel).replace(u'"', QStringLiteral("\"\"")));
}

QString trimmed(const char* message)
{
    return QString::fromUtf8(message).trimmed();
}
} // namespace

struct PgDatabase::Prepared
{
    QByteArray name;
    std::vector<Oid> types;
};

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): an address and its password, named at every call
PgDatabase::PgDatabase(const QString& address, const QString& password)
    : m_address(address), m_password(password.toUtf8())
{
    connect();
}

PgDatabase::~PgDatabase()
{
    close();
}

void PgDatabase::connect()
{
    // Kept in locals because the values array below only points into them until the connection
    // call returns.
    const QByteArray address = m_address.toUtf8();
    const QByteArray timeout = QByteArray::number(kConnectTimeoutSeconds);
    // Keepalives notice a server that vanished (a pulled cable, a switched-off PC) within
    // seconds instead of the system's two hours.
    const char* keys[] = {"dbname",
                          "password",
                          "connect_timeout",
                          "application_name",
                          "client_encoding",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "tcp_user_timeout",
                          nullptr};
    // Entries after dbname override the same settings inside the address; a null password is
    // skipped, so one given in the address still counts. An idle connection is probed after 5
    // seconds, then every 2, and given up after 3 lost probes, about 11 seconds in all. The last
    // figure is in milliseconds.
    const char* values[] = {address.constData(),
                            m_password.isEmpty() ? nullptr : m_password.constData(),
                            timeout.constData(),
                            "zolvo-lite",
                            "UTF8",
                            "5",
                            "2",
                            "3",
                            "10000",
                            nullptr};
    // The 1 lets libpq read dbname as a full connection string or URI, not just as a database
    // name.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn)
        throw DatabaseError(QStringLiteral("out of memory while connecting"), DatabaseError::kConnectionLost);
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const QString message = trimmed(PQerrorMessage(conn));
        PQfinish(conn);
        throw DatabaseError(message, DatabaseError::kConnectionLost);
    }
    // The server's notices ("already exists, skipping" of the schema's IF NOT EXISTS) are no
    // news for anyone reading the program's output.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    // Set only once the connection stands; a failed reconnect leaves m_open true, so a later
    // statement may try again.
    m_conn = conn;
    m_open = true;
    m_prepared.clear();
    m_depth = 0;
    // The server forgets its listeners with the session. This must come after m_conn and m_open
    // are set, because executeScript() checks both through ensureConnected().
    for (const QString& channel : std::as_const(m_listening))
        executeScript(listenStatement(channel));
}

void PgDatabase::close()
{
    // Marks a wanted close as opposed to a lost connection: ensureConnected() then throws
    // StateError instead of reconnecting. A second call, such as the destructor's, finds m_conn
    // null and does nothing more.
    m_open = false;
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_prepared.clear();
    m_depth = 0;
}

// PQstatus gives the last known state without asking the server, so a dropped link usually shows
// only when a statement fails. That statement is not repeated; the next one gets the new
// connection.
void PgDatabase::ensureConnected()
{
    if (!m_open)
        throw StateError(QStringLiteral("database connection is closed"));
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return;
    // The connection broke earlier: the next statement tries a new one, unless the server is
    // known to be away.
    if (m_conn)
        PQfinish(std::exchange(m_conn, nullptr));
    // Fails at once instead of making each statement wait for the connect timeout;
    // failConnection() throws, so connect() is not reached.
    if (m_reconnectHeld)
        failConnection(QStringLiteral("server connection lost; waiting for it to answer again"));
    connect();
}

// Does not return. The broken m_conn is left in place for ensureConnected() or close() to free.
void PgDatabase::failConnection(const QString& what)
{
    // Whatever transaction was open is gone with the connection; every Transaction still alive
    // unwinds without a statement of its own.
    m_depth = 0;
    // The statement names belonged to the lost session and mean nothing to the next one.
    m_prepared.clear();
    throw DatabaseError(what.isEmpty() ? QStringLiteral("server connection lost") : what,
                        DatabaseError::kConnectionLost);
}

// Does not return. The connection is looked at first, so a statement cut off by a lost link is
// reported as kConnectionLost. The result may be null when libpq could not build one; the text
// then comes from the connection and the SQLSTATE stays empty.
void PgDatabase::failStatement(const PGresult* res)
{
    if (PQstatus(m_conn) != CONNECTION_OK)
        failConnection(trimmed(PQerrorMessage(m_conn)));
    throw DatabaseError(trimmed(res ? PQresultErrorMessage(res) : PQerrorMessage(m_conn)),
                        DatabaseError::kServerError,
                        res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString());
}

// Finds or creates the server-side statement for this SQL with these parameter types. The types
// are part of the key because they are fixed at preparation: "SELECT ?" with 5 is kept under the
// SQL, the separator and "20,", with a text under "0,".
PgDatabase::Prepared& PgDatabase::prepare(const QString& sql, const QVariantList& params)
{
    std::vector<Oid> types;
    types.reserve(static_cast<size_t>(params.size()));
    QString key = sql;
    key += u'\x1f';
    for (const QVariant& v : params) {
        types.push_back(parameterType(v));
        key += QString::number(types.back()) + u',';
    }
    // A hit needs no count check: the key lists one type per value, so the same number was checked
    // when it was first prepared.
    if (const auto found = m_prepared.constFind(key); found != m_prepared.cend())
        return **found;

    int count = 0;
    const QByteArray text = sql_dialect::numberedPlaceholders(sql, &count).toUtf8();
    if (count != params.size())
        throw ArgumentError(
            QStringLiteral("statement expects %1 parameters, got %2").arg(count).arg(params.size()));
    auto prepared = std::make_shared<Prepared>();
    // The number keeps rising across reconnects and failed preparations, so a name is not used
    // twice by this object.
    prepared->name = "zolvo_s" + QByteArray::number(++m_nextStatement);
    prepared->types = std::move(types);
    const Result res(PQprepare(m_conn, prepared->name.constData(), text.constData(), count,
                               prepared->types.empty() ? nullptr : prepared->types.data()));
    if (!res || PQresultStatus(res.get()) != PGRES_COMMAND_OK) {
        failStatement(res.get());
    }
    // Stored only after the server accepted it, so a refused statement is prepared afresh next
    // time. The reference holds until m_prepared is cleared.
    return **m_prepared.insert(key, prepared);
}

QList<Row> PgDatabase::run(const QString& sql, const QVariantList& params, int* changed)
{
    ensureConnected();
    const Prepared& prepared = prepare(sql, params);
    const auto n = static_cast<size_t>(params.size());
    // Owns the bytes that the pointers below refer to; it must outlive the PQexecPrepared call.
    std::vector<QByteArray> texts(n);
    std::vector<const char*> values(n, nullptr);
    std::vector<int> lengths(n, 0);
    std::vector<int> formats(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = params.at(static_cast<qsizetype>(i));
        // The pointer stays null, which libpq sends as SQL NULL.
        if (v.isNull())
            continue;
        texts[i] = parameterText(v, prepared.types[i]);
        values[i] = texts[i].constData();
        lengths[i] = static_cast<int>(texts[i].size());
        // Only byte arrays go as binary, where the length counts; for text libpq ignores the
        // length and reads up to the terminating zero.
        formats[i] = prepared.types[i] == kBytea ? 1 : 0;
    }
    // The final 0 asks for results as text, which cellValue() depends on.
    const Result res(PQexecPrepared(m_conn, prepared.name.constData(), static_cast<int>(n),
                                    n ? values.data() : nullptr, n ? lengths.data() : nullptr,
                                    n ? formats.data() : nullptr, 0));
    const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        failStatement(res.get());
    }
    // libpq gives the count as text: "3" after an UPDATE of three rows, an empty string after a
    // CREATE TABLE, which becomes 0.
    if (changed) {
        const char* tuples = PQcmdTuples(res.get());
        *changed = tuples && *tuples ? QByteArray(tuples).toInt() : 0;
    }
    QList<Row> rows;
    const int columns = PQnfields(res.get());
    const int count = PQntuples(res.get());
    // No columns means the command has no result set; a SELECT without matches has columns but
    // also ends in an empty list.
    if (columns == 0)
        return rows;
    QStringList names;
    names.reserve(columns);
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(PQfname(res.get(), c));
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(cellValue(res.get(), r, c));
        rows.append(Row(names, std::move(values)));
    }
    return rows;
}

QList<Row> PgDatabase::query(const QString& sql, const QVariantList& params)
{
    return run(sql, params, nullptr);
}

// The first column of the first row, or an invalid QVariant when there is no row; a NULL cell
// looks the same to the caller.
QVariant PgDatabase::scalar(const QString& sql, const QVariantList& params)
{
    const QList<Row> rows = run(sql, params, nullptr);
    if (rows.isEmpty() || rows.first().size() == 0)
        return {};
    return rows.first().value(rows.first().columns().first());
}

int PgDatabase::execute(const QString& sql, const QVariantList& params)
{
    int changed = 0;
    run(sql, params, &changed);
    return changed;
}

// Takes several statements separated by semicolons, which a prepared statement cannot; rows they
// return are dropped. Outside an explicit transaction the server runs them as one.
void PgDatabase::executeScript(const QString& sql)
{
    ensureConnected();
    const Result res(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        failStatement(res.get());
    }
}

int PgDatabase::userVersion()
{
    // to_regclass gives NULL for a missing table instead of an error, which inside a transaction
    // would make the server refuse every further statement.
    if (scalar(QStringLiteral("SELECT to_regclass('zolvo_schema_version') IS NOT NULL")).toBool())
        return static_cast<int>(
            scalar(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM zolvo_schema_version"))
                .toLongLong());
    return 0;
}

void PgDatabase::setUserVersion(int version)
{
    // Keeps the table at a single row, with the delete and insert taking effect together.
    // Migrations::run() calls this inside its own transaction, so the version rises only if the
    // whole step commits.
    Transaction tx(*this);
    executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS zolvo_schema_version (version BIGINT NOT NULL)"));
    execute(QStringLiteral("DELETE FROM zolvo_schema_version"));
    execute(QStringLiteral("INSERT INTO zolvo_schema_version (version) VALUES (?)"), {version});
    tx.commit();
}

QDate PgDatabase::orderDay()
{
    // A test that pins the clock pins the day too.
    if (clockReplacedForTesting())
        return localNow().date();
    // The server's clock decides, in the session's time zone, so a counter whose own clock is
    // wrong still gets the same day.
    return QDate::fromString(scalar(QStringLiteral("SELECT to_char(now(), 'YYYY-MM-DD')")).toString(),
                             Qt::ISODate);
}

// The outermost level is a real transaction and ignores the savepoint name; deeper ones are
// savepoints, so depth 2 is one BEGIN and one SAVEPOINT. The depth rises only after the server
// agreed.
void PgDatabase::beginTransaction(const QString& savepoint)
{
    executeScript(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + savepoint);
    ++m_depth;
}

void PgDatabase::commitTransaction(const QString& savepoint)
{
    // Depth 0 here means the connection was lost since the transaction began. Throwing keeps the
    // caller from taking dropped work as stored.
    if (m_depth == 0)
        failConnection(QStringLiteral("the transaction ended with a lost server connection"));
    // Releasing a savepoint makes nothing permanent; that waits for the outermost COMMIT. If the
    // release fails, the depth is unchanged and a rollback can still return to the savepoint.
    if (m_depth > 1) {
        executeScript(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        --m_depth;
        return;
    }
    // A COMMIT that fails has ended the transaction all the same.
    m_depth = 0;
    executeScript(QStringLiteral("COMMIT"));
}

void PgDatabase::rollbackTransaction(const QString& savepoint) noexcept
{
    // Nothing is left to undo: the connection is gone, or a COMMIT already ended the transaction.
    if (m_depth == 0 || !m_conn)
        return;
    try {
        if (m_depth > 1) {
            // Lowered first, so the level counts as closed even when the statement fails. ROLLBACK
            // TO leaves the savepoint itself standing, hence the RELEASE after it.
            --m_depth;
            executeScript(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint +
                          QStringLiteral("; RELEASE SAVEPOINT ") + savepoint);
        } else {
            m_depth = 0;
            executeScript(QStringLiteral("ROLLBACK"));
        }
    } catch (...) {
        // The rollback of a failed step must not hide the failure that caused it.
    }
}

std::function<std::unique_ptr<PgDatabase>()> PgDatabase::connector() const
{
    // Captures copies, not this object, so the function may outlive it. Each call opens a separate
    // connection and throws when the server cannot be reached.
    return [address = m_address, password = QString::fromUtf8(m_password)] {
        return std::make_unique<PgDatabase>(address, password);
    };
}

// Moves each id sequence past the highest id stored. Rows inserted with their own ids do not
// advance it, and the next insert would otherwise collide with one of them.
void PgDatabase::syncIdentities()
{
    const QList<Row> tables = query(QStringLiteral(
        "SELECT table_name FROM information_schema.columns "
        "WHERE table_schema = current_schema() AND column_name = 'id' AND is_identity = 'YES'"));
    for (const Row& row : tables) {
        // Names from the server's own catalogue, quoted as names.
        const QString table =
            row.value(QStringLiteral("table_name")).toString().replace(u'"', QStringLiteral("\"\""));
        // The false makes the given number the next one handed out: a highest id of 7 gives 8, an
        // empty table 1. The name is quoted in the parameter too, because pg_get_serial_sequence
        // reads it as an identifier and would fold capitals.
        scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), "
                              "(SELECT COALESCE(MAX(id), 0) + 1 FROM \"%1\"), false)")
                   .arg(table),
               {QStringLiteral("\"%1\"").arg(table)});
    }
}

void PgDatabase::listen(const QString& channel)
{
    // Remembered before the statement runs, so if the connection is lost at this point, the next
    // connect() still registers it. Repeating LISTEN for a channel has no further effect.
    if (!m_listening.contains(channel))
        m_listening.append(channel);
    executeScript(listenStatement(channel));
}

// Returns -1 without a connection. A reconnect may bring another descriptor, so whoever watches it
// has to ask again.
int PgDatabase::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

// Returns the payloads that have arrived, without waiting for more. It does not reconnect: an
// already broken connection gives an empty list, while a loss noticed during the read is thrown.
QStringList PgDatabase::takeNotifications()
{
    QStringList payloads;
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return payloads;
    // PQnotifies only hands out what has already been read from the socket, so the input is taken
    // in first.
    if (PQconsumeInput(m_conn) == 0 || PQstatus(m_conn) != CONNECTION_OK)
        failConnection(trimmed(PQerrorMessage(m_conn)));
    while (PGnotify* note = PQnotifies(m_conn)) {
        payloads << QString::fromUtf8(note->extra);
        PQfreemem(note);
    }
    return payloads;
}

void PgDatabase::notify(const QString& channel, const QString& payload)
{
    // The function form takes channel and payload as parameters, which the NOTIFY statement does
    // not. Inside a transaction the message goes out only at commit.
    scalar(QStringLiteral("SELECT pg_notify(?, ?)"), {channel, payload});
}

} // namespace zolvo
