// The two engines behind one interface: the SQL the services write means the same on the file and
// on a shared server, counters at once never share an order number or lose a sale, and a sale
// whose answer was lost is retried without a second order. Runs on the file, and once more on the
// test run's PostgreSQL server (ZOLVO_TEST_ENGINE=postgres).
#include "db/change_feed.h"
#include "db/database.h"
#include "db/database_helper.h"
#include "db/pg_database.h"
#include "db/shop_copy.h"
#include "db/sql_dialect.h"
#include "db/stored_pictures.h"
#include "report_fixture.h"
#include "sales_fixture.h"
#include "services/menu_service.h"
#include "services/order_service.h"
#include "services/server_setting.h"
#include "services/shop_settings_service.h"
#include "temp_preferences.h"
#include "test_env.h"
#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// A line of no menu row of the database (so no menu needs to be there).
QList<CartItem> coffees(int n = 2)
{
    return {cartLine(menuItem(QStringLiteral("coffee"), QStringLiteral("Coffee"), 15000), n)};
}

int listenOnLoopback(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0)
        return -1;
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// A relay between the program and the server on the loopback address that, once armed, passes
// the next COMMIT on to the server and then cuts the connection before the server's answer comes
// back: the sale is stored, and the program is told nothing.
class CommitCutter
{
public:
    CommitCutter(quint16 serverPort) : m_serverPort(serverPort)
    {
        m_listen = listenOnLoopback(&m_port);
        m_thread = std::thread([this] { run(); });
    }
    ~CommitCutter()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    void arm() { m_armed = true; }
    bool cut() const { return m_cut; }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(m_serverPort);
            if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            relay(client, server);
            ::close(client);
            ::close(server);
        }
    }

    void relay(int client, int server)
    {
        static const QByteArray commit("Q\0\0\0\x0b"
                                       "COMMIT\0",
                                       12);
        QByteArray seen;
        char buffer[65536];
        while (!m_stop) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 50) <= 0)
                continue;
            if (fds[0].revents) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0 || ::write(server, buffer, size_t(n)) != n)
                    return;
                seen.append(buffer, n);
                if (m_armed && seen.contains(commit)) {
                    // Give the server time to commit, then drop its answer with the connection.
                    ::usleep(300 * 1000);
                    m_armed = false;
                    m_cut = true;
                    return;
                }
                if (seen.size() > 64)
                    seen = seen.right(16);
            }
            if (fds[1].revents) {
                const ssize_t n = ::read(server, buffer, sizeof buffer);
                if (n <= 0 || ::write(client, buffer, size_t(n)) != n)
                    return;
            }
        }
    }

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cut{false};
    std::thread m_thread;
};

QString withPort(QString address, quint16 port)
{
    // postgresql://user@127.0.0.1:PORT/db?… — only the port changes.
    const qsizetype host = address.indexOf(QStringLiteral("127.0.0.1:"));
    const qsizetype slash = address.indexOf(u'/', host);
    return address.replace(host, slash - host, QStringLiteral("127.0.0.1:%1").arg(port));
}

quint16 portOf(const QString& address)
{
    const qsizetype host = address.indexOf(QStringLiteral("127.0.0.1:")) + 10;
    return quint16(address.mid(host, address.indexOf(u'/', host) - host).toUInt());
}

struct Rush
{
    QStringList numbers;
    double total = 0;
    QStringList errors;
};

// Starts `counters` writer processes at once, each storing `each` sales, and gathers what they
// were told was stored.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): counters, then sales per counter
Rush rushAtOnce(TempDataFolder& folder, int counters, int each)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (onServer())
        env.insert(QStringLiteral("ZOLVO_WRITER_SERVER"), folder.serverAddress());
    QList<QProcess*> writers;
    for (int i = 0; i < counters; ++i) {
        auto* writer = new QProcess;
        writer->setProcessEnvironment(env);
        writer->start(QStringLiteral(ZOLVO_ORDER_WRITER), {QString::number(i + 1), QString::number(each)});
        writers << writer;
    }
    Rush rush;
    for (QProcess* writer : writers) {
        if (!writer->waitForFinished(240000))
            rush.errors << QStringLiteral("a writer did not finish");
        for (const QByteArray& line : writer->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "C" && parts.size() == 4) {
                rush.numbers << QString::fromUtf8(parts[2]);
                rush.total += parts[3].toDouble();
            } else if (parts.value(0) == "E") {
                rush.errors << QString::fromUtf8(line);
            }
        }
        const QByteArray err = writer->readAllStandardError();
        if (writer->exitCode() != 0)
            rush.errors << QString::fromUtf8(err.right(400));
        delete writer;
    }
    return rush;
}

QString writePicture(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ServerEnginesTest : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersAreNumberedOutsideQuotes_data();
    void placeholdersAreNumberedOutsideQuotes();
    void serverSchemaKeepsEveryPrice();
    void valuesComeBackAsTheyWent();
    void innerRollbackKeepsTheOuterWrites();
    void aRepeatedTapStoresOneOrder();
    void countersAtOnceNeverShareANumber_data();
    void countersAtOnceNeverShareANumber();
    void aLostCommitAnswerIsRetriedWithoutASecondOrder();
    void aServerRestartMidSaleLosesAndDoublesNothing();
    void aCounterKilledMidSaleLeavesNoHalfOrder();
    void anUnreachableServerSaysWhichAddressFailed();
    void anotherCountersSaleIsHeardAtOnce();
    void aLostLinkFailsAtOnceUntilTheServerAnswers();
    void aShopMovesToTheServerAndBackWhole();
    void aPictureChosenOnOneCounterShowsOnEvery();
    void serverAddressesAreCheckedAndThePasswordSealed_data();
    void serverAddressesAreCheckedAndThePasswordSealed();
};

void ServerEnginesTest::placeholdersAreNumberedOutsideQuotes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("numbered");
    QTest::addColumn<int>("count");
    QTest::addRow("plain") << "SELECT * FROM t WHERE a = ? AND b > ?"
                           << "SELECT * FROM t WHERE a = $1 AND b > $2" << 2;
    QTest::addRow("quoted text") << "SELECT '?', 'it''s ?', ? FROM t"
                                 << "SELECT '?', 'it''s ?', $1 FROM t" << 1;
    QTest::addRow("quoted name") << "SELECT \"a?\" FROM t WHERE x = ?"
                                 << "SELECT \"a?\" FROM t WHERE x = $1" << 1;
    QTest::addRow("comment") << "SELECT ? -- why?\nFROM t WHERE y = ?"
                             << "SELECT $1 -- why?\nFROM t WHERE y = $2" << 2;
    QTest::addRow("none") << "SELECT 1"
                          << "SELECT 1" << 0;
}

void ServerEnginesTest::placeholdersAreNumberedOutsideQuotes()
{
    QFETCH(QString, sql);
    QFETCH(QString, numbered);
    QFETCH(int, count);
    int found = -1;
    QCOMPARE(sql_dialect::numberedPlaceholders(sql, &found), numbered);
    QCOMPARE(found, count);
}

void ServerEnginesTest::serverSchemaKeepsEveryPrice()
{
    const QString ddl = sql_dialect::serverDdl(
        QStringLiteral("CREATE TABLE x (id INTEGER PRIMARY KEY AUTOINCREMENT, price REAL NOT NULL DEFAULT 0, "
                       "n INTEGER, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"));
    QVERIFY2(ddl.contains(QStringLiteral("id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")),
             qPrintable(ddl));
    QVERIFY2(ddl.contains(QStringLiteral("price DOUBLE PRECISION")), qPrintable(ddl));
    QVERIFY2(ddl.contains(QStringLiteral("n BIGINT")), qPrintable(ddl));
    QVERIFY2(!ddl.contains(QStringLiteral("REAL")), qPrintable(ddl));

    // A price a 4-byte REAL would round (to 123456792) comes back exactly on either engine.
    TempDataFolder folder;
    Database& db = folder.database();
    const qint64 category = db.insert(QStringLiteral("INSERT INTO menu_categories (name) VALUES (?)"),
                                      {QStringLiteral("Drinks")});
    db.execute(QStringLiteral("INSERT INTO menu_items (category_id, name, price) VALUES (?, ?, ?)"),
               {category, QStringLiteral("Big"), 123456789.5});
    QCOMPARE(db.scalar(QStringLiteral("SELECT price FROM menu_items")).toDouble(), 123456789.5);
}

void ServerEnginesTest::valuesComeBackAsTheyWent()
{
    TempDataFolder folder;
    Database& db = folder.database();
    const QString lao = QStringLiteral("ກາເຟລາວ ເຢັນ");
    db.execute(QStringLiteral("INSERT INTO app_meta (key, value) VALUES (?, ?)"), {QStringLiteral("k"), lao});
    const auto row =
        db.queryOne(QStringLiteral("SELECT value, 7 AS n, 2.5 AS r, NULL AS absent, COUNT(*) AS c, "
                                   "COALESCE(SUM(1), 0) AS s FROM app_meta WHERE key = ? GROUP BY value"),
                    {QStringLiteral("k")});
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("value")).toString(), lao);
    QCOMPARE(row->value(QStringLiteral("n")).toLongLong(), 7);
    QCOMPARE(row->value(QStringLiteral("r")).toDouble(), 2.5);
    QVERIFY(row->value(QStringLiteral("absent")).isNull());
    QCOMPARE(row->value(QStringLiteral("c")).toLongLong(), 1);
    QCOMPARE(row->value(QStringLiteral("s")).toLongLong(), 1);
    // An upsert and a NULL-safe comparison, the way the services write them.
    db.execute(QStringLiteral("INSERT INTO app_meta (key, value) VALUES (?, ?) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
               {QStringLiteral("k"), QStringLiteral("second")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT value FROM app_meta WHERE key = ?"), {QStringLiteral("k")})
                 .toString(),
             QStringLiteral("second"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE table_id IS NOT DISTINCT FROM ?"),
                       {QVariant()})
                 .toLongLong(),
             0);
}

void ServerEnginesTest::innerRollbackKeepsTheOuterWrites()
{
    TempDataFolder folder;
    Database& db = folder.database();
    {
        Transaction outer(db);
        addTables(db, 1, QStringLiteral("outer"));
        {
            Transaction inner(db);
            addTables(db, 1, QStringLiteral("inner"));
        } // rolled back
        outer.commit();
    }
    {
        Transaction dropped(db);
        addTables(db, 1, QStringLiteral("dropped"));
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT number FROM tables")).toString(), QStringLiteral("outer0"));
    QVERIFY(!db.inTransaction());
}

void ServerEnginesTest::aRepeatedTapStoresOneOrder()
{
    TempDataFolder folder;
    Database& db = folder.database();
    OrderService orders(db);
    const Order first = orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-1"));
    const Order again = orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-1"));
    const Order other = orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-2"));
    QCOMPARE(again.id, first.id);
    QCOMPARE(again.orderNumber, first.orderNumber);
    QVERIFY(other.id != first.id);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_items")).toLongLong(), 2);
}

void ServerEnginesTest::countersAtOnceNeverShareANumber_data()
{
    QTest::addColumn<int>("counters");
    QTest::addColumn<int>("each");
    QTest::addRow("2 counters") << 2 << 200;
    if (onServer())
        QTest::addRow("8 counters") << 8 << 200;
}

void ServerEnginesTest::countersAtOnceNeverShareANumber()
{
    QFETCH(int, counters);
    QFETCH(int, each);
    TempDataFolder folder;
    Database& db = folder.database(); // the schema is there before the counters start

    QElapsedTimer clock;
    clock.start();
    const Rush rush = rushAtOnce(folder, counters, each);
    qInfo().noquote() << counters << "counters ×" << each << "sales on"
                      << (onServer() ? "the server" : "the file") << "in" << clock.elapsed() << "ms";
    QVERIFY2(rush.errors.isEmpty(), qPrintable(rush.errors.join(u'\n')));
    QCOMPARE(rush.numbers.size(), counters * each);
    QCOMPARE(QSet<QString>(rush.numbers.cbegin(), rush.numbers.cend()).size(), counters * each);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(), counters * each);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT order_number) FROM orders")).toLongLong(),
             counters * each);
    QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(total) FROM orders")).toDouble(), rush.total);
    // Every other sale was paid, each with one payment row of its own.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_payments")).toLongLong(),
             db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'paid'")).toLongLong());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'paid'")).toLongLong(),
             counters * ((each + 1) / 2));
}

void ServerEnginesTest::aLostCommitAnswerIsRetriedWithoutASecondOrder()
{
    if (!onServer())
        QSKIP("a file has no connection to lose");
    TempDataFolder folder;
    folder.database();
    const QString address = folder.serverAddress();
    CommitCutter cutter(portOf(address));
    PgDatabase db(withPort(address, cutter.port()));
    OrderService orders(db);

    cutter.arm();
    bool told = false;
    try {
        orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-lost"));
    } catch (const DatabaseError& e) {
        told = e.connectionLost();
    }
    QVERIFY(cutter.cut());
    QVERIFY2(told, "the sale whose answer was lost is not reported as stored");

    // The cashier taps again: same key, a new connection, the order the first tap stored.
    const Order retried = orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-lost"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT id FROM orders")).toLongLong(), retried.id.toLongLong());
    QCOMPARE(retried.items.size(), 1);
}

void ServerEnginesTest::aServerRestartMidSaleLosesAndDoublesNothing()
{
    if (!onServer())
        QSKIP("the file has no server to restart");
    TempDataFolder folder;
    Database& db = folder.database();
    OrderService orders(db);
    const Order before = orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-before"));

    // The server goes down with a sale half-written (its transaction open), and comes back.
    const QString script = QStringLiteral(QT_TESTCASE_SOURCEDIR "/support/pg_server.sh");
    const QString state = qEnvironmentVariable("ZOLVO_TEST_PG_STATE");
    bool told = false;
    {
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES ('half')"));
        QCOMPARE(QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("restart"), state}), 0);
        try {
            tx.commit();
        } catch (const DatabaseError& e) {
            told = e.connectionLost();
        }
    }
    QVERIFY2(told, "a sale cut off by the server's stop is not reported as stored");

    // The next tap reconnects; what was acknowledged is there, the half-written one is not.
    const Order after = orders.createOrder(coffees(), {}, {}, {}, 0, QStringLiteral("tap-after"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE number = 'half'")).toLongLong(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(), 2);
    QVERIFY(after.orderNumber != before.orderNumber);
}

void ServerEnginesTest::aCounterKilledMidSaleLeavesNoHalfOrder()
{
    if (!onServer())
        QSKIP("the file's kill test is kill_during_writes_test");
    TempDataFolder folder;
    Database& db = folder.database();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOLVO_WRITER_SERVER"), folder.serverAddress());
    QProcess writer;
    writer.setProcessEnvironment(env);
    writer.start(QStringLiteral(ZOLVO_ORDER_WRITER), {QStringLiteral("7"), QStringLiteral("100000")});
    QVERIFY(writer.waitForReadyRead(30000));
    QTest::qWait(400); // well into its sales
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished(10000));
    QStringList acknowledged;
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
        if (line.startsWith("C "))
            acknowledged << QString::fromUtf8(line.split(' ').value(2));
    QVERIFY(acknowledged.size() > 10);

    // Every sale the counter was told about is there; at most the one in flight more; and every
    // order stored is whole: its lines and its amounts.
    const qint64 stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong();
    QVERIFY2(stored >= acknowledged.size() && stored <= acknowledged.size() + 1,
             qPrintable(QStringLiteral("%1 stored, %2 acknowledged").arg(stored).arg(acknowledged.size())));
    for (const QString& number : std::as_const(acknowledged))
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE order_number = ?"), {number})
                     .toLongLong(),
                 1);
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders o WHERE (SELECT COUNT(*) FROM order_items i "
                                 "WHERE i.order_id = o.id) <> 2"))
            .toLongLong(),
        0);
    QCOMPARE(db.scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM orders o WHERE o.subtotal <> (SELECT "
                           "SUM(price_snapshot * quantity) FROM order_items i WHERE i.order_id = o.id)"))
                 .toLongLong(),
             0);
}

void ServerEnginesTest::anUnreachableServerSaysWhichAddressFailed()
{
    // A port on the loopback address that nobody listens on.
    quint16 port = 0;
    const int fd = listenOnLoopback(&port);
    ::close(fd);
    const QString address = QStringLiteral("postgresql://zolvo@127.0.0.1:%1/shop").arg(port);
    try {
        DatabaseHelper::openServer(address);
        QFAIL("a server that is not there opened");
    } catch (const StateError& e) {
        QVERIFY2(e.message().contains(address), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("refused"), Qt::CaseInsensitive),
                 qPrintable(e.message()));
    }
}

void ServerEnginesTest::anotherCountersSaleIsHeardAtOnce()
{
    TempDataFolder folder;
    Database& db = folder.database();
    ChangeFeed feed(db);
    QSignalSpy heard(&feed, &ChangeFeed::ordersChanged);
    if (!onServer()) {
        // The file has no other counter to hear from.
        QVERIFY(!feed.listening());
        OrderService(db).createOrder(coffees(), {}, {}, {}, 0);
        QTest::qWait(100);
        QCOMPARE(heard.count(), 0);
        return;
    }
    QTRY_VERIFY(feed.listening());
    heard.clear(); // the first connection asks every screen to read afresh

    // A second counter: its own connection, its sale.
    PgDatabase other(folder.serverAddress());
    OrderService(other).createOrder(coffees(), {}, {}, {}, 0);
    QVERIFY(heard.wait(1000));

    // A transaction rolled back tells nobody.
    heard.clear();
    {
        Transaction tx(other);
        ChangeFeed::announce(other, ChangeFeed::kOrders);
    }
    QTest::qWait(300);
    QCOMPARE(heard.count(), 0);
}

// Every connection of the shop's database cut by the server (as when it restarts): the feed says
// so once, and until its own retry finds the server again the counter's statements fail at once
// instead of each waiting up to the connect time-out on the window's thread.
void ServerEnginesTest::aLostLinkFailsAtOnceUntilTheServerAnswers()
{
    if (!onServer())
        QSKIP("the file has no link to lose");
    TempDataFolder folder;
    Database& db = folder.database();
    ChangeFeed feed(db);
    QSignalSpy link(&feed, &ChangeFeed::connectionChanged);
    QTRY_VERIFY(feed.listening());
    QCOMPARE(link.count(), 0); // the first connection is no news

    PgDatabase admin(folder.serverAddress());
    admin.query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    QVERIFY(link.wait(5000));
    QCOMPARE(link.takeFirst().at(0).toBool(), false);

    const auto lost = [&db] {
        try {
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders"));
        } catch (const DatabaseError& e) {
            return e.connectionLost();
        }
        return false;
    };
    QVERIFY2(lost(), "the cut connection answers as if nothing happened");
    // The server is up: only the hold keeps this statement from connecting again.
    QVERIFY2(lost(), "a statement reconnects while the link is known to be down");

    QVERIFY(link.wait(ChangeFeed::kRetryMs + 5000));
    QCOMPARE(link.takeFirst().at(0).toBool(), true);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(), 0);
    QCOMPARE(link.count(), 0);
}

void ServerEnginesTest::aShopMovesToTheServerAndBackWhole()
{
    if (!onServer())
        QSKIP("a copy needs the server");
    // A shop's file with its report-sized history and one sale of today on top.
    QTemporaryDir dir;
    auto file = DatabaseHelper::openAt(dir.filePath(QStringLiteral("zolvo.db")));
    fillReportFixture(*file);
    const Order today = OrderService(*file).createOrder(coffees(3), {}, {}, {}, 0);

    // Its menu photo is a file of this computer; its logo's file has gone missing.
    const QByteArray photo = QByteArrayLiteral("\x89PNG iced coffee");
    const QString photoPath = writePicture(dir.path(), QStringLiteral("iced.PNG"), photo);
    const qint64 category = file->insert(
        QStringLiteral("INSERT INTO menu_categories (name, name_lao) VALUES ('Drinks', 'ເຄື່ອງດື່ມ')"));
    for (const char* name : {"Iced coffee", "Iced coffee, large"})
        file->execute(
            QStringLiteral("INSERT INTO menu_items (category_id, name, name_lao, price, image_path) "
                           "VALUES (?, ?, ?, 20000, ?)"),
            {category, QString::fromUtf8(name), QStringLiteral("ກາເຟເຢັນ"), photoPath});
    const QString lostLogo = dir.filePath(QStringLiteral("gone.png"));
    file->execute(QStringLiteral("INSERT INTO shop (id, name, logo_path) VALUES (1, 'Cafe', ?) "
                                 "ON CONFLICT (id) DO UPDATE SET logo_path = excluded.logo_path"),
                  {lostLogo});
    const qint64 items = file->scalar(QStringLiteral("SELECT COUNT(*) FROM menu_items")).toLongLong();
    QVERIFY(items > 0);

    TempDataFolder server;
    Database& remote = server.database();
    const ShopCopy::Result copied = ShopCopy::copy(*file, remote);
    const QList<ShopCopy::TableCheck>& there = copied.tables;
    QCOMPARE(there.size(), ShopCopy::tables().size());
    // The check sums the amounts themselves, not nothing.
    const auto ordersCheck = std::find_if(there.begin(), there.end(), [](const ShopCopy::TableCheck& c) {
        return c.table == QLatin1String("orders");
    });
    QVERIFY(ordersCheck != there.end());
    QVERIFY(ordersCheck->total >= file->scalar(QStringLiteral("SELECT SUM(total) FROM orders")).toDouble());
    QVERIFY(ordersCheck->total > 0);
    // The photo now lives on the server under its hash; the missing logo is reported, its path kept.
    const QString photoName = StoredPictures::nameFor(photo, QStringLiteral(".png"));
    QCOMPARE(copied.pictures.stored, items);
    QCOMPARE(copied.pictures.missing, QStringList{lostLogo});
    QCOMPARE(remote.scalar(QStringLiteral("SELECT COUNT(DISTINCT image_path) FROM menu_items")).toLongLong(),
             1);
    QCOMPARE(remote.scalar(QStringLiteral("SELECT MIN(image_path) FROM menu_items")).toString(), photoName);
    QCOMPARE(remote.scalar(QStringLiteral("SELECT logo_path FROM shop")).toString(), lostLogo);
    QCOMPARE(StoredPictures::fetch(remote, photoName), std::optional(photo));
    for (const QString& table : ShopCopy::tables())
        if (table != QLatin1String("pictures"))
            QCOMPARE(remote.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(),
                     file->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong());
    // The ids came along, and the next new row takes an id after them.
    QCOMPARE(OrderService(remote).fetchOrderById(today.id.toLongLong()).total, today.total);
    const Order next = OrderService(remote).createOrder(coffees(), {}, {}, {}, 0);
    QVERIFY(next.id.toLongLong() > today.id.toLongLong());

    // A second copy into a database that holds a shop is refused, and changes nothing.
    QVERIFY_THROWS_EXCEPTION(StateError, ShopCopy::copy(*file, remote));
    QCOMPARE(remote.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(),
             file->scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong() + 1);

    // And back into a new file: the same orders with the same amounts.
    auto back = DatabaseHelper::openAt(dir.filePath(QStringLiteral("back.db")));
    ShopCopy::copy(remote, *back);
    const QString orders =
        QStringLiteral("SELECT id, order_number, status, total, paid_at FROM orders ORDER BY id");
    const QList<Row> a = remote.query(orders);
    const QList<Row> b = back->query(orders);
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        for (qsizetype c = 0; c < a[i].size(); ++c)
            QCOMPARE(a[i].at(c).toString(), b[i].at(c).toString());
    // The file that came back shows the photo too, from its own pictures table.
    QFile::remove(photoPath);
    TempDataFolder counter;
    const QList<MenuItem> menu = MenuService(*back).fetchItems();
    QCOMPARE(menu.size(), items);
    QCOMPARE(readAll(menu.first().imagePath.value_or(QString())), photo);
}

void ServerEnginesTest::aPictureChosenOnOneCounterShowsOnEvery()
{
    if (!onServer())
        QSKIP("on the file a picture stays where it was copied (the menu and settings tests)");
    TempDataFolder front;
    Database& db = front.seededDatabase();
    QTemporaryDir outside;
    const QByteArray photo = QByteArrayLiteral("\xff\xd8\xff sticky rice");
    const QByteArray logo = QByteArrayLiteral("\x89PNG the shop's logo");
    const QString category =
        QString::number(db.scalar(QStringLiteral("SELECT MIN(id) FROM menu_categories")).toLongLong());

    // The front counter chooses a photo and a logo: the rows name them by content.
    MenuService menu(db);
    const QString kept = menu.saveImageFile(writePicture(outside.path(), QStringLiteral("rice.jpeg"), photo));
    QCOMPARE(QFileInfo(kept).absolutePath(), QDir(AppPaths::imagesDir()).absolutePath());
    QCOMPARE(readAll(kept), photo);
    const qint64 id = menu.createItem(category, kept, QStringLiteral("Sticky rice"), QStringLiteral("ເຂົ້າໜຽວ"),
                                      QStringLiteral("kitchen"), 5000);
    const QString photoName = StoredPictures::nameFor(photo, QStringLiteral(".jpeg"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT image_path FROM menu_items WHERE id = ?"), {id}).toString(),
             photoName);
    ShopSettingsService shop(db);
    shop.load();
    ShopSettings settings = shop.settings().value_or(ShopSettings{});
    settings.logoUrl = shop.saveImageFile(writePicture(outside.path(), QStringLiteral("logo"), logo),
                                          QStringLiteral("logo"));
    shop.updateSettings(settings);
    const QString logoName = StoredPictures::nameFor(logo, {});
    QCOMPARE(db.scalar(QStringLiteral("SELECT logo_path FROM shop")).toString(), logoName);
    // The same picture chosen again is stored once.
    menu.saveImageFile(writePicture(outside.path(), QStringLiteral("again.jpeg"), photo));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM pictures")).toLongLong(), 2);

    {
        // The bar counter: its own data folder, nothing copied into it yet.
        TempDataFolder bar;
        const auto item = [&] {
            for (const MenuItem& it : MenuService(db).fetchItems())
                if (it.id == QString::number(id))
                    return it;
            return MenuItem{};
        }();
        const QString shown = item.imagePath.value_or(QString());
        QCOMPARE(QFileInfo(shown).absolutePath(), QDir(AppPaths::imagesDir()).absolutePath());
        QCOMPARE(readAll(shown), photo);
        ShopSettingsService barShop(db);
        barShop.load();
        QCOMPARE(readAll(barShop.settings()->logoUrl.value_or(QString())), logo);

        // Saving on the bar counter what it shows keeps the names, not the bar's paths.
        MenuService(db).updateItem(QString::number(id), category, shown, QStringLiteral("Sticky rice"),
                                   QStringLiteral("ເຂົ້າໜຽວ"), QStringLiteral("kitchen"), 6000);
        barShop.updateSettings(*barShop.settings());
        QCOMPARE(db.scalar(QStringLiteral("SELECT image_path FROM menu_items WHERE id = ?"), {id}).toString(),
                 photoName);
        QCOMPARE(db.scalar(QStringLiteral("SELECT logo_path FROM shop")).toString(), logoName);
    }
    {
        // A picture whose stored bytes no longer match their name is not shown, and not lost.
        TempDataFolder third;
        db.execute(QStringLiteral("UPDATE pictures SET data = ? WHERE name = ?"),
                   {QByteArrayLiteral("other bytes"), photoName});
        QCOMPARE(StoredPictures::fetch(db, photoName), std::nullopt);
        ShopSettingsService thirdShop(db);
        thirdShop.load();
        QVERIFY(QFileInfo::exists(thirdShop.settings()->logoUrl.value_or(QString())));
        for (const MenuItem& it : MenuService(db).fetchItems())
            if (it.id == QString::number(id))
                QVERIFY(!QFileInfo::exists(it.imagePath.value_or(QString())));
        MenuService(db).updateItem(QString::number(id), category, std::nullopt, QStringLiteral("Sticky rice"),
                                   QStringLiteral("ເຂົ້າໜຽວ"), QStringLiteral("kitchen"), 6000);
        QCOMPARE(db.scalar(QStringLiteral("SELECT image_path FROM menu_items WHERE id = ?"), {id}).toString(),
                 photoName);
    }
    // A file that cannot be read stores nothing.
    QVERIFY_THROWS_EXCEPTION(StateError, menu.saveImageFile(outside.filePath(QStringLiteral("missing.png"))));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM pictures")).toLongLong(), 2);
}

void ServerEnginesTest::serverAddressesAreCheckedAndThePasswordSealed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("password");
    QTest::addRow("plain") << "postgresql://zolvo@counter1:5432/shop" << true
                           << "postgresql://zolvo@counter1:5432/shop"
                           << "";
    QTest::addRow("password moves out")
        << " postgres://zolvo:s3cret@counter1/shop " << true << "postgres://zolvo@counter1/shop"
        << "s3cret";
    QTest::addRow("no database") << "postgresql://zolvo@counter1" << false << ""
                                 << "";
    QTest::addRow("no user") << "postgresql://counter1/shop" << false << ""
                             << "";
    QTest::addRow("another scheme") << "http://counter1/shop" << false << ""
                                    << "";
    QTest::addRow("not an address") << "counter one" << false << ""
                                    << "";
}

void ServerEnginesTest::serverAddressesAreCheckedAndThePasswordSealed()
{
    QFETCH(QString, typed);
    QFETCH(bool, usable);
    QFETCH(QString, address);
    QFETCH(QString, password);
    ServerSetting setting;
    const QString error = ServerSetting::parse(typed, setting);
    QCOMPARE(error.isEmpty(), usable);
    if (!usable)
        return;
    QCOMPARE(setting.address, address);
    QCOMPARE(setting.password, password);

    TempDataFolder folder;
    TempPreferences preferences; // the sealing key lives in the user's config folder
    QDir().mkpath(folder.dataFolder());
    ServerSetting::save(folder.dataFolder(), setting);
    const ServerSetting loaded = ServerSetting::load(folder.dataFolder());
    QCOMPARE(loaded.address, address);
    QCOMPARE(loaded.password, password);
    QFile kept(QDir(folder.dataFolder()).filePath(ServerSetting::kFileName));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray text = kept.readAll();
    if (!password.isEmpty())
        QVERIFY2(!text.contains(password.toUtf8()), "the password is never kept in clear");
    // Back to the file: nothing kept.
    ServerSetting::save(folder.dataFolder(), ServerSetting{});
    QVERIFY(!ServerSetting::load(folder.dataFolder()).onServer());
}

QTEST_GUILESS_MAIN(ServerEnginesTest)
#include "server_engines_test.moc"
