#include "lan_http_server.h"

#include "utils/error_hooks.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>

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

const char* methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

LanRequest toLanRequest(const QHttpServerRequest& request)
{
    LanRequest out;
    out.method = methodName(request.method());
    out.path = request.url().path();
    for (const auto& [name, value] : request.headers())
        out.headers.insert(name.toLower(), value);
    out.body = request.body();
    return out;
}

// Writes the answer unless the client went away meanwhile (the socket is gone or closed).
void answer(QHttpServerResponder& responder, const QPointer<QTcpSocket>& socket, const LanReply& reply)
{
    if (!socket || !socket->isOpen())
        return;
    // Headers one by one: the responder's header list is an initializer list in Qt 6.4.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
    responder.writeHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    responder.writeHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body);
}

QCoro::Task<> respondLater(QCoro::Task<LanReply> work, QHttpServerResponder responder,
                           QPointer<QTcpSocket> socket)
{
    LanReply reply;
    try {
        reply = co_await std::move(work);
    } catch (...) {
        ErrorHooks::reportUncaught(std::current_exception(), QStringLiteral("lan request"));
        reply.status = 500;
        reply.body = QByteArrayLiteral("{\"error\":\"server error\"}");
    }
    answer(responder, socket, reply);
}

} // namespace

LanHttpServer::LanHttpServer(Handler handler, const QStringList& paths, const QString& socketPath,
                             QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(std::make_unique<QHttpServer>())
{
    for (const QString& path : paths) {
        m_server->route(path, [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            QPointer<QTcpSocket> socket = responder.socket();
            if (request.body().size() > kMaxBodyBytes) {
                LanReply tooLarge;
                tooLarge.status = 413;
                tooLarge.body = QByteArrayLiteral("{\"error\":\"too large\"}");
                answer(responder, socket, tooLarge);
                return;
            }
            QCoro::Task<LanReply> work = m_handler(toLanRequest(request));
            respondLater(std::move(work), std::move(responder), socket);
        });
    }
    // Qt 6.4 upgrades a connection to a WebSocket only when a route takes its path; the route
    // itself never answers.
    m_server->route(socketPath, [](const QHttpServerRequest&, QHttpServerResponder&&) {});
    connect(m_server.get(), &QHttpServer::newWebSocketConnection, this, &LanHttpServer::takePendingSockets);
}

LanHttpServer::~LanHttpServer() = default;

quint16 LanHttpServer::listen(const QHostAddress& address, quint16 port)
{
    return m_server->listen(address, port);
}

void LanHttpServer::takePendingSockets()
{
    while (m_server->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_server->nextPendingWebSocketConnection();
        if (!socket)
            continue;
        LanRequest handshake;
        handshake.method = "GET";
        handshake.path = socket->requestUrl().path();
        const QNetworkRequest request = socket->request();
        for (const QByteArray& name : request.rawHeaderList())
            handshake.headers.insert(name.toLower(), request.rawHeader(name));
        // Qt 6.4 cannot refuse before the handshake; the owner checks and closes with 1008.
        handshake.headers.insert("origin", socket->origin().toUtf8());
        emit socketOpened(socket.release(), handshake);
    }
}

} // namespace zolvo
