#include "lan_http_server.h"

#include "http_connection.h"
#include "request_throttle.h"
#include "utils/error_hooks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace zolvo {

QByteArray LanRequest::cookie(const QByteArray& name) const
{
    for (const QByteArray& part : header("cookie").split(';')) {
        const QByteArray item = part.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq > 0 && item.left(eq) == name)
            return item.mid(eq + 1);
    }
    return {};
}

namespace {

const QString kTooMany = QStringLiteral("ມີຄຳຂໍຫຼາຍເກີນໄປ ກະລຸນາລໍຖ້າບຶດໜຶ່ງແລ້ວລອງໃໝ່");
const QString kBusy = QStringLiteral("ເຄື່ອງໜ້າຮ້ານມີການເຊື່ອມຕໍ່ຫຼາຍເກີນໄປ ກະລຸນາລອງໃໝ່");
const QString kNotFound = QStringLiteral("ບໍ່ພົບໜ້ານີ້");
const QString kNotSocket = QStringLiteral("ທີ່ຢູ່ນີ້ຮັບແຕ່ WebSocket");

QCoro::Task<> respondLater(QCoro::Task<LanReply> work, QPointer<HttpConnection> connection)
{
    LanReply reply;
    try {
        reply = co_await std::move(work);
    } catch (...) {
        ErrorHooks::reportUncaught(std::current_exception(), QStringLiteral("lan request"));
        reply.status = 500;
        reply.body = QByteArrayLiteral("{\"error\":\"server error\"}");
    }
    // The client may have gone meanwhile: then nobody is left to answer.
    if (connection)
        connection->respond(reply);
}

// A connection refused before a word of its request is read: the answer, then the line closed.
void refuseConnection(QTcpSocket* socket, int status, const QString& message)
{
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 " + QByteArray::number(status) +
                  (status == 429 ? " Too Many Requests" : " Service Unavailable") +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nRetry-After: 1\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Whether or not the client reads it, the socket is gone within a second.
    QTimer::singleShot(1000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
}

// "::ffff:127.0.0.1" and "127.0.0.1" are the same client.
QString addressKey(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : address.toString();
}

} // namespace

LanHttpServer::LanHttpServer(Handler handler, const QStringList& paths, const QString& socketPath,
                             QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_paths(paths), m_socketPath(socketPath),
      m_tcp(std::make_unique<QTcpServer>()),
      m_webSockets(
          std::make_unique<QWebSocketServer>(QStringLiteral("Zolvo Lite"), QWebSocketServer::NonSecureMode))
{
    m_clock.start();
    setLimits(m_limits);
    connect(m_tcp.get(), &QTcpServer::newConnection, this, &LanHttpServer::takeConnections);
    connect(m_webSockets.get(), &QWebSocketServer::newConnection, this, &LanHttpServer::takePendingSockets);
}

LanHttpServer::~LanHttpServer()
{
    // Every socket goes while the counts its end updates still exist.
    const QList<HttpConnection*> connections = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(connections);
    m_webSockets.reset();
    m_tcp.reset();
}

quint16 LanHttpServer::listen(const QHostAddress& address, quint16 port)
{
    if (!m_tcp->listen(address, port))
        return 0;
    return m_tcp->serverPort();
}

void LanHttpServer::setLimits(const LanLimits& limits)
{
    m_limits = limits;
    m_perDevice = std::make_unique<RequestThrottle>(limits.devicePerSecond, limits.deviceBurst);
    m_perAddress = std::make_unique<RequestThrottle>(limits.addressPerSecond, limits.addressBurst);
    m_webSockets->setHandshakeTimeout(limits.headerTimeoutMs);
}

void LanHttpServer::takeConnections()
{
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        const QString address = addressKey(socket->peerAddress());
        if (m_open >= m_limits.maxConnections) {
            refuseConnection(socket, 503, kBusy);
            continue;
        }
        if (m_openPerAddress.value(address) >= m_limits.maxConnectionsPerAddress) {
            refuseConnection(socket, 429, kTooMany);
            continue;
        }
        ++m_open;
        ++m_openPerAddress[address];
        // Counted until the socket itself goes, whether it stayed HTTP or became a WebSocket. A
        // child object tells: a WebSocket cuts every connection of its socket's own signals.
        auto* ticket = new QObject(socket);
        connect(ticket, &QObject::destroyed, this, [this, address] {
            --m_open;
            auto found = m_openPerAddress.find(address);
            if (found != m_openPerAddress.end() && --*found <= 0)
                m_openPerAddress.erase(found);
        });
        auto* connection = new HttpConnection(socket, m_limits, this);
        connect(connection, &HttpConnection::headReady, this, &LanHttpServer::onHead);
        connect(connection, &HttpConnection::requestReady, this, &LanHttpServer::onRequest);
    }
}

bool LanHttpServer::allowed(const QHostAddress& address, const LanRequest& head)
{
    const qint64 now = m_clock.elapsed();
    if (!m_perAddress->take(addressKey(address).toLatin1(), now))
        return false;
    const QByteArray device =
        m_limits.deviceCookie.isEmpty() ? QByteArray() : head.cookie(m_limits.deviceCookie);
    return device.isEmpty() || m_perDevice->take(device, now);
}

void LanHttpServer::onHead(HttpConnection* connection)
{
    const LanRequest& head = connection->head();
    if (!allowed(connection->peerAddress(), head)) {
        connection->refuse(429, kTooMany, {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("1")}});
        return;
    }
    if (head.path == m_socketPath) {
        if (!connection->wantsUpgrade()) {
            connection->refuse(400, kNotSocket);
            return;
        }
        // The handshake is still unread: the WebSocket server reads and answers it.
        QTcpSocket* released = connection->release();
        released->setParent(m_webSockets.get());
        // Gone once closed, whether its handshake failed or the WebSocket ended: the WebSocket
        // only watches it, and its address counts as connected until then.
        connect(released, &QTcpSocket::disconnected, released, &QObject::deleteLater);
        m_upgrading.removeIf([](const QPointer<QTcpSocket>& waiting) { return waiting.isNull(); });
        m_upgrading << released;
        m_webSockets->handleConnection(released);
        return;
    }
    if (!m_paths.contains(head.path)) {
        connection->refuse(404, kNotFound);
        return;
    }
    connection->readBody();
}

void LanHttpServer::onRequest(HttpConnection* connection, const LanRequest& request)
{
    respondLater(m_handler(request), QPointer<HttpConnection>(connection));
}

void LanHttpServer::takePendingSockets()
{
    while (m_webSockets->hasPendingConnections()) {
        QWebSocket* socket = m_webSockets->nextPendingConnection();
        if (!socket)
            continue;
        // The WebSocket only watches the line it came on: the line goes when the WebSocket goes.
        for (qsizetype i = 0; i < m_upgrading.size(); ++i) {
            QTcpSocket* line = m_upgrading.at(i);
            if (line && line->peerPort() == socket->peerPort() &&
                line->peerAddress() == socket->peerAddress()) {
                line->setParent(socket);
                m_upgrading.removeAt(i);
                break;
            }
        }
        // The page never sends more than a short message; a bigger one closes the socket.
        socket->setMaxAllowedIncomingFrameSize(quint64(m_limits.maxBodyBytes));
        socket->setMaxAllowedIncomingMessageSize(quint64(m_limits.maxBodyBytes));
        LanRequest handshake;
        handshake.method = "GET";
        handshake.path = socket->requestUrl().path();
        const QNetworkRequest request = socket->request();
        for (const QByteArray& name : request.rawHeaderList())
            handshake.headers.insert(name.toLower(), request.rawHeader(name));
        // The owner checks the origin and the device, and closes with 1008 when they are wrong.
        handshake.headers.insert("origin", socket->origin().toUtf8());
        emit socketOpened(socket, handshake);
    }
}

} // namespace zolvo
