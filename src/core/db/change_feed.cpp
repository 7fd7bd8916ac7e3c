/*
 * Turns server notifications into Qt signals and keeps the listening connection alive. A worker
 * thread connects and subscribes, then the feed's own thread watches the socket. A read failure or
 * a failed attempt marks the link down and starts the single-shot timer that leads back to
 * reconnect().
 */
#include "db/change_feed.h"

#include "db/pg_database.h"
#include "utils/errors.h"
#include "utils/off_thread.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QSocketNotifier>

namespace zolvo {

void ChangeFeed::announce(Database& db, const QString& topic)
{
    if (auto* server = dynamic_cast<PgDatabase*>(&db))
        server->notify(kChannel, topic);
}

ChangeFeed::ChangeFeed(Database& db, QObject* parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ChangeFeed::reconnect);
    auto* server = dynamic_cast<PgDatabase*>(&db);
    // On the file m_connect stays empty, so reconnect() would return at once.
    if (!server)
        return;
    m_sales = server;
    m_connect = server->connector();
    reconnect();
}

// Defined here because the header only forward-declares QSocketNotifier, and unique_ptr needs the
// full type to delete it.
ChangeFeed::~ChangeFeed() = default;

void ChangeFeed::startListening(std::shared_ptr<PgDatabase> connection)
{
    m_listener = std::move(connection);
    m_notifier = std::make_unique<QSocketNotifier>(m_listener->socket(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ChangeFeed::readNotifications);
}

void ChangeFeed::readNotifications()
{
    QStringList topics;
    try {
        topics = m_listener->takeNotifications();
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "[Changes] connection lost:" << e.message();
        dropConnection();
        setLinkUp(false);
        m_retry.start();
        return;
    }
    // Several notices read together give one signal.
    if (topics.contains(kOrders))
        Q_EMIT ordersChanged();
}

void ChangeFeed::dropConnection()
{
    // The notifier goes first, as it watches a socket owned by the listener.
    m_notifier.reset();
    m_listener.reset();
}

void ChangeFeed::setLinkUp(bool up)
{
    // Passed on at every call, before the check for a change, so a repeated failure renews the
    // hold.
    if (m_sales)
        m_sales->holdReconnect(!up);
    if (up == m_linkUp)
        return;
    m_linkUp = up;
    Q_EMIT connectionChanged(up);
}

void ChangeFeed::reconnect()
{
    // One attempt at a time, and none while a listener exists.
    if (m_reconnecting || m_listener || !m_connect)
        return;
    m_reconnecting = true;
    // Connecting to a server that is away waits up to its time-out: off the window's thread. The
    // watcher is the feed's child, so a feed gone meanwhile hears nothing.
    auto* watcher = new QFutureWatcher<std::shared_ptr<PgDatabase>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_reconnecting = false;
        const std::shared_ptr<PgDatabase> connection = watcher->result();
        if (!connection) {
            setLinkUp(false);
            m_retry.start();
            return;
        }
        // Listening starts before the signals go out, so their receivers already find listening()
        // true.
        startListening(connection);
        setLinkUp(true);
        // What changed while nobody listened is not known: every screen reads afresh.
        Q_EMIT ordersChanged();
    });
    // The connector is copied into the job, which may outlive the feed. A null result stands for
    // failure.
    watcher->setFuture(runOffThread([connect = m_connect] {
        std::shared_ptr<PgDatabase> connection;
        try {
            connection = connect();
            connection->listen(kChannel);
        } catch (const std::exception& e) {
            qWarning().noquote() << "[Changes] cannot listen:" << exceptionMessage(e);
            connection.reset();
        }
        return connection;
    }));
}

} // namespace zolvo
