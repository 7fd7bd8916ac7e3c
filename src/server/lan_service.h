#pragma once

#include "lan_api.h"
#include "lan_limits.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class QWebSocket;

namespace zolvo {

class CheckoutService;
class Database;
class LanHttpServer;

/// The waiter and kitchen page on the shop's network: starts and stops the server, keeps the
/// open WebSockets and pushes the kitchen's tickets to them whenever they change, from the page or
/// from the counter. Lives on the program's event loop; off until start() is called.
class LanService : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSocketPath = QStringLiteral("/ws");
    /// How often the tickets are compared for changes the counter made (sends, voids, moves).
    static constexpr int kPollMs = 500;

    LanService(Database& db, CheckoutService& checkout, QObject* parent = nullptr);
    ~LanService() override;

    /// Listens on `address`:`port` (0: any free port); the port taken, or 0 when it is in use.
    quint16 start(const QHostAddress& address, quint16 port);
    void stop();
    bool running() const { return m_server != nullptr; }
    /// What one client may take from the counter; applies to connections opened from now on.
    void setLimits(const LanLimits& limits);
    const LanLimits& limits() const { return m_limits; }
    quint16 port() const { return m_port; }

    /// A pairing for a new device, shown to it as a QR code and a code to type.
    PairingOffer openPairing(const QString& name, const QString& role);
    /// Revokes a device: its cookie stops working and its open sockets close at once.
    bool revoke(qint64 deviceId);
    /// Pushes the tickets to the kitchen screens now when they changed.
    void pushTickets();

    LanApi& api() { return *m_api; }
    int openSockets() const { return static_cast<int>(m_sockets.size()); }
    /// Connections open to the page now, HTTP and WebSocket.
    int openConnections() const;

Q_SIGNALS:
    /// An order was sent or a kitchen line marked ready from a device.
    void ordersChanged();
    void devicesChanged();

private:
    struct Peer
    {
        QPointer<QWebSocket> socket;
        qint64 deviceId = 0;
        QString role;
    };

    void accept(QWebSocket* socket, const LanRequest& handshake);
    void send(QWebSocket* socket, const QByteArray& message) const;

    Database& m_db;
    std::unique_ptr<LanApi> m_api;
    std::unique_ptr<LanHttpServer> m_server;
    quint16 m_port = 0;
    LanLimits m_limits;
    QList<Peer> m_sockets;
    QByteArray m_lastTickets;
    QTimer m_poll;
    QTimer m_pushSoon; // sends arriving together make one push and one refresh of the counter
};

} // namespace zolvo
