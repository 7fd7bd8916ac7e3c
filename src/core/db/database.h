#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace zolvo {

class WalTracker;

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
    bool contains(const QString& column) const { return m_columns.contains(column); }
    /// Sets a column, adding it when missing (tests and fixtures build rows this way).
    void insert(const QString& column, const QVariant& value);
    qsizetype size() const { return m_columns.size(); }
    const QStringList& columns() const { return m_columns; }

private:
    QStringList m_columns;
    QVariantList m_values;
};

/// A SQLite connection with cached prepared statements. Every statement is parameterised;
/// failures throw DatabaseError carrying SQLite's message.
class Database
{
public:
    /// How long a statement waits for a lock another process holds before it fails.
    static constexpr int kBusyTimeoutMs = 300;

    enum class Mode
    {
        ReadWrite,
        ReadOnly
    };
    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QList<Row> query(const QString& sql, const QVariantList& params = {});
    std::optional<Row> queryOne(const QString& sql, const QVariantList& params = {});
    /// First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    /// Runs one statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    /// Runs several statements separated by ";" without parameters (schema batches).
    void executeScript(const QString& sql);
    qint64 lastInsertId() const;

    int userVersion();
    void setUserVersion(int version);

    bool isOpen() const { return m_db != nullptr; }
    void close();
    /// Closes without folding the write-ahead log into the file, so a file found damaged stays
    /// exactly as it was.
    void closeUntouched();
    /// True when SQLite opened the file read-only (a read-only file opens without an error).
    bool isReadOnly() const;

    /// Refuses every change (insert, update, delete, schema) with StateError(reason) until
    /// releaseWrites(); reads go on. Used while the file's integrity is still being checked.
    void holdWrites(const QString& reason);
    void releaseWrites();
    bool writesHeld() const { return !m_holdReason.isEmpty(); }

    /// Keeps the write-ahead log's identity record for this connection (see WalIdentity).
    void trackWal();
    WalTracker* walTracker() const { return m_wal.get(); }
    const QString& path() const { return m_path; }
    bool inTransaction() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const QVariantList& params);
    [[noreturn]] void fail(int code) const;

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    QString m_holdReason;
    std::unique_ptr<WalTracker> m_wal;
};

/// A nestable transaction (a savepoint): rolled back unless commit() is called.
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
