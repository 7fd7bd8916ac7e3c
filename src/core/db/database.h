#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace zolvo {

/// One result row: column name → value; SQL NULL (and a missing column) is a null QVariant.
/// Rows of one result share their column-name list, so a large read costs one allocation per
/// row instead of one per cell.
class Row
{
public:
    Row() = default;
    Row(QStringList columns, QVariantList values) : m_columns(std::move(columns)), m_values(std::move(values)) {}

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
    QVariantMap toVariantMap() const;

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

    explicit Database(const QString& path);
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
