#include "printing/transports/tcp_printer_channel.h"

#include "printing/print_errors.h"

#include <QCoroAbstractSocket>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <algorithm>

namespace zolvo {

namespace {

using std::chrono::milliseconds;

// Waits wake at least this often, so a refused or broken connection is noticed soon.
constexpr milliseconds kWaitSlice{50};

QString seconds(milliseconds span)
{
    return QString::number(double(span.count()) / 1000.0, 'g', 3);
}

// Aborting closes the socket at once in both directions and drops whatever Qt still buffers.
class SocketTeardown
{
public:
    explicit SocketTeardown(QTcpSocket& socket) : m_socket(socket) {}
    ~SocketTeardown() { m_socket.abort(); }
    SocketTeardown(const SocketTeardown&) = delete;
    SocketTeardown& operator=(const SocketTeardown&) = delete;

private:
    QTcpSocket& m_socket;
};

} // namespace

QCoro::Task<> TcpPrinterChannel::tcpConnectAndSend(QString host, quint16 port, QByteArray bytes,
                                                   TcpSendLimits limits)
{
    const milliseconds connectLimit = limits.connect;
    const milliseconds sendLimit = limits.send;
    const QString peer = QStringLiteral("%1:%2").arg(host).arg(port);
    QTcpSocket socket;
    SocketTeardown teardown(socket);

    // Waited in slices: a refused connection ends the attempt at once, not at the limit.
    const QDeadlineTimer connectDeadline(connectLimit);
    socket.connectToHost(host, port);
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            throw PlatformError(
                QStringLiteral("Connection to %1 failed: %2").arg(peer, socket.errorString()));
        const milliseconds left{connectDeadline.remainingTime()};
        if (left.count() <= 0)
            throw PlatformError(
                QStringLiteral("Connection to %1 timed out after %2 s").arg(peer, seconds(connectLimit)));
        co_await qCoro(socket).waitForConnected(std::min(left, kWaitSlice));
    }

    if (bytes.isEmpty())
        co_return;

    const QDeadlineTimer deadline(sendLimit);
    if (socket.write(bytes) != bytes.size())
        throw PlatformError(QStringLiteral("Sending to %1 failed: %2").arg(peer, socket.errorString()));
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            throw PlatformError(QStringLiteral("Sending to %1 failed: %2").arg(peer, socket.errorString()));
        const milliseconds left{deadline.remainingTime()};
        if (left.count() <= 0)
            throw PlatformError(
                QStringLiteral("Sending to %1 did not finish within %2 s; the printer is not taking data")
                    .arg(peer, seconds(sendLimit)));
        co_await qCoro(socket).waitForBytesWritten(std::min(left, kWaitSlice));
    }
    // A connection that broke while bytes were still queued empties Qt's buffer too; only a peer
    // that hung up after taking everything counts as delivered.
    if (socket.state() != QAbstractSocket::ConnectedState &&
        socket.error() != QAbstractSocket::UnknownSocketError &&
        socket.error() != QAbstractSocket::RemoteHostClosedError)
        throw PlatformError(QStringLiteral("Sending to %1 failed: %2").arg(peer, socket.errorString()));
}

} // namespace zolvo
