/*
 * Runs one client's HTTP connection as a state machine driven by socket signals and a single
 * timer. A request moves from Idle through Head to Deciding, where headReady() lets the owner
 * choose: readBody() to go on, refuse() to turn it away, or release() to take the socket over.
 * After readBody() the body is gathered, requestReady() is emitted and respond() sends the answer,
 * then returns to Idle or closes. Errors go through refuse(), which answers and closes. Bytes are
 * peeked first where their end is unknown, so those of a later request stay on the socket.
 */
#include "http_connection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace zolvo {

namespace {

// The phrase is for human readers; a status not listed here still gets a well-formed status line.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

// The characters HTTP allows in methods and header names. Blanks, colons and control characters
// fail, and so does empty text.
bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
    });
}

// Stricter than a number conversion, which would also accept a sign or surrounding blanks.
bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const QString kTooLarge = QStringLiteral("ຂໍ້ມູນທີ່ສົ່ງມາໃຫຍ່ເກີນໄປ");
const QString kHeadTooLarge = QStringLiteral("ຫົວຂອງຄຳຂໍໃຫຍ່ເກີນໄປ");
const QString kBadRequest = QStringLiteral("ຄຳຂໍບໍ່ຖືກຕ້ອງ");
const QString kTooSlow = QStringLiteral("ຄຳຂໍມາຊ້າເກີນໄປ");

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const LanLimits& limits, QObject* parent)
    : QObject(parent), m_socket(socket), m_peer(socket->peerAddress()), m_limits(limits)
{
    // The socket is now a child and goes when this object does, unless release() detaches it
    // first.
    socket->setParent(this);
    // Qt stops taking bytes off the line once this much waits unread: a head too long for its
    // bound is seen as such, and a body never gathers in memory beyond it.
    socket->setReadBufferSize(m_limits.maxHeaderBytes + 1024);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    // The object ends itself when the line drops, so an owner must not count on its pointer after
    // that.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_state == State::Closing)
            closeAfterWrite();
    });
    startTimer(m_limits.idleTimeoutMs);
    // Bytes that came before the connect above raise no further signal. Going through the event
    // loop also gives the creator time to connect to headReady() and requestReady() first.
    if (socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::onReadyRead);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::onReadyRead()
{
    // A queued call can still arrive after release() has cleared the socket.
    if (!m_socket)
        return;
    switch (m_state) {
    case State::Idle:
        if (m_socket->bytesAvailable() == 0)
            return;
        m_state = State::Head;
        // Started once, at the first byte, and not again as more arrive, so sending the head in
        // small drips wins no extra time.
        startTimer(m_limits.headerTimeoutMs);
        readHead();
        break;
    case State::Head:
        readHead();
        break;
    case State::Body:
        readBodyBytes();
        break;
    default:
        break; // the bytes wait on the line until this request is answered, or for ever
    }
}

// Looks at the waiting bytes without taking them, and starts over from the first byte at each call
// until the blank line that ends the head is there.
void HttpConnection::readHead()
{
    const qsizetype limit = m_limits.maxHeaderBytes;
    const QByteArray peeked = m_socket->peek(std::min<qint64>(m_socket->bytesAvailable(), limit + 4));
    // Empty lines before a request line are allowed and mean nothing.
    qsizetype start = 0;
    while (start < peeked.size() && (peeked[start] == '\r' || peeked[start] == '\n'))
        ++start;
    const qsizetype end = peeked.indexOf("\r\n\r\n", start);
    if (end < 0) {
        // The peek was capped at limit + 4, so a full peek without an end means the head cannot
        // fit. A shorter one just waits for more bytes or the timer.
        if (peeked.size() >= limit + 4)
            refuse(431, kHeadTooLarge);
        return;
    }
    // The bound covers the head with its closing blank line, but not the empty lines before it.
    if (end + 4 - start > limit) {
        refuse(431, kHeadTooLarge);
        return;
    }
    m_socket->skip(start);
    if (!parseHead(peeked.sliced(start, end - start)))
        return;
    // Counted from the request line, since the leading empty lines have been skipped by now.
    // readBody() needs this number if the handshake is to be skipped later.
    m_headBytes = end + 4 - start;
    // A WebSocket's handshake stays on the line for the WebSocket server to read.
    if (!m_upgrade)
        m_socket->skip(m_headBytes);
    m_state = State::Deciding;
    // No deadline runs while the owner decides; readBody() or refuse() starts the next one.
    m_timer.stop();
    emit headReady(this);
}

// Fills m_request and settles how the body is framed: m_chunked set, or m_contentLength, or
// neither for no body. On false the refusal has already been sent, so the caller must just return.
bool HttpConnection::parseHead(const QByteArray& head)
{
    m_request = {};
    m_chunked.reset();
    m_contentLength = 0;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    // Splitting at single blanks makes two blanks in a row yield an empty fourth piece, which is
    // refused. The target must be a path, so an absolute address or "*" is refused too.
    if (first.size() != 3 || first[0].size() > 16 || !isToken(first[0]) || !first[1].startsWith('/')) {
        refuse(400, kBadRequest);
        return false;
    }
    if (first[2] == "HTTP/1.1") {
        // HTTP/1.1 keeps the line open by default and 1.0 does not; a Connection header further
        // down can reverse either.
        m_keepAlive = true;
    } else if (first[2] == "HTTP/1.0") {
        m_keepAlive = false;
    } else {
        refuse(first[2].startsWith("HTTP/") ? 505 : 400, kBadRequest);
        return false;
    }
    const QUrl url(QString::fromLatin1(first[1]));
    if (!url.isValid()) {
        refuse(400, kBadRequest);
        return false;
    }
    m_request.method = first[0];
    // Only the path is kept; a query after "?" is not part of it.
    m_request.path = url.path();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // A line folded onto the one before, or a space before the colon: old forms that let two
        // readers of one request see two different requests.
        const qsizetype colon = line.indexOf(':');
        if (line.startsWith(' ') || line.startsWith('\t') || colon <= 0 || !isToken(line.left(colon))) {
            refuse(400, kBadRequest);
            return false;
        }
        // Names are stored in lower case, so lookups must use lower case as well.
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        auto existing = m_request.headers.find(name);
        if (existing == m_request.headers.end())
            m_request.headers.insert(name, value);
        else if (name == "content-length" && *existing != value) {
            refuse(400, kBadRequest);
            return false;
        } else if (name == "cookie")
            *existing += "; " + value;
        else if (name != "content-length")
            *existing += ", " + value;
    }

    const QByteArray connection = m_request.header("connection").toLower();
    if (connection.contains("close"))
        m_keepAlive = false;
    else if (connection.contains("keep-alive"))
        m_keepAlive = true;
    m_headOnly = m_request.method == "HEAD";
    // Only marks the request; the owner still chooses between release() and an ordinary answer
    // through readBody().
    m_upgrade = m_request.method == "GET" && m_request.header("upgrade").toLower().contains("websocket");

    const bool hasLength = m_request.headers.contains("content-length");
    if (m_request.headers.contains("transfer-encoding")) {
        // Both framings at once is how requests are smuggled past a proxy: never guess which.
        if (hasLength) {
            refuse(400, kBadRequest);
            return false;
        }
        if (m_request.header("transfer-encoding").toLower() != "chunked") {
            refuse(501, kBadRequest);
            return false;
        }
        // The header bound serves again here as the limit for a size line and for the trailer.
        m_chunked.emplace(m_limits.maxBodyBytes, m_limits.maxHeaderBytes);
    } else if (hasLength) {
        const QByteArray length = m_request.header("content-length");
        if (!isDigits(length)) {
            refuse(400, kBadRequest);
            return false;
        }
        // Refused on what it announces: not one byte of it is read.
        bool fits = false;
        // Eighteen digits always fit a 64-bit number. A longer one leaves fits false and is
        // refused as too large, not as malformed.
        const qlonglong announced = length.size() <= 18 ? length.toLongLong(&fits) : 0;
        if (!fits || announced > m_limits.maxBodyBytes) {
            refuse(413, kTooLarge);
            return false;
        }
        m_contentLength = qsizetype(announced);
    }
    return true;
}

// The owner's go-ahead after headReady(); in another state it does nothing. A request without a
// body is complete at once, so requestReady() may be emitted before this returns.
void HttpConnection::readBody()
{
    if (m_state != State::Deciding || !m_socket)
        return;
    if (m_upgrade) {
        // A handshake treated as an ordinary request still has its head on the socket, where it
        // would be read as body bytes.
        m_socket->skip(m_headBytes);
        m_upgrade = false;
    }
    // Such a client holds its body back until told to go on, so without this line both sides would
    // wait until the timer ran out.
    if ((m_chunked || m_contentLength > 0) && m_request.header("expect").toLower() == "100-continue")
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_state = State::Body;
    m_body.clear();
    // One deadline for the whole body, not renewed as bytes arrive.
    startTimer(m_limits.bodyTimeoutMs);
    readBodyBytes();
}

void HttpConnection::readBodyBytes()
{
    if (m_chunked) {
        const QByteArray waiting = m_socket->peek(m_socket->bytesAvailable());
        // feed() returns how many bytes belonged to this body, and only those leave the socket; a
        // following request stays for the next round.
        m_socket->skip(m_chunked->feed(waiting));
        switch (m_chunked->state()) {
        case ChunkedBody::State::TooLarge:
            refuse(413, kTooLarge);
            return;
        case ChunkedBody::State::Malformed:
            refuse(400, kBadRequest);
            return;
        case ChunkedBody::State::Done:
            bodyDone(m_chunked->body());
            return;
        case ChunkedBody::State::Reading:
            return;
        }
        return;
    }
    const qint64 wanted = m_contentLength - m_body.size();
    // Reads no further than the announced length, for the same reason.
    if (wanted > 0)
        m_body.append(m_socket->read(wanted));
    if (m_body.size() == m_contentLength)
        bodyDone(std::exchange(m_body, {}));
}

// Takes the body by value, because the reset below destroys the decoder that a chunked body comes
// from.
void HttpConnection::bodyDone(QByteArray body)
{
    m_chunked.reset();
    m_request.body = std::move(body);
    m_state = State::Handling;
    // The handler may take as long as it needs: no deadline runs until respond() or refuse().
    m_timer.stop();
    emit requestReady(this, m_request);
}

void HttpConnection::respond(const LanReply& reply)
{
    // A client that went while its request was handled gets nothing.
    if (m_state != State::Handling || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    write(reply, !m_keepAlive);
    if (!m_keepAlive) {
        startClosing();
        return;
    }
    // Back to Idle before the queued call below, or onReadyRead() would leave the pipelined bytes
    // waiting.
    m_state = State::Idle;
    m_request = {};
    startTimer(m_limits.idleTimeoutMs);
    // A request sent before this answer (pipelined) raised no new signal of its own.
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::onReadyRead);
}

// Answers with a small JSON error and closes even on a keep-alive line, since unread bytes of the
// refused request could otherwise be taken for the next one. Does nothing once closing or
// released.
void HttpConnection::refuse(int status, const QString& message,
                            const QList<QPair<QByteArray, QByteArray>>& headers)
{
    if (!m_socket || m_state == State::Closing || m_state == State::Released)
        return;
    LanReply reply;
    reply.status = status;
    reply.body =
        QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact);
    reply.headers = headers;
    write(reply, true);
    startClosing();
}

void HttpConnection::startClosing()
{
    m_state = State::Closing;
    // The client's time to read the answer, however slowly it reads.
    startTimer(m_limits.lingerMs);
    // Covers an output buffer that is already empty; otherwise bytesWritten() brings the call back
    // later.
    closeAfterWrite();
}

// Hands the socket to the caller, who must then own it; the result is null if the socket is
// already gone. For a WebSocket request the handshake is still unread on it.
QTcpSocket* HttpConnection::release()
{
    QTcpSocket* socket = m_socket;
    m_state = State::Released;
    m_timer.stop();
    if (socket) {
        // Both steps come before deleteLater(): a signal must not reach this object any more, and
        // a socket still its child would be deleted with it.
        disconnect(socket, nullptr, this, nullptr);
        socket->setParent(nullptr);
    }
    m_socket.clear();
    deleteLater();
    return socket;
}

void HttpConnection::write(const LanReply& reply, bool close)
{
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    // A HEAD answer carries the length the body would have, but not the body; sending it would be
    // read as the start of the next answer.
    if (!m_headOnly)
        out += reply.body;
    m_socket->write(out);
}

// Restarting replaces the running deadline, so one timer serves the phases in turn. A limit of
// zero or less becomes 1 ms.
void HttpConnection::startTimer(int ms)
{
    m_timer.start(std::max(1, ms));
}

void HttpConnection::onTimeout()
{
    switch (m_state) {
    case State::Head:
    case State::Body:
        // Moves the state to Closing and restarts the timer, so a client that does not leave is
        // cut off by the branch below at the next timeout.
        refuse(408, kTooSlow);
        break;
    case State::Idle:
    case State::Closing:
        // Nothing more to say to an idle line; a refused client had its time to read the answer.
        if (m_socket)
            m_socket->abort();
        deleteLater();
        break;
    default:
        break;
    }
}

void HttpConnection::closeAfterWrite()
{
    // Qt may still hold part of the answer in its own buffer, and shutting down the descriptor now
    // would lose it. The flag keeps the shutdown to one time.
    if (!m_socket || m_finSent || m_socket->bytesToWrite() > 0)
        return; // bytesWritten() comes back here
    m_finSent = true;
#ifdef Q_OS_UNIX
    // The answer and then the end of this side's data, so the client reads the answer whole; its
    // own bytes are never read, and the line is cut when its time is up.
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
#endif
}

} // namespace zolvo
