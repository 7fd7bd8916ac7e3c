#pragma once

#include "db/database.h"

#include <QHash>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace zolvo {

class WalTracker;

/// The embedded file: a SQLite connection with cached prepared statements.
class SqliteDatabase final : public Database
{
public:
    /// How long a statement waits for a lock another process holds before it fails.
    static constexpr int kBusyTimeoutMs = 300;

    enum class Mode
    {
        ReadWrite,
        ReadOnly
    };
    explicit SqliteDatabase(const QString& path, Mode mode = Mode::ReadWrite);
    ~SqliteDatabase() override;

    Engine engine() const override { return Engine::Sqlite; }
    QString location() const override { return m_path; }

    QList<Row> query(const QString& sql, const QVariantList& params = {}) override;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    void executeScript(const QString& sql) override;
    qint64 lastInsertId() const;

    int userVersion() override;
    void setUserVersion(int version) override;

    bool isOpen() const override { return m_db != nullptr; }
    void close() override;
    /// Closes without folding the write-ahead log into the file, so a file found damaged stays
    /// exactly as it was.
    void closeUntouched();
    /// True when SQLite opened the file read-only (a read-only file opens without an error).
    bool isReadOnly() const;

    QDate orderDay() override;
    void requireRoomForNewSale() override;

    /// Keeps the write-ahead log's identity record for this connection (see WalIdentity).
    void trackWal();
    WalTracker* walTracker() const { return m_wal.get(); }
    const QString& path() const { return m_path; }
    bool inTransaction() const override;
    sqlite3* handle() const { return m_db; }

protected:
    void beginTransaction(const QString& savepoint) override;
    void commitTransaction(const QString& savepoint) override;
    void rollbackTransaction(const QString& savepoint) noexcept override;

private:
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const QVariantList& params);
    [[noreturn]] void fail(int code) const;
    [[noreturn]] void fail(int code, const QString& message) const;

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    std::unique_ptr<WalTracker> m_wal;
};

} // namespace zolvo
