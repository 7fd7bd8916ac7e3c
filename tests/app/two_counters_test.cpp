// Two counters on one shop server, each the real window over its own connection: what one sends
// shows on the other's table overview within a second, without waiting for its refresh.
#include "app_fixture.h"
#include "app_harness.h"
#include "checkout/checkout_service.h"
#include "db/change_feed.h"
#include "db/pg_database.h"
#include "sales_fixture.h"
#include "services/readable_errors.h"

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
    void aCutLinkIsToldInWordsAndHealsItself();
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

// The server cuts every connection of the shop (as a restart does): the counter says so in Lao, its
// screens read in vain without hanging or showing the library's English, and once the link is back
// the overview reads again by itself.
void TwoCountersTest::aCutLinkIsToldInWordsAndHealsItself()
{
    if (!testing::onServer())
        QSKIP("only a server's link can break");
    ScreenFixture fixture;
    RunningApp front(QSize(1280, 800), onServer(fixture.folder.serverAddress()));
    QVERIFY(front.loaded());
    signIn(front);
    QTRY_VERIFY(front.context().changes().listening());
    QObject* overview =
        front.find(QStringLiteral("tableOverviewScreen"))->property("viewModel").value<QObject*>();
    overview->setProperty("refreshIntervalMs", 600000);
    QTRY_VERIFY(front.find(QStringLiteral("tableCard_3")));

    PgDatabase admin(fixture.folder.serverAddress());
    admin.query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    QTRY_VERIFY(!front.context().changes().listening());
    QVERIFY(front.context().messages().text().startsWith(QStringLiteral("ຂາດການເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນ")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QMetaObject::invokeMethod(overview, "load");
        QCOMPARE(overview->property("errorText").toString(), ReadableErrors::kServerLost);
    }
    front.shoot(QStringLiteral("server-link-cut-1280"));

    QTRY_VERIFY_WITH_TIMEOUT(front.context().changes().listening(), ChangeFeed::kRetryMs + 5000);
    QTRY_COMPARE(overview->property("errorText").toString(), QString());
    QCOMPARE(front.context().messages().text(), QStringLiteral("ເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນໄດ້ແລ້ວ"));
}

QTEST_MAIN(TwoCountersTest)
#include "two_counters_test.moc"
