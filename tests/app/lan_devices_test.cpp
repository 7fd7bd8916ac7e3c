// The owner's card for the waiter and kitchen page: off by default, switched on at a port (a taken
// port said in Lao and left off, nothing stored as on), a pairing shown as a QR code and a code that
// a phone redeems once, the device listed and revoked, and staff PINs checked.

#include "app_context.h"
#include "app_fixture.h"
#include "app_harness.h"
#include "lan_service.h"
#include "lan_settings.h"
#include "viewmodels/lan_devices_view_model.h"
#include "viewmodels/message_center.h"
#include "viewmodels/table_order_dialog_line_model.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// Keeps the server on the loopback address, which is where pairWith() posts, so the tests need no
// network and the address is the same on any machine.
AppContext::Options loopbackOptions(const QString& path)
{
    AppContext::Options options(path);
    options.lanAddress = QHostAddress(QHostAddress::LocalHost);
    return options;
}

// A port nobody listens on right now.
int freePort()
{
    // Port 0 lets the system pick an unused port. The probe closes when it goes out of scope,
    // which releases the number for the server under test.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Redeems a pairing code as a phone would and returns the HTTP status, or 0 if no response came.
// The server runs in this same process, so waiting has to spin an event loop; a plain blocking
// wait would keep the server from answering.
int pairWith(int port, const QString& code)
{
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/pair").arg(port)));
    // The origin is the very address being posted to, as a browser sends it for a page loaded from
    // this server.
    request.setRawHeader("Origin", "http://127.0.0.1:" + QByteArray::number(port));
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = net.post(request, "{\"code\":\"" + code.toLatin1() + "\"}");
    QEventLoop loop;
    // Connecting after the post is early enough: the reply finishes only once control returns to
    // an event loop.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

} // namespace

// Tests the local network page's settings: one test through the settings screen, the others
// directly on the view model, or on the table dialog's line model. Those using the view model
// build a fresh fixture and context, so no stored setting passes from one to the next.
class LanDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareScreens(); }

    // The card on the settings page: a tap on "add a waiter's phone" shows the QR code and the code.
    void settingsCardShowsThePairing()
    {
        ScreenFixture fixture;
        // Saved before the app starts, so the server is already running when the settings page
        // opens and the button can offer a pairing at once.
        LanSettings{true, freePort()}.save();
        RunningApp app;
        QVERIFY(app.settle());
        app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
        QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("ownerScreen")) != nullptr; }));
        QQuickItem* entry = app.navEntry(QStringLiteral("navRail"), QStringLiteral("ການຕັ້ງຄ່າ"));
        QVERIFY(entry);
        app.click(entry);
        QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("lanCard")) != nullptr; }));
        QVERIFY(app.context().lan().running());
        // Scrolled to the card first: a tap lands only on what the page shows.
        QQuickItem* content = app.find(QStringLiteral("settingsContent"));
        QQuickItem* card = app.find(QStringLiteral("lanCard"));
        // Takes the card's position inside the scrolled content, less 8 pixels, and limits it to
        // between 0 and the furthest scroll position.
        const auto scrollToCard = [&] {
            const qreal top =
                card->mapToItem(content->property("contentItem").value<QQuickItem*>(), QPointF()).y();
            const qreal maxY =
                std::max<qreal>(0, content->property("contentHeight").toReal() - content->height());
            content->setProperty("contentY", std::min(std::max<qreal>(0, top - 8), maxY));
            QTest::qWait(50);
        };
        scrollToCard();
        app.click(app.find(QStringLiteral("lanAddWaiter")));
        QTRY_VERIFY(app.context().lan().api().pairings().waiting() == 1);
        QQuickItem* code = app.find(QStringLiteral("lanPairingCode"));
        QVERIFY(code);
        QTRY_COMPARE(code->property("text").toString().size(), 6);
        // Worked out again because the pairing now on show can change the height of the content.
        scrollToCard();
        app.shoot(QStringLiteral("settings-lan-pairing-1280x800"));
    }

    // Follows one device through its whole life: refused while the page is off, paired, listed,
    // revoked, and the page switched off again. Each step relies on the state left by the one
    // before.
    void offByDefaultThenPairAndRevoke()
    {
        ScreenFixture fixture;
        AppContext context(loopbackOptions(fixture.folder.databasePath()));
        QVERIFY(!context.lan().running());
        LanDevicesViewModel vm;
        vm.setContext(&context);
        QVERIFY(!vm.enabled());
        QCOMPARE(vm.port(), LanSettings::kDefaultPort);

        // No pairing while the page is off.
        vm.addDevice(QStringLiteral("ໂທລະສັບ"), QStringLiteral("waiter"));
        // The refusal is not silent: no code is made, and the message centre has a text to show.
        QVERIFY(vm.pairingCode().isEmpty());
        QVERIFY(!context.messages().text().isEmpty());

        const int port = freePort();
        vm.apply(true, port);
        QVERIFY(vm.running());
        // Loaded afresh from storage, so this checks what the next start would see and not just
        // the view model's own state.
        QVERIFY(LanSettings::load().enabled);
        QCOMPARE(LanSettings::load().port, port);
        QVERIFY(vm.address().endsWith(QStringLiteral(":%1").arg(port)));

        vm.addDevice(QStringLiteral("ໂທລະສັບ ນ້ອຍ"), QStringLiteral("waiter"));
        QCOMPARE(vm.pairingCode().size(), 6);
        // 21 is the side of the smallest QR code. The picture data holds one entry per module, so
        // a side of 21 would need 21 × 21 = 441 entries.
        QVERIFY(vm.pairingQrSize() >= 21);
        QCOMPARE(vm.pairingQr().size(), vm.pairingQrSize() * vm.pairingQrSize());

        // Created before pairing because the signal may already arrive while pairWith() spins its
        // loop. That is why the count is checked first and wait() is used only if nothing has come
        // yet.
        QSignalSpy lists(&vm, &LanDevicesViewModel::listsChanged);
        QCOMPARE(pairWith(port, vm.pairingCode()), 200);
        QVERIFY(lists.count() > 0 || lists.wait(2000));
        QVERIFY(vm.pairingCode().isEmpty()); // used: the code leaves the screen
        QCOMPARE(vm.devices().size(), 1);
        const QVariantMap device = vm.devices().first().toMap();
        QCOMPARE(device.value(QStringLiteral("name")).toString(), QStringLiteral("ໂທລະສັບ ນ້ອຍ"));
        QVERIFY(!device.value(QStringLiteral("revoked")).toBool());

        vm.revoke(device.value(QStringLiteral("id")).toLongLong());
        // A revoked device stays in the list, marked as such; it is not removed.
        QVERIFY(vm.devices().first().toMap().value(QStringLiteral("revoked")).toBool());

        vm.setKitchenTickets(QStringLiteral("display"));
        QCOMPARE(vm.kitchenTickets(), QStringLiteral("display"));
        vm.apply(false, port);
        QVERIFY(!context.lan().running());
        // Switching the page off also returns the tickets to "print", since the kitchen display is
        // no longer being served.
        QCOMPARE(vm.kitchenTickets(), QStringLiteral("print"));
        QVERIFY(!LanSettings::load().enabled);
    }

    // The table dialog marks the lines the kitchen finished.
    void dialogLinesCarryTheKitchenMark()
    {
        Order order;
        order.id = QStringLiteral("1");
        order.orderNumber = QStringLiteral("20261217-0001");
        order.createdAt = QDateTime::currentDateTime();
        OrderItem cooking;
        cooking.id = QStringLiteral("1");
        cooking.nameLaoSnapshot = QStringLiteral("ເຂົ້າປຽກ");
        // A copy with another id and status, so the two lines differ in nothing else that could
        // explain the mark. The first has no status set and must read as not ready.
        OrderItem ready = cooking;
        ready.id = QStringLiteral("2");
        ready.kitchenStatus = QStringLiteral("ready");
        order.items = {cooking, ready};
        TableOrderDialogLineModel lines;
        lines.setOrders({order});
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.data(lines.index(0), TableOrderDialogLineModel::ReadyRole).toBool(), false);
        QCOMPARE(lines.data(lines.index(1), TableOrderDialogLineModel::ReadyRole).toBool(), true);
        QCOMPARE(lines.roleNames().value(TableOrderDialogLineModel::ReadyRole), QByteArray("ready"));
    }

    // Another listener holds the port on the same loopback address, so starting must fail. The
    // setting then has to be off in the view model and in storage, and the message must name the
    // port that was asked for.
    void takenPortIsSaidAndLeftOff()
    {
        ScreenFixture fixture;
        AppContext context(loopbackOptions(fixture.folder.databasePath()));
        LanDevicesViewModel vm;
        vm.setContext(&context);
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        vm.apply(true, other.serverPort());
        QVERIFY(!vm.running());
        QVERIFY(!vm.enabled());
        QVERIFY(!LanSettings::load().enabled);
        QVERIFY(context.messages().text().contains(QString::number(other.serverPort())));
    }

    // Four to eight digits are accepted. The rows sit on both limits and just outside them, at
    // three and nine, plus one of valid length that contains letters.
    void staffPins_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("stored");
        QTest::addRow("four digits") << "2468" << true;
        QTest::addRow("eight digits") << "12345678" << true;
        QTest::addRow("three digits") << "123" << false;
        QTest::addRow("letters") << "12ab" << false;
        QTest::addRow("nine digits") << "123456789" << false;
    }
    void staffPins()
    {
        QFETCH(QString, pin);
        QFETCH(bool, stored);
        ScreenFixture fixture;
        AppContext context(loopbackOptions(fixture.folder.databasePath()));
        LanDevicesViewModel vm;
        vm.setContext(&context);
        const QVariantMap first = vm.staff().first().toMap();
        // Uses the first staff member, who starts without a PIN: a refused one must leave "hasPin"
        // false.
        vm.setPin(first.value(QStringLiteral("id")).toLongLong(), pin);
        QCOMPARE(vm.staff().first().toMap().value(QStringLiteral("hasPin")).toBool(), stored);
        // One column covers both outcomes: a stored PIN leaves no message, a refused one does.
        QCOMPARE(context.messages().text().isEmpty(), stored);
        // Never the PIN itself in the file.
        QCOMPARE(
            fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE pin_hash = ?"), {pin}).toInt(),
            0);
    }
};

// Supplies main() and runs the slots above, with an application object whose event processing the
// network calls and waits depend on.
QTEST_MAIN(LanDevicesTest)
#include "lan_devices_test.moc"
