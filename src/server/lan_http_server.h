#pragma once

#include "lan_limits.h"

#include <QByteArray>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace zolvo {

/// One request as the routes see it: method, path, lower-case header names, body.
struct LanRequest
{
    QByteArray method; // "GET", "POST", …
    QString path;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray& lowerName) const { return headers.value(lowerName); }
    /// The value of one cookie of the Cookie header, or empty.
    QByteArray cookie(const QByteArray& name) const;
};

/// One answer: status, content type, body and extra headers (Set-Cookie, …).
struct LanReply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

class HttpConnection;
class RequestThrottle;

/// The one place that speaks HTTP and Qt WebSockets: listens on the program's event loop, hands
/// every request on the registered paths to one asynchronous handler and every opened WebSocket to
/// the owner. Answers may come later (after a send is stored and printed); a client gone meanwhile
/// gets nothing. Every request is weighed against the limits before its bytes are read: the
/// counter's window shares this event loop, so no client may make it wait or fill its memory.
class LanHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QCoro::Task<LanReply>(LanRequest)>;
    /// Largest request body taken; a longer one is answered 413 without being read.
    static constexpr qsizetype kMaxBodyBytes = LanLimits::kMaxBodyBytes;

    LanHttpServer(Handler handler, const QStringList& paths, const QString& socketPath,
                  QObject* parent = nullptr);
    ~LanHttpServer() override;

    /// Listens on `address`:`port` (0: any free port); the port taken, or 0 when it failed.
    quint16 listen(const QHostAddress& address, quint16 port);
    /// The limits for connections opened from now on (and the request counts from now on).
    void setLimits(const LanLimits& limits);
    const LanLimits& limits() const { return m_limits; }
    /// Open connections, HTTP and WebSocket.
    int openConnections() const { return m_open; }

Q_SIGNALS:
    /// A WebSocket finished its handshake. The receiver owns `socket` from now on; `handshake`
    /// carries the handshake's Host, Origin and Cookie headers.
    void socketOpened(QWebSocket* socket, const zolvo::LanRequest& handshake);

private:
    void takeConnections();
    void onHead(HttpConnection* connection);
    void onRequest(HttpConnection* connection, const LanRequest& request);
    bool allowed(const QHostAddress& address, const LanRequest& head);
    void takePendingSockets();

    Handler m_handler;
    QStringList m_paths;
    QString m_socketPath;
    LanLimits m_limits;
    std::unique_ptr<QTcpServer> m_tcp;
    std::unique_ptr<QWebSocketServer> m_webSockets;
    std::unique_ptr<RequestThrottle> m_perDevice;
    std::unique_ptr<RequestThrottle> m_perAddress;
    QElapsedTimer m_clock;
    QHash<QString, int> m_openPerAddress;
    QList<QPointer<QTcpSocket>> m_upgrading; // handed to the WebSocket server, handshake not done
    int m_open = 0;
};

} // namespace zolvo
