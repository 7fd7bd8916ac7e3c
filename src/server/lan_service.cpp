/*
 * Serves the page: the server passes HTTP requests to m_api, and sockets it accepts are kept in
 * m_sockets to be told of changes. Two timers lead to pushTickets(): m_pushSoon after a change
 * reported by m_api's hooks, and m_poll while the server runs, for changes made elsewhere. A push
 * goes out only when the ticket list differs from m_lastTickets. stop() closes the sockets and
 * drops the server but keeps m_api and m_limits, so start() can be called again.
 */
#include "lan_service.h"

#include "lan_http_server.h"
#include "utils/errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

namespace zolvo {

LanService::LanService(Database& db, CheckoutService& checkout, QObject* parent) : QObject(parent), m_db(db)
{
    m_limits.deviceCookie = LanApi::kDeviceCookie;
    LanApi::Hooks hooks;
    hooks.ordersChanged = [this] { m_pushSoon.start(); };
    hooks.devicesChanged = [this] { emit devicesChanged(); };
    m_api = std::make_unique<LanApi>(db, checkout, std::move(hooks));
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &LanService::pushTickets);
    m_pushSoon.setSingleShot(true);
    // The push runs once control is back in the event loop, not inside the hook. Starting a timer
    // that is already waiting only restarts it, so three hooks in one pass give one timeout.
    m_pushSoon.setInterval(0);
    connect(&m_pushSoon, &QTimer::timeout, this, [this] {
        pushTickets();
        emit ordersChanged();
    });
}

LanService::~LanService()
{
    stop();
}

quint16 LanService::start(const QHostAddress& address, quint16 port)
{
    stop();
    // The handler holds a bare pointer to m_api, so the server must be destroyed before m_api is.
    auto server = std::make_unique<LanHttpServer>(
        [api = m_api.get()](LanRequest request) { return api->handle(std::move(request)); }, LanApi::paths(),
        kSocketPath);
    server->setLimits(m_limits);
    const quint16 taken = server->listen(address, port);
    if (taken == 0)
        return 0;
    connect(server.get(), &LanHttpServer::socketOpened, this, &LanService::accept);
    m_server = std::move(server);
    m_port = taken;
    // Forgets the last run's list, so the first push with a listener goes out even if nothing
    // changed.
    m_lastTickets.clear();
    m_poll.start();
    return taken;
}

void LanService::stop()
{
    m_poll.stop();
    for (const Peer& peer : std::as_const(m_sockets))
        if (peer.socket)
            peer.socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    m_sockets.clear();
    m_server.reset();
    m_port = 0;
}

int LanService::openConnections() const
{
    return m_server ? m_server->openConnections() : 0;
}

void LanService::setLimits(const LanLimits& limits)
{
    // Replaces every field, deviceCookie included; start from limits() to keep the name set in the
    // constructor, without which requests are counted by address only.
    m_limits = limits;
    if (m_server)
        m_server->setLimits(limits);
}

PairingOffer LanService::openPairing(const QString& name, const QString& role)
{
    if (role != DeviceStore::kWaiter && role != DeviceStore::kKitchen)
        throw ArgumentError(QStringLiteral("ບົດບາດຂອງອຸປະກອນບໍ່ຖືກຕ້ອງ"));
    return m_api->pairings().open(name, role);
}

bool LanService::revoke(qint64 deviceId)
{
    const bool revoked = m_api->devices().revoke(deviceId);
    m_api->endSessionsOf(deviceId);
    for (const Peer& peer : std::as_const(m_sockets))
        if (peer.deviceId == deviceId && peer.socket)
            peer.socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("revoked"));
    emit devicesChanged();
    return revoked;
}

void LanService::accept(QWebSocket* socket, const LanRequest& handshake)
{
    socket->setParent(this);
    // Connected before the check below, so a refused socket is freed too.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // Qt 6.4 cannot refuse a socket before its handshake: a foreign page or a device without a
    // valid cookie is closed right after it, before it hears anything.
    std::optional<LanDevice> device;
    // A lookup that throws counts as no device, so an Error refuses the socket.
    try {
        if (LanApi::sameOrigin(handshake))
            device = m_api->deviceOf(handshake);
    } catch (const Error&) {
        device.reset();
    }
    if (!device) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not paired"));
        return;
    }
    m_sockets.removeIf([](const Peer& peer) { return peer.socket.isNull(); });
    m_sockets << Peer{socket, device->id, device->role};
    // The closing socket still exists here, since deleteLater waits for the event loop, so its
    // QPointer is not null yet; isValid() is what finds it.
    connect(socket, &QWebSocket::disconnected, this, [this] {
        m_sockets.removeIf([](const Peer& peer) { return peer.socket.isNull() || !peer.socket->isValid(); });
    });
    // pushTickets() stays silent until the list changes, so a new kitchen screen gets its first
    // copy here. m_lastTickets is left alone, so the next poll may send the same list again.
    if (device->role == DeviceStore::kKitchen) {
        const QJsonObject message{
            {QStringLiteral("type"), QStringLiteral("tickets")},
            {QStringLiteral("tickets"), KitchenBoard::toJson(m_api->kitchen().openTickets())}};
        send(socket, QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
}

void LanService::send(QWebSocket* socket, const QByteArray& message) const
{
    if (socket && socket->isValid())
        socket->sendTextMessage(QString::fromUtf8(message));
}

void LanService::pushTickets()
{
    const bool anyKitchen = std::any_of(m_sockets.cbegin(), m_sockets.cend(), [](const Peer& peer) {
        return peer.socket && peer.role == DeviceStore::kKitchen;
    });
    bool anyWaiter = false;
    for (const Peer& peer : std::as_const(m_sockets))
        anyWaiter = anyWaiter || (peer.socket && peer.role == DeviceStore::kWaiter);
    if (!anyKitchen && !anyWaiter)
        return;
    QByteArray tickets;
    try {
        const QJsonObject message{
            {QStringLiteral("type"), QStringLiteral("tickets")},
            {QStringLiteral("tickets"), KitchenBoard::toJson(m_api->kitchen().openTickets())}};
        tickets = QJsonDocument(message).toJson(QJsonDocument::Compact);
    } catch (const Error&) {
        return; // the database is busy; the next round tries again
    }
    if (tickets == m_lastTickets)
        return;
    m_lastTickets = tickets;
    for (const Peer& peer : std::as_const(m_sockets)) {
        // Waiters get only a notice that something changed, without the tickets.
        if (peer.role == DeviceStore::kKitchen)
            send(peer.socket, tickets);
        else
            send(peer.socket, QByteArrayLiteral("{\"type\":\"floor\"}"));
    }
}

} // namespace zolvo
