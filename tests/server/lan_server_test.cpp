// The waiter and kitchen page against the real server on 127.0.0.1: what it refuses (each case a
// row), a send stored once through the checkout, tickets pushed over the WebSocket, and a revoked
// device cut off at once.

#include "lan_harness.h"
#include "services/input_bounds.h"
#include "services/table_overview.h"
#include "utils/time_util.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWebSocket>
#include <memory>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// Builds the JSON body of POST /api/orders with exactly one line. The key identifies the send: the
// same key posted twice is answered as a replay, so a test that wants a new order needs a new key.
// The defaults are values the server accepts, so a row can spoil one argument and leave the rest
// good.
QJsonObject sendBody(const QString& key, qint64 tableId, const QString& itemId, qint64 quantity = 2,
                     const QString& note = QStringLiteral("ບໍ່ເຜັດ"))
{
    QJsonObject line{{QStringLiteral("itemId"), itemId},
                     {QStringLiteral("quantity"), quantity},
                     {QStringLiteral("note"), note}};
    return {{QStringLiteral("key"), key},
            {QStringLiteral("tableId"), tableId},
            {QStringLiteral("lines"), QJsonArray{line}}};
}

// Opens a WebSocket with the given cookie and origin; true once it opened.
bool openSocket(QWebSocket& socket, const LanHarness& lan, const QByteArray& cookie, const QByteArray& origin)
{
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(lan.port())));
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie);
    // An empty origin means that no Origin header is set here, which is a case of its own in
    // socketRefused.
    if (!origin.isEmpty())
        request.setRawHeader("Origin", origin);
    // The spy has to exist before open(), because it records only signals emitted after it was
    // made.
    QSignalSpy opened(&socket, &QWebSocket::connected);
    socket.open(request);
    // True says only that the handshake finished within five seconds. The server may still close
    // the line right after it, as it does for the refused sockets below.
    return opened.wait(5000);
}

} // namespace

// Each test, and each row of a data-driven test, builds its own LanHarness, so the database, the
// port, the paired devices and the PIN tries start fresh and no case depends on the order of the
// others.
class LanServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any harness exists, so that local times do not depend on the zone of the
        // machine running the tests.
        qputenv("TZ", "Asia/Vientiane");
        // Sends QStandardPaths to its test locations, which keeps the tests away from the user's
        // own data and settings.
        QStandardPaths::setTestModeEnabled(true);
    }

    // The columns hold words that refused() turns into a cookie, an Origin and a body. An unknown
    // word does not fail by itself: an unknown "who" sends no cookie, an unknown "origin" counts
    // as "same", and an unknown "body" sends an empty object. A new word therefore needs its
    // branch in refused() as well.
    void refused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>(
            "who"); // none, bogus, revoked, waiter, phone (paired, not signed in), kitchen
        QTest::addColumn<QString>("origin");  // same, missing, foreign, https
        QTest::addColumn<QByteArray>("type"); // the Content-Type
        QTest::addColumn<QString>("body");    // "send", "send:qty0", … or raw text
        QTest::addColumn<int>("status");

        const QByteArray json = "application/json";
        QTest::addRow("send without a device cookie") << "/api/orders"
                                                      << "none"
                                                      << "same" << json << "send" << 401;
        QTest::addRow("send with an unknown cookie") << "/api/orders"
                                                     << "bogus"
                                                     << "same" << json << "send" << 401;
        // The revoked device was paired and signed in first, so it sends two cookies that were
        // good until the revoke. It gets the same 401 as a device that was never paired.
        QTest::addRow("send from a revoked device") << "/api/orders"
                                                    << "revoked"
                                                    << "same" << json << "send" << 401;
        QTest::addRow("send without Origin") << "/api/orders"
                                             << "waiter"
                                             << "missing" << json << "send" << 403;
        QTest::addRow("send from a foreign Origin") << "/api/orders"
                                                    << "waiter"
                                                    << "foreign" << json << "send" << 403;
        // Host and port match the server's own here and only the scheme differs, so a check that
        // compared just the host would let this row through.
        QTest::addRow("send from https of the same host") << "/api/orders"
                                                          << "waiter"
                                                          << "https" << json << "send" << 403;
        QTest::addRow("form body") << "/api/orders"
                                   << "waiter"
                                   << "same" << QByteArray("application/x-www-form-urlencoded") << "key=a"
                                   << 415;
        // The content type is right and the text is cut off. The expected answer is 415, the same
        // as for a wrong content type, not 400.
        QTest::addRow("broken JSON") << "/api/orders"
                                     << "waiter"
                                     << "same" << json << "{\"key\":" << 415;
        QTest::addRow("JSON that is not an object") << "/api/orders"
                                                    << "waiter"
                                                    << "same" << json << "[1,2]" << 415;
        // A paired phone without a sign-in gets 401, while a paired device with the wrong role
        // gets 403 in the rows below.
        QTest::addRow("send before the PIN") << "/api/orders"
                                             << "phone"
                                             << "same" << json << "send" << 401;
        QTest::addRow("kitchen screen sending") << "/api/orders"
                                                << "kitchen"
                                                << "same" << json << "send" << 403;
        // The body names a real open ticket with its current version, so the role is the only
        // reason left to refuse it.
        QTest::addRow("waiter marking a ticket") << "/api/kitchen/ready"
                                                 << "waiter"
                                                 << "same" << json << "ready" << 403;
        QTest::addRow("quantity 0") << "/api/orders"
                                    << "waiter"
                                    << "same" << json << "send:qty0" << 400;
        QTest::addRow("quantity above the bound") << "/api/orders"
                                                  << "waiter"
                                                  << "same" << json << "send:qtybig" << 400;
        QTest::addRow("note too long") << "/api/orders"
                                       << "waiter"
                                       << "same" << json << "send:longnote" << 400;
        QTest::addRow("sold-out item") << "/api/orders"
                                       << "waiter"
                                       << "same" << json << "send:soldout" << 400;
        QTest::addRow("closed table") << "/api/orders"
                                      << "waiter"
                                      << "same" << json << "send:notable" << 400;
        QTest::addRow("key too short") << "/api/orders"
                                       << "waiter"
                                       << "same" << json << "send:shortkey" << 400;
        QTest::addRow("wrong pairing code") << "/api/pair"
                                            << "none"
                                            << "same" << json << "pair:wrong" << 403;
        QTest::addRow("expired pairing code") << "/api/pair"
                                              << "none"
                                              << "same" << json << "pair:expired" << 403;
        QTest::addRow("pairing code used twice") << "/api/pair"
                                                 << "none"
                                                 << "same" << json << "pair:twice" << 403;
        // The code is fresh and correct, so this row fails only if the Origin is checked for
        // pairing too.
        QTest::addRow("pairing from a foreign Origin") << "/api/pair"
                                                       << "none"
                                                       << "foreign" << json << "pair:good" << 403;
        QTest::addRow("wrong PIN") << "/api/signin"
                                   << "phone"
                                   << "same" << json << "pin:wrong" << 403;
        // Expects 423 where a wrong PIN gives 403: once locked, even the right PIN does not sign
        // in.
        QTest::addRow("locked waiter, right PIN") << "/api/signin"
                                                  << "phone"
                                                  << "same" << json << "pin:locked" << 423;
        QTest::addRow("ticket that changed meanwhile") << "/api/kitchen/ready"
                                                       << "kitchen"
                                                       << "same" << json << "ready:stale" << 409;
        // The only GET among the rows. LanHarness::call() sets Origin and Content-Type for other
        // methods only, so those two columns have no effect here.
        QTest::addRow("read without a device cookie") << "/api/floor"
                                                      << "none"
                                                      << "same" << json << "" << 401;
    }
    // Builds the request in a fixed order: cookie, Origin, body, then the call. The cookie comes
    // first because the "pin:locked" body already signs in with it. The body branches may also
    // change the database or the pairing book so that exactly the fault named by the row is
    // present.
    void refused()
    {
        QFETCH(QString, path);
        QFETCH(QString, who);
        QFETCH(QString, origin);
        QFETCH(QByteArray, type);
        QFETCH(QString, body);
        QFETCH(int, status);

        LanHarness lan;
        // The harness asks for port 0, which lets the system pick a free one, so a listening
        // server has a port other than 0.
        QVERIFY(lan.port() != 0);
        const qint64 ordersBefore =
            lan.db().scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong();

        // Stays empty for "none", and call() then sends no Cookie header.
        QByteArray cookie;
        if (who == QLatin1String("bogus"))
            cookie = "zolvo_device=" + DeviceStore::randomToken();
        else if (who == QLatin1String("revoked")) {
            cookie = lan.signedInWaiter();
            // This harness has paired one device so far, so first() is the waiter's phone just
            // signed in.
            lan.lan().revoke(lan.lan().api().devices().all().first().id);
        } else if (who == QLatin1String("waiter"))
            cookie = lan.signedInWaiter();
        else if (who == QLatin1String("phone")) {
            cookie = lan.pair(QStringLiteral("ໂທລະສັບ"), DeviceStore::kWaiter);
            // Sets the PIN without signing in. The PIN rows need the account to have 2468, so that
            // 1111 is wrong and 2468 is right.
            lan.lan().api().pins().setPin(lan.ownerId(), QStringLiteral("2468"));
        } else if (who == QLatin1String("kitchen"))
            cookie = lan.pair(QStringLiteral("ຄົວ"), DeviceStore::kKitchen);

        QByteArray sentOrigin = lan.origin();
        // An empty array, not a missing optional: call() falls back to the server's own origin
        // only for nullopt, and leaves the header out for an empty value.
        if (origin == QLatin1String("missing"))
            sentOrigin = QByteArray();
        else if (origin == QLatin1String("foreign"))
            sentOrigin = "http://example.invalid";
        else if (origin == QLatin1String("https"))
            sentOrigin = "https://127.0.0.1:" + QByteArray::number(lan.port());

        // A random key for every row, long enough to be accepted, so that the key is at fault only
        // in "send:shortkey".
        const QString key = QStringLiteral("k-") + QString::fromLatin1(DeviceStore::randomToken(12));
        const qint64 table = lan.tableId(QStringLiteral("3"));
        QString item = lan.firstItemId();
        QJsonObject json;
        if (body == QLatin1String("send"))
            json = sendBody(key, table, item);
        else if (body == QLatin1String("send:qty0"))
            json = sendBody(key, table, item, 0);
        else if (body == QLatin1String("send:qtybig"))
            json = sendBody(key, table, item, InputBounds::kMaxQuantity + 1);
        else if (body == QLatin1String("send:longnote"))
            json = sendBody(key, table, item, 1, QString(InputBounds::kMaxNoteChars + 1, u'x'));
        else if (body == QLatin1String("send:soldout")) {
            // The item is marked unavailable in the database, while the request itself stays a
            // valid one.
            lan.db().execute(QStringLiteral("UPDATE menu_items SET is_available = 0 WHERE id = ?"), {item});
            json = sendBody(key, table, item);
        } else if (body == QLatin1String("send:notable")) {
            lan.db().execute(QStringLiteral("UPDATE tables SET is_active = 0 WHERE id = ?"), {table});
            json = sendBody(key, table, item);
        } else if (body == QLatin1String("send:shortkey"))
            json = sendBody(QStringLiteral("abc"), table, item);
        else if (body == QLatin1String("pair:wrong")) {
            // Opens a real offer so that there is a code to miss, then picks one that surely
            // differs: 000001 if the offer happens to be 000000, otherwise 000000.
            const PairingOffer offer = lan.lan().openPairing(QStringLiteral("x"), DeviceStore::kWaiter);
            json = {{QStringLiteral("code"), offer.code == QLatin1String("000000") ? "000001" : "000000"}};
        } else if (body == QLatin1String("pair:expired")) {
            // The clock outlives this block: the request below reads it.
            const auto now = std::make_shared<qint64>(1'000'000);
            // The book with the test clock must be in place before openPairing(), since the offer
            // has to be recorded in it at time 1,000,000. The clock then moves kValidMs + 1 ahead,
            // one millisecond past the validity.
            lan.lan().api().pairings() = PairingBook([now] { return *now; });
            const PairingOffer offer = lan.lan().openPairing(QStringLiteral("x"), DeviceStore::kWaiter);
            *now += PairingBook::kValidMs + 1;
            // The code itself is the right one; only its age makes it fail.
            json = {{QStringLiteral("code"), offer.code}};
        } else if (body == QLatin1String("pair:twice")) {
            const PairingOffer offer = lan.lan().openPairing(QStringLiteral("x"), DeviceStore::kWaiter);
            json = {{QStringLiteral("code"), offer.code}};
            // Uses the code up. The same JSON is sent again below and must then be refused.
            QCOMPARE(lan.post(QStringLiteral("/api/pair"), json).status, 200);
        } else if (body == QLatin1String("pair:good")) {
            const PairingOffer offer = lan.lan().openPairing(QStringLiteral("x"), DeviceStore::kWaiter);
            json = {{QStringLiteral("code"), offer.code}};
        } else if (body == QLatin1String("pin:wrong"))
            json = {{QStringLiteral("userId"), lan.ownerId()},
                    {QStringLiteral("pin"), QStringLiteral("1111")}};
        else if (body == QLatin1String("pin:locked")) {
            json = {{QStringLiteral("userId"), lan.ownerId()},
                    {QStringLiteral("pin"), QStringLiteral("1111")}};
            // Spends all the allowed tries with the wrong PIN. The answers are not checked here;
            // the 423 expected at the end shows that the lock came.
            for (int i = 0; i < StaffPins::kTriesBeforeLock; ++i)
                lan.post(QStringLiteral("/api/signin"), json, cookie);
            // insert() replaces the value already stored under "pin", so the last request carries
            // the right PIN for the same user.
            json.insert(QStringLiteral("pin"), QStringLiteral("2468"));
        } else if (body == QLatin1String("ready") || body == QLatin1String("ready:stale")) {
            // A ticket needs an order first, so a second phone signs in and sends one. The device
            // under test keeps its own cookie for the final request.
            const QByteArray waiter = lan.signedInWaiter();
            const HttpAnswer sent =
                lan.post(QStringLiteral("/api/orders"), sendBody(key, table, item), waiter);
            QCOMPARE(sent.status, 200);
            // Read before the change below, so "ready:stale" sends a version that no longer
            // matches the ticket. The order just sent is the only one in this database, which
            // makes first() its ticket.
            const QString version = lan.lan().api().kitchen().openTickets().first().version;
            if (body == QLatin1String("ready:stale"))
                lan.db().execute(QStringLiteral("UPDATE order_items SET quantity = quantity + 1"));
            json = {{QStringLiteral("orderId"),
                     sent.json.value(QStringLiteral("orderId")).toString().toLongLong()},
                    {QStringLiteral("version"), version}};
        }
        // Counted after the setup, because the "ready" rows have stored an order by now. Only the
        // request under test lies between this count and the one after it.
        const qint64 ordersMid = lan.db().scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong();
        // Text that starts with { or [ or contains = is sent as it stands; anything else is a word
        // whose object was built above. So "key=a" goes out raw, "send:qty0" goes out as its JSON,
        // and the empty body becomes {}. A new word must not contain an equals sign.
        const QByteArray raw = body.startsWith(u'{') || body.startsWith(u'[') || body.contains(u'=')
                                   ? body.toUtf8()
                                   : QJsonDocument(json).toJson(QJsonDocument::Compact);
        const QByteArray method = path == QLatin1String("/api/floor") ? "GET" : "POST";
        const HttpAnswer answer = lan.call(method, path, raw, cookie, sentOrigin, type);
        QCOMPARE(answer.status, status);
        // The page needs a reason to show, so each refusal has to carry a non-empty "error" text
        // besides its status.
        QVERIFY2(!answer.json.value(QStringLiteral("error")).toString().isEmpty(), "a refusal says why");
        // Nothing refused is stored.
        QCOMPARE(lan.db().scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(), ordersMid);
        Q_UNUSED(ordersBefore);
        // A refused pairing must not hand out a device cookie along with its error.
        if (path == QLatin1String("/api/pair"))
            QVERIFY(answer.cookies.isEmpty());
    }

    // Posts the same body with the same key twice, as a phone does when the first answer got lost.
    // Both posts succeed with the same order id, the second is marked as replayed, and the
    // database holds one order.
    void sendIsStoredOnceAndReplayedAfterADrop()
    {
        LanHarness lan;
        const QByteArray waiter = lan.signedInWaiter();
        const QJsonObject body =
            sendBody(QStringLiteral("same-key-0123456789"), lan.tableId(QStringLiteral("3")),
                     lan.firstItemId(), 2, QStringLiteral("ບໍ່ໃສ່ຜັກ"));
        const HttpAnswer first = lan.post(QStringLiteral("/api/orders"), body, waiter);
        QCOMPARE(first.status, 200);
        const HttpAnswer again = lan.post(QStringLiteral("/api/orders"), body, waiter);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json.value(QStringLiteral("orderId")), first.json.value(QStringLiteral("orderId")));
        QVERIFY(again.json.value(QStringLiteral("replayed")).toBool());
        // The seeded database brings no orders of its own, so the count is exactly the one sent
        // here.
        QCOMPARE(lan.db().scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toInt(), 1);

        // Stored as the counter stores a send: a pending order of table 3 with its line and note,
        // by the signed-in waiter, and the table's card occupied.
        const auto row = lan.db().queryOne(QStringLiteral(
            "SELECT o.status, t.number, i.quantity, i.note, o.created_by_user_id FROM orders o "
            "JOIN tables t ON t.id = o.table_id JOIN order_items i ON i.order_id = o.id"));
        // Stops the test when the joins find nothing, before the row is dereferenced below.
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
        QCOMPARE(row->value(QStringLiteral("number")).toString(), QStringLiteral("3"));
        QCOMPARE(row->value(QStringLiteral("quantity")).toInt(), 2);
        QCOMPARE(row->value(QStringLiteral("note")).toString(), QStringLiteral("ບໍ່ໃສ່ຜັກ"));
        // signedInWaiter() signs in with the owner's account, so the order must carry that id.
        QCOMPARE(row->value(QStringLiteral("created_by_user_id")).toLongLong(), lan.ownerId());
        // Starts as false so that the test also fails if table 3 has no card in the overview at
        // all.
        bool occupied = false;
        for (const TableInfo& card : TableOverview::load(lan.db()))
            if (card.number == QLatin1String("3"))
                occupied = card.occupied;
        QVERIFY(occupied);
    }

    // Follows one kitchen socket through its life: a snapshot on opening, a push when a waiter
    // sends an order, and a close as soon as its device is revoked.
    void kitchenSocketGetsTicketsAndRevokeClosesIt()
    {
        LanHarness lan;
        const QByteArray kitchen = lan.pair(QStringLiteral("ຈໍຄົວ"), DeviceStore::kKitchen);
        QWebSocket socket;
        QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
        QVERIFY(openSocket(socket, lan, kitchen, lan.origin()));
        QVERIFY(messages.wait(5000)); // the snapshot on opening
        // Drops the snapshot, so whatever arrives from here on was pushed after the socket had
        // opened.
        messages.clear();

        const QByteArray waiter = lan.signedInWaiter();
        QCOMPARE(lan.post(QStringLiteral("/api/orders"),
                          sendBody(QStringLiteral("kitchen-key-0123456789"), lan.tableId(QStringLiteral("3")),
                                   lan.firstItemId()),
                          waiter)
                     .status,
                 200);
        // Checks the list instead of waiting for a new signal, because the push may already have
        // arrived while post() was running its event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 5000);
        // Each spy entry is one message with the text as its first argument. The last one is read
        // because more than one push may have come, and the newest shows the current tickets.
        const QJsonObject pushed =
            QJsonDocument::fromJson(messages.last().first().toString().toUtf8()).object();
        const QJsonArray tickets = pushed.value(QStringLiteral("tickets")).toArray();
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(tickets.first().toObject().value(QStringLiteral("table")).toString(), QStringLiteral("3"));

        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        // The kitchen screen was paired before the waiter's phone, so last() relies on all()
        // listing the earlier device at the end. Pairing them the other way round would revoke the
        // wrong one.
        const qint64 kitchenId = lan.lan().api().devices().all().last().id;
        QVERIFY(lan.lan().revoke(kitchenId));
        QVERIFY(closed.wait(5000));
        // The close code tells the client that it was turned away, as opposed to a line that
        // merely dropped.
        QCOMPARE(socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        // The revoke also ends plain requests: the same cookie that opened the socket now gets
        // 401.
        QCOMPARE(lan.call("GET", QStringLiteral("/api/kitchen"), {}, kitchen).status, 401);
    }

    // Each row has one fault: the first lacks the cookie but has the right origin, the other two
    // have a valid kitchen cookie and a bad or absent origin.
    void socketRefused_data()
    {
        QTest::addColumn<QString>("cookie");
        QTest::addColumn<QString>("origin");
        QTest::addRow("no cookie") << "none"
                                   << "same";
        QTest::addRow("foreign origin") << "kitchen"
                                        << "foreign";
        QTest::addRow("no origin") << "kitchen"
                                   << "missing";
    }
    void socketRefused()
    {
        QFETCH(QString, cookie);
        QFETCH(QString, origin);
        LanHarness lan;
        const QByteArray kitchen = lan.pair(QStringLiteral("ຈໍຄົວ"), DeviceStore::kKitchen);
        QWebSocket socket;
        QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        // The result is ignored on purpose of the check below: a close code can reach the client
        // only after the handshake, so a refused socket may well report that it opened.
        openSocket(socket, lan, cookie == QLatin1String("none") ? QByteArray() : kitchen,
                   origin == QLatin1String("same")      ? lan.origin()
                   : origin == QLatin1String("foreign") ? QByteArray("http://example.invalid")
                                                        : QByteArray());
        // The close may have come while openSocket() was still waiting. wait() sees only new
        // signals, so the count is looked at first.
        QVERIFY(closed.count() > 0 || closed.wait(5000));
        QCOMPARE(socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        // No ticket data may slip out between the handshake and the close.
        QVERIFY(messages.isEmpty());
    }

    // Takes a ticket from the kitchen's list, marks it ready with the id and version exactly as
    // listed, and then reads the result from the counter's side through TableOverview instead of
    // the API.
    void markReadyShowsOnTheCounter()
    {
        LanHarness lan;
        const QByteArray waiter = lan.signedInWaiter();
        const HttpAnswer sent = lan.post(QStringLiteral("/api/orders"),
                                         sendBody(QStringLiteral("ready-key-0123456789"),
                                                  lan.tableId(QStringLiteral("3")), lan.firstItemId()),
                                         waiter);
        QCOMPARE(sent.status, 200);
        const QByteArray kitchen = lan.pair(QStringLiteral("ຈໍຄົວ"), DeviceStore::kKitchen);
        const HttpAnswer list = lan.call("GET", QStringLiteral("/api/kitchen"), {}, kitchen);
        QCOMPARE(list.status, 200);
        const QJsonObject ticket = list.json.value(QStringLiteral("tickets")).toArray().first().toObject();
        const HttpAnswer done =
            lan.post(QStringLiteral("/api/kitchen/ready"),
                     {{QStringLiteral("orderId"), ticket.value(QStringLiteral("orderId"))},
                      {QStringLiteral("version"), ticket.value(QStringLiteral("version"))}},
                     kitchen);
        QCOMPARE(done.status, 200);
        const QList<Order> open = TableOverview::pendingOfTable(lan.db(), lan.tableId(QStringLiteral("3")));
        // Marking a ticket ready changes the kitchen status of its items. The order itself stays
        // pending and remains open on the table.
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().items.first().kitchenStatus, QStringLiteral("ready"));
        // Marked once: the same tap again finds nothing open.
        QCOMPARE(lan.post(QStringLiteral("/api/kitchen/ready"),
                          {{QStringLiteral("orderId"), ticket.value(QStringLiteral("orderId"))},
                           {QStringLiteral("version"), ticket.value(QStringLiteral("version"))}},
                          kitchen)
                     .status,
                 409);
    }

    void deviceCookieIsHttpOnlyStrictAndStoredHashed()
    {
        LanHarness lan;
        const PairingOffer offer = lan.lan().openPairing(QStringLiteral("ໂທລະສັບ"), DeviceStore::kWaiter);
        // The link's secret pairs as well as the typed code.
        const HttpAnswer answer = lan.post(QStringLiteral("/api/pair"),
                                           {{QStringLiteral("code"), QString::fromLatin1(offer.secret)}});
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.setCookieLine.contains("HttpOnly"));
        QVERIFY(answer.setCookieLine.contains("SameSite=Strict"));
        // Cuts off the cookie's name and equals sign, leaving the bare token that the device would
        // send back.
        const QByteArray token = answer.cookies.value(0).mid(int(qstrlen("zolvo_device=")));
        // 32 bytes make 256 bits at 6 bits a character, 42.7 rounded up to 43, with the padding
        // character left out.
        QCOMPARE(token.size(), 43); // 256 bits, base64url
        // The two queries belong together: the hash of the token finds exactly one device, and the
        // token itself finds none. Storing the token unhashed would fail both.
        QCOMPARE(lan.db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM lan_devices WHERE token_sha256 = ?"),
                             {DeviceStore::tokenHash(token)})
                     .toInt(),
                 1);
        QCOMPARE(lan.db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM lan_devices WHERE token_sha256 = ?"),
                             {QString::fromLatin1(token)})
                     .toInt(),
                 0);
    }
};

// Runs the tests with a QCoreApplication, which gives the server and its clients an event loop
// without needing a display.
QTEST_GUILESS_MAIN(LanServerTest)
#include "lan_server_test.moc"
