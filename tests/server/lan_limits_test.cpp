// What one client may take from the counter through the LAN page, against the real server on
// 127.0.0.1: bodies refused on what they announce (the bytes a client pushes and the memory the
// process holds are measured), heads too long, too many connections or requests from one device or
// address, and clients that trickle their bytes. Another client keeps being served meanwhile.
// Clients bind 127.0.0.2 to be a second address: loopback only.

#include "lan_harness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <memory>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

const QHostAddress kOtherAddress(QStringLiteral("127.0.0.2"));

// One line of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1 off Linux.
qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak (VmHWM) again from the current size, where the kernel allows it.
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The longest time the event loop went without running a 1 ms timer while it lives.
class StallMeter
{
public:
    StallMeter()
    {
        m_clock.start();
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// A client speaking raw bytes from the test's own event loop.
class RawClient
{
public:
    explicit RawClient(quint16 port, const QHostAddress& from = QHostAddress::LocalHost)
    {
        m_socket.bind(from, 0);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }

    QTcpSocket& socket() { return m_socket; }
    void send(const QByteArray& bytes) { m_socket.write(bytes); }

    /// Waits for one whole answer (head and Content-Length body; only the head for a HEAD
    /// request); its status, or 0.
    int answer(bool headOnly = false, int waitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < waitMs) {
            m_received += m_socket.readAll();
            const qsizetype end = m_received.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = m_received.left(end);
                qsizetype length = 0;
                for (const QByteArray& line : head.split('\n'))
                    if (line.toLower().startsWith("content-length:") && !headOnly)
                        length = line.mid(15).trimmed().toLongLong();
                if (m_received.size() >= end + 4 + length) {
                    m_lastHead = head;
                    m_received.remove(0, end + 4 + length);
                    return head.mid(9, 3).toInt();
                }
            }
            if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0)
                return 0;
            QTest::qWait(2);
        }
        return 0;
    }
    QByteArray lastHead() const { return m_lastHead; }

    /// True once the server closed the line (within `waitMs`).
    bool closedByServer(int waitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < waitMs) {
            m_received += m_socket.readAll();
            if (m_socket.state() == QAbstractSocket::UnconnectedState)
                return true;
            QTest::qWait(5);
        }
        return false;
    }
    QByteArray received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
    QByteArray m_lastHead;
};

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the words of a request line, in its order
QByteArray request(quint16 port, const QByteArray& method, const QByteArray& path,
                   const QByteArray& cookie = {})
{
    const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
    QByteArray out = method + ' ' + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!cookie.isEmpty())
        out += "Cookie: " + cookie + "\r\n";
    return out + "\r\n";
}

// A client on its own thread that pushes a huge body as fast as the server takes it, without ever
// holding more than a quarter of a megabyte of it, and stops at the server's answer.
struct FloodResult
{
    int status = 0;
    qint64 pushedBytes = 0; // what left the client: all the server could ever have read
    qint64 elapsedMs = 0;
};

FloodResult flood(quint16 port, bool chunked, qint64 totalBytes)
{
    FloodResult result;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return;
        const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
        QByteArray head = "POST /api/orders HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
                          "\r\nContent-Type: application/json\r\n";
        head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n\r\n")
                        : "Content-Length: " + QByteArray::number(totalBytes) + "\r\n\r\n";
        socket.write(head);
        const QByteArray piece(qsizetype{16} * 1024, 'x');
        const QByteArray chunk = chunked ? "4000\r\n" + piece + "\r\n" : piece;
        QByteArray answer;
        qint64 queued = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60'000 && !answer.contains("\r\n\r\n")) {
            while (queued < totalBytes && socket.bytesToWrite() < qint64{256} * 1024 &&
                   socket.state() == QAbstractSocket::ConnectedState) {
                socket.write(chunk);
                queued += chunk.size();
            }
            socket.waitForReadyRead(20);
            answer += socket.readAll();
            if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
                break;
        }
        result.elapsedMs = clock.elapsed();
        result.pushedBytes = queued - socket.bytesToWrite();
        result.status = answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
    }));
    thread->start();
    // The server runs on this thread's event loop meanwhile.
    while (!thread->isFinished())
        QTest::qWait(5);
    thread->wait();
    return result;
}

} // namespace

class LanLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Vientiane");
        QStandardPaths::setTestModeEnabled(true);
    }

    void hugeBodyIsRefusedUnread_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<qint64>("bytes");
        QTest::addRow("announced 1 GB") << false << (qint64{1} << 30);
        QTest::addRow("chunked, growing to 1 GB") << true << (qint64{1} << 30);
    }
    void hugeBodyIsRefusedUnread()
    {
        QFETCH(bool, chunked);
        QFETCH(qint64, bytes);
        LanHarness lan;
        QTest::qWait(50);
        const qint64 rssBefore = statusKb("VmRSS");
        resetPeakMemory();
        FloodResult result;
        qint64 stallMs = 0;
        {
            StallMeter meter;
            result = flood(lan.port(), chunked, bytes);
            stallMs = meter.longestMs();
        }
        const qint64 rssAfter = statusKb("VmRSS");
        const qint64 peak = statusKb("VmHWM");
        // Figures for people, never a verdict: the machine may be busy.
        qInfo("1 GB body%s: %d after %lld ms; client pushed %lld KB; RSS %lld -> %lld kB, peak %lld kB; "
              "longest event-loop stall %lld ms",
              chunked ? " (chunked)" : "", result.status, result.elapsedMs, result.pushedBytes / 1024,
              rssBefore, rssAfter, peak, stallMs);
        QCOMPARE(result.status, 413);
        // What the kernel's buffers take on the way, not the body: the server read none of it.
        QVERIFY2(result.pushedBytes < qint64{64} * 1024 * 1024,
                 qPrintable(QString::number(result.pushedBytes)));
        if (rssBefore > 0)
            QVERIFY2(rssAfter - rssBefore < qint64{32} * 1024,
                     qPrintable(QString::number(rssAfter - rssBefore)));
        // The page still answers.
        QCOMPARE(lan.call("GET", QStringLiteral("/app.css")).status, 200);
    }

    void refusedHeads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const QByteArray big(qsizetype{20} * 1024, 'a');
        QTest::addRow("one long header") << "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + big + "\r\n\r\n" << 431;
        QByteArray many = "GET / HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; i < 2000; ++i)
            many += "X-" + QByteArray::number(i) + ": y\r\n";
        QTest::addRow("many headers") << many + "\r\n" << 431;
        QTest::addRow("a head that never ends") << "GET /" + big << 431;
        QTest::addRow("long path") << "GET /" + big + " HTTP/1.1\r\n\r\n" << 431;
        QTest::addRow("announced length too large")
            << QByteArray("POST /api/pair HTTP/1.1\r\nHost: x\r\n"
                          "Content-Length: 99999999999999999999\r\n\r\n")
            << 413;
        QTest::addRow("both lengths")
            << QByteArray("POST /api/pair HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n")
            << 400;
        QTest::addRow("two different lengths")
            << QByteArray(
                   "POST /api/pair HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\n")
            << 400;
        QTest::addRow("unknown coding")
            << QByteArray("POST /api/pair HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n") << 501;
        QTest::addRow("folded header") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n y\r\n\r\n") << 400;
        QTest::addRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400;
        QTest::addRow("HTTP/2") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
        QTest::addRow("unknown path") << QByteArray("GET /secret HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        QTest::addRow("socket path without upgrade")
            << QByteArray("GET /ws HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
    }
    void refusedHeads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        LanHarness lan;
        RawClient client(lan.port());
        client.send(bytes);
        QCOMPARE(client.answer(), status);
        QVERIFY(client.lastHead().contains("Connection: close"));
        QVERIFY(client.closedByServer());
    }

    // Framings a browser or a tool may use still reach the routes whole.
    void wholeRequestsOnOneLine()
    {
        LanHarness lan;
        const QByteArray host = "127.0.0.1:" + QByteArray::number(lan.port());
        const QByteArray json = R"({"code":"not-a-code"})";
        RawClient client(lan.port());
        // A chunked body in three pieces with an extension and a trailer: the route reads the
        // JSON (a broken body would be 415) and refuses the code.
        client.send("POST /api/pair HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
                    "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + "5;x=y\r\n" +
                    json.left(5) + "\r\n" + QByteArray::number(json.size() - 5, 16) + "\r\n" + json.mid(5) +
                    "\r\n0\r\nX-Trailer: 1\r\n\r\n");
        QCOMPARE(client.answer(), 403);
        // The same line again, with a Content-Length body and then two requests sent at once.
        client.send("POST /api/pair HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
                    "\r\nContent-Type: application/json\r\nContent-Length: " +
                    QByteArray::number(json.size()) + "\r\n\r\n" + json);
        QCOMPARE(client.answer(), 403);
        client.send(request(lan.port(), "GET", "/app.css") + request(lan.port(), "HEAD", "/app.js"));
        QCOMPARE(client.answer(), 200);
        QVERIFY(client.lastHead().contains("X-Content-Type-Options: nosniff"));
        QVERIFY(client.lastHead().contains("Cache-Control: no-store"));
        QCOMPARE(client.answer(true), 200);
        QVERIFY(client.lastHead().contains("Content-Length: "));
        QTest::qWait(50);
        QVERIFY(client.socket().readAll().isEmpty()); // HEAD: nothing after the head
        QCOMPARE(client.socket().state(), QAbstractSocket::ConnectedState);
    }

    void tooManyConnectionsFromOneAddress()
    {
        LanHarness lan;
        LanLimits limits = lan.lan().limits();
        limits.maxConnectionsPerAddress = 3;
        lan.lan().setLimits(limits);
        std::vector<std::unique_ptr<RawClient>> open;
        for (int i = 0; i < 3; ++i) {
            open.push_back(std::make_unique<RawClient>(lan.port()));
            open.back()->send(request(lan.port(), "GET", "/app.css"));
            QCOMPARE(open.back()->answer(), 200); // kept open afterwards
        }
        RawClient oneTooMany(lan.port());
        oneTooMany.send(request(lan.port(), "GET", "/app.css"));
        QCOMPARE(oneTooMany.answer(), 429);
        QVERIFY(oneTooMany.closedByServer());

        RawClient other(lan.port(), kOtherAddress);
        other.send(request(lan.port(), "GET", "/app.css"));
        QCOMPARE(other.answer(), 200);

        // A closed line frees its place.
        open.front()->socket().disconnectFromHost();
        open.erase(open.begin());
        QTest::qWait(100);
        RawClient again(lan.port());
        again.send(request(lan.port(), "GET", "/app.css"));
        QCOMPARE(again.answer(), 200);
    }

    // A WebSocket holds its place while it is open and gives it back when it ends, accepted or
    // refused: a kitchen screen that reconnects all day never runs out of places.
    void socketsGiveTheirPlaceBack()
    {
        LanHarness lan;
        const QByteArray kitchen = lan.pair(QStringLiteral("ຈໍຄົວ"), DeviceStore::kKitchen);
        QTRY_VERIFY(lan.lan().openConnections() > 0); // the harness's own keep-alive line
        const int before = lan.lan().openConnections();
        for (const QByteArray& cookie : {kitchen, QByteArray("zolvo_device=unknown")}) {
            const bool paired = cookie == kitchen;
            QWebSocket socket;
            QSignalSpy opened(&socket, &QWebSocket::connected);
            QSignalSpy closed(&socket, &QWebSocket::disconnected);
            QNetworkRequest handshake(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(lan.port())));
            handshake.setRawHeader("Cookie", cookie);
            handshake.setRawHeader("Origin", lan.origin());
            socket.open(handshake);
            QVERIFY(opened.wait(5000));
            if (paired) {
                QCOMPARE(lan.lan().openConnections(), before + 1);
                socket.close();
            }
            // The unknown device is closed by the server right after its handshake.
            QVERIFY(closed.count() > 0 || closed.wait(5000));
            QTRY_COMPARE(lan.lan().openConnections(), before);
        }
    }

    void requestFlood_data()
    {
        QTest::addColumn<bool>("byDevice");
        QTest::addRow("from one device") << true;
        QTest::addRow("from one address") << false;
    }
    void requestFlood()
    {
        QFETCH(bool, byDevice);
        LanHarness lan;
        const QByteArray flooder = lan.pair(QStringLiteral("ໂທລະສັບ 1"), DeviceStore::kWaiter);
        const QByteArray other = lan.pair(QStringLiteral("ໂທລະສັບ 2"), DeviceStore::kWaiter);
        LanLimits limits = lan.lan().limits();
        limits.devicePerSecond = limits.addressPerSecond = 0.01;
        limits.deviceBurst = byDevice ? 5 : 1000;
        limits.addressBurst = byDevice ? 1000 : 5;
        lan.lan().setLimits(limits);

        RawClient client(lan.port());
        for (int i = 0; i < 5; ++i) {
            client.send(request(lan.port(), "GET", "/api/me", flooder));
            QCOMPARE(client.answer(), 200);
        }
        client.send(request(lan.port(), "GET", "/api/me", flooder));
        QCOMPARE(client.answer(), 429);
        QVERIFY(client.lastHead().contains("Retry-After: 1"));

        // Another phone on the same network (by device: even from the same address) still works.
        RawClient second(lan.port(), byDevice ? QHostAddress(QHostAddress::LocalHost) : kOtherAddress);
        second.send(request(lan.port(), "GET", "/api/me", other));
        QCOMPARE(second.answer(), 200);
    }

    void slowClientsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("trickle");
        QTest::addColumn<int>("status");
        QTest::addRow("connects and says nothing") << QByteArray() << QByteArray() << 0;
        QTest::addRow("head a byte at a time") << QByteArray("GET / HTTP/1.1\r\n") << QByteArray("X") << 408;
        QTest::addRow("body a byte at a time")
            << QByteArray("POST /api/pair HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{")
            << QByteArray(" ") << 408;
    }
    void slowClientsAreDropped()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, trickle);
        QFETCH(int, status);
        LanHarness lan;
        LanLimits limits = lan.lan().limits();
        limits.idleTimeoutMs = limits.headerTimeoutMs = limits.bodyTimeoutMs = 300;
        limits.lingerMs = 100;
        lan.lan().setLimits(limits);
        RawClient slow(lan.port());
        slow.send(start);
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, &slow.socket(), [&] {
            if (!trickle.isEmpty() && slow.socket().state() == QAbstractSocket::ConnectedState)
                slow.send(trickle);
        });
        drip.start(50);
        // Each byte comes well within any per-byte wait; the whole head or body never does.
        QVERIFY(slow.closedByServer(10000));
        QCOMPARE(slow.received().startsWith("HTTP/1.1 408"), status == 408);
        QVERIFY(status == 408 || slow.received().isEmpty());
        drip.stop();

        RawClient quick(lan.port());
        quick.send(request(lan.port(), "GET", "/app.css"));
        QCOMPARE(quick.answer(), 200);
    }
};

QTEST_GUILESS_MAIN(LanLimitsTest)
#include "lan_limits_test.moc"
