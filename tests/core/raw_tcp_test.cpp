// Raw TCP delivery and the reachability test against peers on 127.0.0.1: a fake printer that reads,
// a closed port, a listener whose backlog is full (connect never completes) and a listener that
// never reads.

#include "print_test_helpers.h"
#include "printing/transports/raw_tcp_service.h"
#include "printing/transports/tcp_printer_channel.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zolvo;
using namespace zolvo::testing;
using namespace std::chrono_literals;

namespace {

// A raw listening socket on 127.0.0.1 that this process never accepts from.
class SilentListener
{
public:
    // Port 0, left by the zeroed address, lets the kernel choose a free port, which getsockname
    // then reads back. The receive buffer is set before listen so that connections inherit it; 0
    // keeps the system's default.
    SilentListener(int backlog, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, backlog);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        for (int fd : m_fillers)
            ::close(fd);
        ::close(m_fd);
    }
    // The object owns its descriptors, and a copy would close them a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    quint16 port() const { return m_port; }

    // Fills the accept queue so the kernel drops further connection attempts: they never complete.
    void fillBacklog()
    {
        // With a backlog of 0 Linux queues a single connection, so three attempts are more than
        // the queue takes.
        for (int i = 0; i < 3; ++i) {
            // Made non-blocking on the next line, because a connect that waits would hang the test
            // itself once the queue is full.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(m_port);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // Kept open until the destructor runs: the attempts have to go on occupying the queue.
            m_fillers << fd;
        }
        // The connects return before their handshakes are done, so the kernel gets time to fill
        // the queue.
        QTest::qWait(200);
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QList<int> m_fillers;
};

// Listens briefly to learn a port that was free, then closes it again, so a connection to it is
// refused.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// Tasks are run through settle, which hands back an error as a type and a message and can store
// the task's result in a variable.
class RawTcpTest : public QObject
{
    Q_OBJECT

private slots:
    void deliversTheStreamByteForByte()
    {
        FakeNetworkPrinter printer;
        // The fixed seed makes the content repeatable. The size is a multiple of 4, so filling it
        // in 32-bit steps covers the whole buffer.
        QByteArray bytes(3 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);

        const Settled result = settle(TcpPrinterChannel::tcpConnectAndSend(
            QStringLiteral("127.0.0.1"), printer.port(), bytes, {.connect = 5s}));
        QVERIFY2(!result.failed(), qPrintable(result.message));
        // The printer's record is complete only once the sender has closed the connection, so the
        // wait comes before the comparisons.
        QVERIFY(printer.waitForClosed());
        QCOMPARE(printer.received().size(), 1);
        QCOMPARE(printer.received().first().size(), bytes.size());
        QVERIFY(printer.received().first() == bytes);
    }

    void reachablePrinterPassesTheTest()
    {
        FakeNetworkPrinter printer;
        // Starts as the opposite of the expected answer, so the check cannot pass unless the task
        // really stored a result.
        bool reachable = false;
        settle(RawTcpService::testConnection(QStringLiteral("127.0.0.1"), printer.port()), &reachable);
        QVERIFY(reachable);
        QVERIFY(printer.waitForClosed());
        // The reachability test opens a connection and closes it without sending a byte, so
        // nothing gets printed.
        QCOMPARE(printer.received().first(), QByteArray());
    }

    void refusingPeerFailsAtOnce()
    {
        const quint16 port = closedPort();
        QElapsedTimer clock;
        clock.start();
        bool reachable = true;
        settle(RawTcpService::testConnection(QStringLiteral("127.0.0.1"), port), &reachable);
        QVERIFY(!reachable);
        // Far below the 3 s connect limit, which shows that the refusal was recognised and not
        // waited out.
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));

        const Settled send = settle(
            TcpPrinterChannel::tcpConnectAndSend(QStringLiteral("127.0.0.1"), port, "x", {.connect = 5s}));
        QCOMPARE(send.type, QStringLiteral("PlatformError"));
        // The message has to name the host and port so that the user can tell which printer
        // failed.
        QVERIFY2(send.message.contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(send.message));
    }

    // The reachability test gives up after its 3 s connect limit; the kitchen job after its own.
    void connectionThatNeverCompletesTimesOut()
    {
        SilentListener listener(0);
        listener.fillBacklog();

        QElapsedTimer clock;
        clock.start();
        bool reachable = true;
        settle(RawTcpService::testConnection(QStringLiteral("127.0.0.1"), listener.port()), &reachable);
        QVERIFY(!reachable);
        // Brackets the 3 s limit: giving up earlier would mean the attempt was refused, and much
        // later that the limit was not applied.
        QVERIFY2(clock.elapsed() >= 2500 && clock.elapsed() < 6000,
                 qPrintable(QString::number(clock.elapsed())));

        // The 500 ms are this call's own limit, independent of the one in testConnection.
        const Settled send = settle(TcpPrinterChannel::tcpConnectAndSend(
            QStringLiteral("127.0.0.1"), listener.port(), "x", {.connect = 500ms}));
        QCOMPARE(send.type, QStringLiteral("PlatformError"));
        QVERIFY2(send.message.contains(QStringLiteral("127.0.0.1:%1").arg(listener.port())) &&
                     send.message.contains(QStringLiteral("timed out")),
                 qPrintable(send.message));
    }

    // A printer that accepts the connection but never reads must not hold the job for ever.
    void printerThatNeverReadsFailsWithinTheBound()
    {
        // Here the queue has room, so the kernel completes the connection although nobody accepts
        // it. The small receive buffer makes the sender stall soon.
        SilentListener listener(4, 4096);
        // More than the socket buffers on both sides take up, so part of the data is bound to stay
        // unsent.
        const QByteArray bytes(32 * 1024 * 1024, '\x55');
        QElapsedTimer clock;
        clock.start();

        // The connection succeeds at once, so only the 1 s send limit counts and the whole call
        // must end within 3 s.
        const Settled send = settle(TcpPrinterChannel::tcpConnectAndSend(
            QStringLiteral("127.0.0.1"), listener.port(), bytes, {.connect = 3s, .send = 1s}));

        QCOMPARE(send.type, QStringLiteral("PlatformError"));
        QVERIFY2(send.message.contains(QStringLiteral("127.0.0.1:%1").arg(listener.port())) &&
                     send.message.contains(QStringLiteral("within 1 s")),
                 qPrintable(send.message));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(RawTcpTest)
#include "raw_tcp_test.moc"
