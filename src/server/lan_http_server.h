#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QHttpServer;
class QWebSocket;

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

/// The one place that speaks Qt HttpServer and Qt WebSockets of Qt 6.4 (their API changes in later
/// versions): listens on the program's event loop, hands every request on the registered paths to
/// one asynchronous handler and every opened WebSocket to the owner. Answers may come later
/// (after a send is stored and printed); a client gone meanwhile gets nothing.
class LanHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QCoro::Task<LanReply>(LanRequest)>;
    /// Largest request body taken; a longer one is answered 413 without reaching the handler.
    static constexpr qsizetype kMaxBodyBytes = qsizetype{64} * 1024;

    LanHttpServer(Handler handler, const QStringList& paths, const QString& socketPath,
                  QObject* parent = nullptr);
    ~LanHttpServer() override;

    /// Listens on `address`:`port` (0: any free port); the port taken, or 0 when it failed.
    quint16 listen(const QHostAddress& address, quint16 port);

Q_SIGNALS:
    /// A WebSocket finished its handshake. The receiver owns `socket` from now on; `handshake`
    /// carries the handshake's Host, Origin and Cookie headers.
    void socketOpened(QWebSocket* socket, const zolvo::LanRequest& handshake);

private:
    void takePendingSockets();

    Handler m_handler;
    std::unique_ptr<QHttpServer> m_server;
};

} // namespace zolvo
