#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zolvo {

class Database;
class PgDatabase;

/// Tells this counter at once when another counter on the same server changed orders, so the table
/// overview and the dashboard do not wait for their next refresh. The writer announces inside its
/// transaction (the server passes the word on only once it commits); the feed listens on a
/// connection of its own, watched on the event loop, and reconnects by itself when it breaks.
/// While its link is down it also holds the sales connection's reconnects (see
/// PgDatabase::holdReconnect), so a screen refreshing meanwhile fails at once rather than freezing
/// on a server that is away; the feed's own retries run off the window's thread.
/// On the file there is nobody else to hear from, and the feed stays silent.
class ChangeFeed : public QObject
{
    Q_OBJECT

public:
    static inline const QString kChannel = QStringLiteral("zolvo_changes");
    static inline const QString kOrders = QStringLiteral("orders");
    /// How long the feed waits before it tries a broken connection again.
    static constexpr int kRetryMs = 3000;

    /// Inside a writing transaction: every other counter hears `topic` when it commits.
    static void announce(Database& db, const QString& topic);

    /// `db` is the counter's own connection; it must outlive the feed's event handling.
    explicit ChangeFeed(Database& db, QObject* parent = nullptr);
    ~ChangeFeed() override;

    /// True while the feed listens (always false on the file).
    bool listening() const { return m_notifier != nullptr; }

Q_SIGNALS:
    /// Orders changed on another counter (or on this one: a counter hears its own announcements).
    void ordersChanged();
    /// The link to the server broke (false) or came back (true); said once per change, not on the
    /// first connection nor on every failed retry.
    void connectionChanged(bool up);

private:
    void startListening(std::shared_ptr<PgDatabase> connection);
    void readNotifications();
    void dropConnection();
    void reconnect();
    void setLinkUp(bool up);

    PgDatabase* m_sales = nullptr;
    // The counter has just opened its own connection, so the server is taken as there.
    bool m_linkUp = true;
    std::function<std::unique_ptr<PgDatabase>()> m_connect;
    std::shared_ptr<PgDatabase> m_listener;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    bool m_reconnecting = false;
};

} // namespace zolvo
