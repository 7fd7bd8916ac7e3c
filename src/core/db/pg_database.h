#pragma once

#include "db/database.h"

#include <QByteArray>
#include <QHash>
#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

namespace zolvo {

/// A shop database on a PostgreSQL server that several counters share, through libpq.
/// Statements are prepared once per connection; `?` placeholders become `$n`. A broken connection
/// throws DatabaseError::kConnectionLost and the next statement connects again.
class PgDatabase final : public Database
{
public:
    /// How long opening a connection may take before it fails with a clear error.
    static constexpr int kConnectTimeoutSeconds = 5;

    /// `address` is a "postgresql://user@host:port/dbname" address; the password comes apart from
    /// it (the remembered secret), never inside it. Throws DatabaseError when the server cannot
    /// be reached or refuses the sign-in.
    explicit PgDatabase(const QString& address, const QString& password = {});
    ~PgDatabase() override;

    Engine engine() const override { return Engine::Postgres; }
    QString location() const override { return m_address; }

    QList<Row> query(const QString& sql, const QVariantList& params = {}) override;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    void executeScript(const QString& sql) override;

    int userVersion() override;
    void setUserVersion(int version) override;

    bool isOpen() const override { return m_open; }
    void close() override;
    bool inTransaction() const override { return m_depth > 0; }

    QDate orderDay() override;

    /// Opens more connections to the same database with the same sign-in (a listener of its own);
    /// the function keeps its own copy of both, so it may run on any thread and outlive this one.
    std::function<std::unique_ptr<PgDatabase>()> connector() const;

    /// Moves every table's id counter past the largest id stored, after rows were written with
    /// their ids given (a copy of a shop's file): the next new row must not take a copied id.
    void syncIdentities();

    /// Asks the server to pass on every notification sent to `channel` (see takeNotifications).
    void listen(const QString& channel);
    /// The connection's socket, to watch for notifications on the event loop (-1 when closed).
    int socket() const;
    /// Reads what has arrived on the socket and returns the payloads of the notifications, oldest
    /// first. Throws DatabaseError::kConnectionLost when the connection broke.
    QStringList takeNotifications();
    /// Sends a notification; inside a transaction it goes out when the transaction commits.
    void notify(const QString& channel, const QString& payload);

    /// While held, a broken connection is not made again: statements fail at once with
    /// kConnectionLost instead of each waiting up to the connect time-out for a server that is
    /// away. Whoever watches the link off the window's thread (ChangeFeed) holds and releases it.
    void holdReconnect(bool held) { m_reconnectHeld = held; }

protected:
    void beginTransaction(const QString& savepoint) override;
    void commitTransaction(const QString& savepoint) override;
    void rollbackTransaction(const QString& savepoint) noexcept override;

private:
    struct Prepared;
    void connect();
    void ensureConnected();
    Prepared& prepare(const QString& sql, const QVariantList& params);
    QList<Row> run(const QString& sql, const QVariantList& params, int* changed);
    [[noreturn]] void failConnection(const QString& what);
    /// Throws for a statement the server did not run: a lost connection as such, else the
    /// server's own message and SQLSTATE.
    [[noreturn]] void failStatement(const pg_result* res);

    QString m_address;
    QByteArray m_password;
    pg_conn* m_conn = nullptr;
    bool m_open = false;
    QHash<QString, std::shared_ptr<Prepared>> m_prepared;
    int m_nextStatement = 0;
    int m_depth = 0;
    QStringList m_listening;
    bool m_reconnectHeld = false;
};

} // namespace zolvo
