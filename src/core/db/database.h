#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace zolvo {

/// One result row: column name → value; SQL NULL (and a missing column) is a null QVariant.
/// Rows of one result share their column-name list, so a large read costs one allocation per
/// row instead of one per cell.
class Row
{
public:
    Row() = default;
    Row(QStringList columns, QVariantList values) : m_columns(std::move(columns)), m_values(std::move(values))
    {
    }

    QVariant value(const QString& column, const QVariant& fallback = {}) const
    {
        const qsizetype i = m_columns.indexOf(column);
        return i < 0 ? fallback : m_values.at(i);
    }
    /// The value of the i-th column (0-based) in the order of the statement's result.
    const QVariant& at(qsizetype i) const { return m_values.at(i); }
    bool contains(const QString& column) const { return m_columns.contains(column); }
    /// Sets a column, adding it when missing (tests and fixtures build rows this way).
    void insert(const QString& column, const QVariant& value);
    qsizetype size() const { return m_columns.size(); }
    const QStringList& columns() const { return m_columns; }

private:
    QStringList m_columns;
    QVariantList m_values;
};

/// The shop's database as the services see it: the embedded file (SqliteDatabase) or a server
/// several counters share (PgDatabase). Every statement is parameterised with `?`; the SQL the
/// services write is the part both engines speak alike (RETURNING id, ON CONFLICT … DO UPDATE,
/// IS NOT DISTINCT FROM, no date functions). Failures throw DatabaseError with the engine's message.
class Database
{
public:
    enum class Engine
    {
        Sqlite,
        Postgres
    };

    Database() = default;
    virtual ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual Engine engine() const = 0;
    /// Where the data lives, for messages: the file's path or the server's address (never a password).
    virtual QString location() const = 0;

    virtual QList<Row> query(const QString& sql, const QVariantList& params = {}) = 0;
    std::optional<Row> queryOne(const QString& sql, const QVariantList& params = {});
    /// First column of the first row, or a null QVariant when there is no row.
    virtual QVariant scalar(const QString& sql, const QVariantList& params = {}) = 0;
    /// Runs one statement and returns the number of rows it changed.
    virtual int execute(const QString& sql, const QVariantList& params = {}) = 0;
    /// Runs an INSERT with "RETURNING id" added and returns the new row's id.
    qint64 insert(const QString& sql, const QVariantList& params = {});
    /// Runs several statements separated by ";" without parameters (schema batches).
    virtual void executeScript(const QString& sql) = 0;

    virtual int userVersion() = 0;
    virtual void setUserVersion(int version) = 0;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual bool inTransaction() const = 0;
    /// Throws StateError with a Lao sentence when a new sale must not be started: the disk under
    /// the file is nearly full. A server keeps its own disk.
    virtual void requireRoomForNewSale() {}

    /// The date an order number takes: the server's clock on a shared server, so counters whose
    /// own clocks disagree still number one day alike; the program's clock on the file.
    virtual QDate orderDay() = 0;

protected:
    friend class Transaction;
    /// Opens a transaction, or a savepoint inside the one already open.
    virtual void beginTransaction(const QString& savepoint) = 0;
    virtual void commitTransaction(const QString& savepoint) = 0;
    /// Must not throw: it runs from destructors while another failure is on its way out.
    virtual void rollbackTransaction(const QString& savepoint) noexcept = 0;
};

/// A nestable transaction (a savepoint inside an outer one): rolled back unless commit() is called.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    QString m_name;
    bool m_done = false;
};

} // namespace zolvo
