// Two counters on one shop server, each the real window over its own connection: what one sends
// shows on the other's table overview within a second, without waiting for its refresh.
#include "app_fixture.h"
#include "app_harness.h"
#include "checkout/checkout_service.h"
#include "db/change_feed.h"
#include "sales_fixture.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
void signIn(RunningApp& app)
{
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("noy"), kCashierPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableOverviewScreen")) != nullptr; }));
}

AppContext::Options onServer(const QString& address)
{
    AppContext::Options options;
    options.serverAddress = address;
    return options;
}
} // namespace

class TwoCountersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void aSendOnOneCounterShowsOnTheOther();
};

void TwoCountersTest::aSendOnOneCounterShowsOnTheOther()
{
    if (!testing::onServer())
        QSKIP("two counters share a server; the file belongs to one");
    ScreenFixture fixture;
    const QString address = fixture.folder.serverAddress();
    RunningApp bar(QSize(1280, 800), onServer(address));
    RunningApp front(QSize(1280, 800), onServer(address));
    QVERIFY(bar.loaded() && front.loaded());
    signIn(bar);
    signIn(front);
    QTRY_VERIFY(front.context().changes().listening());
    // Long past the test: only the word from the other counter can bring the card up to date.
    QObject* overview =
        front.find(QStringLiteral("tableOverviewScreen"))->property("viewModel").value<QObject*>();
    overview->setProperty("refreshIntervalMs", 600000);
    QTRY_COMPARE(RunningApp::visibleTexts(front.find(QStringLiteral("tableCard_3"))),
                 (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("ວ່າງ")}));

    // The bar counter sends two coffees to table 3 through its checkout, as its screen does.
    SaleRequest sale;
    sale.key = QStringLiteral("bar-tap-1");
    sale.tableId = 3;
    sale.userId = 2;
    sale.lines = {cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Lao Coffee"), 15000), 2)};
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(bar.context().checkout().sendToKitchen(sale));
    QTRY_COMPARE_WITH_TIMEOUT(
        RunningApp::visibleTexts(front.find(QStringLiteral("tableCard_3"))),
        (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("2 ລາຍການ"), QStringLiteral("30,000 ກີບ")}),
        1000);
    qInfo().noquote() << "the front counter showed the bar's send after" << clock.elapsed() << "ms";
    front.shoot(QStringLiteral("two-counters-front-1280"));
}

QTEST_MAIN(TwoCountersTest)
#include "two_counters_test.moc"
