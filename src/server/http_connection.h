#pragma once

#include "chunked_body.h"
#include "lan_http_server.h"
#include "lan_limits.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

namespace zolvo {

/// One client's connection to the LAN page, speaking just enough HTTP/1.1: one request at a time,
/// its head looked at before anything is taken off the line, its body read only once it is known to
/// fit, all within the time the limits give. A client that breaks a bound gets its answer and the
/// line is closed without reading what it still sends.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    HttpConnection(QTcpSocket* socket, const LanLimits& limits, QObject* parent = nullptr);
    ~HttpConnection() override;

    /// The head of the request now waiting (method, path, headers; no body yet).
    const LanRequest& head() const { return m_request; }
    QHostAddress peerAddress() const { return m_peer; }
    /// True when the waiting request asks to become a WebSocket; its bytes are still unread.
    bool wantsUpgrade() const { return m_upgrade; }

    /// Goes on with the waiting request: reads its body, then emits requestReady().
    void readBody();
    /// Answers the request that requestReady() gave; the next one may follow on the same line.
    void respond(const LanReply& reply);
    /// Answers `status` with a JSON error and closes without reading any further.
    void refuse(int status, const QString& message, const QList<QPair<QByteArray, QByteArray>>& headers = {});
    /// Gives the socket, with the waiting request still unread, to its next owner; this object goes.
    QTcpSocket* release();

Q_SIGNALS:
    /// A request's head arrived and fits; the receiver calls readBody(), refuse() or release().
    void headReady(zolvo::HttpConnection* connection);
    /// A whole request arrived; the receiver answers with respond() (later is fine).
    void requestReady(zolvo::HttpConnection* connection, const zolvo::LanRequest& request);

private:
    enum class State
    {
        Idle,     // waiting for a request
        Head,     // its first bytes came; waiting for the rest of its head
        Deciding, // headReady() was emitted
        Body,
        Handling, // requestReady() was emitted; waiting for respond()
        Closing,  // answered; the line is cut after the client had time to read the answer
        Released,
    };

    void onReadyRead();
    void readHead();
    bool parseHead(const QByteArray& head);
    void readBodyBytes();
    void bodyDone(QByteArray body);
    void write(const LanReply& reply, bool close);
    void startTimer(int ms);
    void onTimeout();
    void startClosing();
    void closeAfterWrite();

    QPointer<QTcpSocket> m_socket;
    QHostAddress m_peer;
    LanLimits m_limits;
    State m_state = State::Idle;
    LanRequest m_request;
    bool m_upgrade = false;
    bool m_keepAlive = true;
    bool m_headOnly = false; // a HEAD request: the answer has no body
    bool m_finSent = false;
    qsizetype m_headBytes = 0;
    qsizetype m_contentLength = 0;
    std::optional<ChunkedBody> m_chunked;
    QByteArray m_body;
    QTimer m_timer;
};

} // namespace zolvo
