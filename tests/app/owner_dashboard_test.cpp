// The owner's dashboard as its view-model hands it to the screen: today's figures on the day's
// edges, the best sellers' ranks, the latest orders' rows, and what a failed load leaves.
#include "app_context.h"
#include "app_fixture.h"
#include "db/database_helper.h"
#include "model_checks.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "viewmodels/dashboard_view_model.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Noon keeps twelve hours to midnight on either side, so tests can shift the clock by seconds or
// an hour and stay in the same day, while addDays() surely lands on another one.
const QDateTime kNoon = localTime(2025, 3, 7, 12, 0);

// The seed has four menu items; further ones are sold as lines without a menu link.
MenuItem item(int id, const QString& name, double price)
{
    return menuItem(id <= 4 ? QString::number(id) : QStringLiteral("extra-%1").arg(id), name, price);
}

QVariant cell(QAbstractItemModel* model, int row, const char* role)
{
    // Roles are found by name, as a screen binds them. QHash::key() gives 0, which is
    // Qt::DisplayRole, for a name the model does not have, so role names here must match
    // roleNames() exactly.
    const QHash<int, QByteArray> roles = model->roleNames();
    return model->data(model->index(row, 0), roles.key(role));
}
} // namespace

class OwnerDashboardTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<AppContext> m_context;

    AppContext& context()
    {
        // Built on first use, so a test can write orders, move the clock or rename a table before
        // the context exists. The shop settings are loaded once, before a view-model gets the
        // context.
        if (!m_context) {
            m_context = std::make_unique<AppContext>(AppContext::Options(m_fixture->folder.databasePath()));
            m_context->shopSettings().load();
        }
        return *m_context;
    }
    OrderService orders() { return OrderService(m_fixture->db); }
    Order order(const QList<CartItem>& lines, std::optional<qint64> table = std::nullopt)
    {
        // The order takes its creation time from the clock, so set the clock before calling this.
        // With no table given the optional stays empty and the order is a take-away.
        return orders().createOrder(lines, {}, table, 1, 0);
    }
    // Order carries its id as text while the service takes a number, hence the conversion. The
    // payment belongs to the clock time at this call, which may be a later day than the order's
    // creation.
    void pay(const Order& o) { orders().payOrder(o.id.toLongLong(), QStringLiteral("cash"), 1); }

private slots:
    void init()
    {
        // QtTest runs init() before each test function and again before each data row, so rows
        // never see one another's orders.
        m_fixture = std::make_unique<ScreenFixture>();
        m_clock = std::make_unique<FixedClock>(kNoon);
    }
    void cleanup()
    {
        // The context goes first because it works on the database in the fixture's folder.
        // View-models are locals of the test functions, so they are already gone when their
        // context is destroyed here.
        m_context.reset();
        m_clock.reset();
        m_fixture.reset();
    }

    void figuresFollowTheLocalDay_data();
    void figuresFollowTheLocalDay();
    void bestSellersRankAndScale();
    void latestOrderRowsShowTableStaffAndStatus();
    void failedFirstLoadShowsTheErrorAndRetryRecovers();
    void failedLaterLoadKeepsTheLastFigures();
    void timerReloadsWhileAlive();
};

// The scenario column picks the set-up branch in the test below; the others are expected results.
// Values must be streamed in the order and with the types of the columns added here.
void OwnerDashboardTest::figuresFollowTheLocalDay_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("sales");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("topItems");
    QTest::addColumn<int>("recent");
    QTest::addRow("no orders at all") << "none"
                                      << "0 ກີບ"
                                      << "0 ລາຍການ" << false << 0;
    // Two older orders, one paid and one open, fill the latest orders but none of today's figures:
    // that list is not bound to the day, while the best sellers are.
    QTest::addRow("orders only from earlier days") << "earlier"
                                                   << "0 ກີບ"
                                                   << "0 ລາຍການ" << false << 2;
    QTest::addRow("pending today counts, sells nothing") << "pending"
                                                         << "0 ກີບ"
                                                         << "1 ລາຍການ" << true << 1;
    // Sales go by the day of payment, the order count and best sellers by the day of creation.
    // Created at 23:50 on the 6th and paid at 00:05 on the 7th, one coffee gives 15,000 in sales
    // and a count of 0.
    QTest::addRow("created yesterday, paid today") << "paidToday"
                                                   << "15,000 ກີບ"
                                                   << "0 ລາຍການ" << false << 1;
}

void OwnerDashboardTest::figuresFollowTheLocalDay()
{
    QFETCH(QString, scenario);
    const MenuItem coffee = item(1, QStringLiteral("Lao Coffee"), 15000);
    if (scenario == QLatin1String("earlier")) {
        m_clock->set(kNoon.addDays(-2));
        pay(order({cartLine(coffee, 1)}));
        m_clock->set(kNoon.addDays(-1));
        order({cartLine(coffee, 3)});
    } else if (scenario == QLatin1String("pending")) {
        order({cartLine(coffee, 2)});
    } else if (scenario == QLatin1String("paidToday")) {
        m_clock->set(localTime(2025, 3, 6, 23, 50));
        const Order late = order({cartLine(coffee, 1)});
        m_clock->set(localTime(2025, 3, 7, 0, 5));
        pay(late);
    }
    // The scenarios leave the clock at different times. It must be back at noon before the load,
    // which takes both "today" and the 12:00 stamp from it.
    m_clock->set(kNoon);

    DashboardViewModel vm;

    // Attached before setContext() so that the model changes of the first load are checked too.
    checkModels(&vm);
    QVERIFY(vm.loading());
    vm.setContext(&context());
    // No event loop runs between these calls, so the first load has to be finished when
    // setContext() returns.
    QVERIFY(!vm.loading());
    QVERIFY(vm.hasData());
    QCOMPARE(vm.errorText(), QString());
    QTEST(vm.todaySalesText(), "sales");
    QTEST(vm.todayOrdersText(), "count");
    QTEST(vm.hasTopItems(), "topItems");
    QFETCH(int, recent);
    QCOMPARE(vm.recentOrders()->rowCount(), recent);
    QCOMPARE(vm.hasRecentOrders(), recent > 0);
    QCOMPARE(vm.lastUpdatedText(), QStringLiteral("ອັບເດດລ່າສຸດ: 12:00"));
}

void OwnerDashboardTest::bestSellersRankAndScale()
{
    // Five items sold 8, 6, 4, 2 and 1 times; a cancelled line of the first counts for nothing.
    const QList<int> sold = {8, 6, 4, 2, 1};
    for (int i = 0; i < sold.size(); ++i)
        order({cartLine(item(i + 1, QStringLiteral("Item %1").arg(i + 1), 1000), sold[i])});
    // If the cancelled 50 were counted, item 1 would stand at 58 instead of 8 and every fraction
    // below would shrink, since the first item is the scale for the rest.
    const Order withCancel = order({cartLine(item(1, QStringLiteral("Item 1"), 1000), 50)});
    orders().cancelOrderItem(withCancel.items[0].id->toLongLong());

    DashboardViewModel vm;

    checkModels(&vm);
    vm.setContext(&context());
    DashboardTopItemModel* top = vm.topItems();
    QAbstractItemModelTester tester(top, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(top->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(cell(top, row, "rank").toInt(), row + 1);
        QCOMPARE(cell(top, row, "countText").toString(), QStringLiteral("%1 ຈານ").arg(sold[row]));
        // The fraction is the count divided by the best seller's count: 8 gives 1.0, 6 gives 0.75
        // and 1 gives 0.125.
        QCOMPARE(cell(top, row, "fraction").toDouble(), sold[row] / 8.0);
    }
    QVERIFY(cell(top, 0, "podium").toBool());
    QVERIFY(cell(top, 2, "podium").toBool());
    QVERIFY2(!cell(top, 3, "podium").toBool(), "the fourth best seller gets the grey badge");
}

void OwnerDashboardTest::latestOrderRowsShowTableStaffAndStatus()
{
    const MenuItem coffee = item(1, QStringLiteral("Lao Coffee"), 15000);
    // A second user takes the payment, so row 3 can show that a paid order names who received the
    // money and not who created it.
    const qint64 cashier = m_fixture->addUser(QStringLiteral("kham"), QStringLiteral("pass-1234"),
                                              QStringLiteral("cashier"), true);
    m_clock->set(kNoon.addSecs(-300));
    const Order takeAway = order({cartLine(coffee, 1)});
    orders().payOrder(takeAway.id.toLongLong(), QStringLiteral("cash"), cashier);
    m_clock->set(kNoon.addSecs(-200));
    const Order onTable = order({cartLine(coffee, 2)}, 3);
    m_clock->set(kNoon.addSecs(-100));
    const Order cancelled = order({cartLine(coffee, 1)});
    orders().cancelOrderItem(cancelled.items[0].id->toLongLong());
    // The clock has not moved since the cancelled order, yet this one is expected above it: at
    // equal times the later order comes first. The update is needed because order() passes a user
    // along.
    m_fixture->db.execute(QStringLiteral("UPDATE orders SET created_by_user_id = NULL WHERE id = ?"),
                          {order({cartLine(coffee, 1)}).id});
    m_clock->set(kNoon);

    DashboardViewModel vm;

    checkModels(&vm);
    vm.setContext(&context());
    DashboardOrderModel* rows = vm.recentOrders();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rows->rowCount(), 4);

    // Newest first: the order nobody is named on, the cancelled one, the table order, the take-away.
    QCOMPARE(cell(rows, 0, "staffText").toString(), QString());
    // The database admits only the three known codes; any other would show as it is, in grey.
    QCOMPARE(DashboardOrderModel::statusText(QStringLiteral("refunded")), QStringLiteral("refunded"));
    QCOMPARE(DashboardOrderModel::statusKind(QStringLiteral("refunded")), QStringLiteral("other"));

    QCOMPARE(cell(rows, 1, "statusText").toString(), QStringLiteral("ຍົກເລີກ"));
    QCOMPARE(cell(rows, 1, "statusKind").toString(), QStringLiteral("cancelled"));

    const QString tableNumber = onTable.tableNumber;
    // Guards the comparisons below, which would prove nothing about the table if its number were
    // empty.
    QVERIFY(!tableNumber.isEmpty());
    QCOMPARE(cell(rows, 2, "title").toString(),
             u'#' + onTable.orderNumber + QStringLiteral(" — ໂຕະ ") + tableNumber);
    QCOMPARE(cell(rows, 2, "badgeText").toString(), tableNumber);
    QCOMPARE(cell(rows, 2, "statusText").toString(), QStringLiteral("ກຳລັງເຮັດ"));
    QCOMPARE(cell(rows, 2, "staffText").toString(),
             QStringLiteral("ຮັບ order ໂດຍ: ") + onTable.createdByName.value());
    QVERIFY(!cell(rows, 2, "staffPaid").toBool());

    QCOMPARE(cell(rows, 3, "title").toString(), u'#' + takeAway.orderNumber);
    QCOMPARE(cell(rows, 3, "badgeText").toString(), QStringLiteral("—"));
    QCOMPARE(cell(rows, 3, "statusText").toString(), QStringLiteral("ຊຳລະແລ້ວ"));
    QCOMPARE(cell(rows, 3, "staffText").toString(), QStringLiteral("ຜູ້ຮັບເງິນ: KHAM"));
    QVERIFY(cell(rows, 3, "staffPaid").toBool());
    QCOMPARE(cell(rows, 3, "totalText").toString(), QStringLiteral("15,000 ກີບ"));
    QCOMPARE(cell(rows, 3, "createdText").toString(), QStringLiteral("07/03 11:55"));
}

void OwnerDashboardTest::failedFirstLoadShowsTheErrorAndRetryRecovers()
{
    order({cartLine(item(1, QStringLiteral("Lao Coffee"), 15000), 1)});
    // Renaming the table makes the load fail while keeping its rows. It has to follow order() and
    // precede setContext(), which loads at once.
    m_fixture->db.execute(QStringLiteral("ALTER TABLE order_items RENAME TO order_items_away"));

    DashboardViewModel vm;

    checkModels(&vm);
    vm.setContext(&context());
    QVERIFY(!vm.loading());
    QVERIFY(!vm.hasData());
    QVERIFY2(vm.errorText().contains(QStringLiteral("order_items")), qPrintable(vm.errorText()));
    QVERIFY(!vm.errorText().contains(QStringLiteral("Exception: ")));

    m_fixture->db.execute(QStringLiteral("ALTER TABLE order_items_away RENAME TO order_items"));
    vm.load();
    QVERIFY(vm.hasData());
    QCOMPARE(vm.errorText(), QString());
    QCOMPARE(vm.todayOrdersText(), QStringLiteral("1 ລາຍການ"));
}

void OwnerDashboardTest::failedLaterLoadKeepsTheLastFigures()
{
    const Order first = order({cartLine(item(1, QStringLiteral("Lao Coffee"), 15000), 1)});
    pay(first);
    DashboardViewModel vm;
    checkModels(&vm);
    vm.setContext(&context());
    QCOMPARE(vm.todaySalesText(), QStringLiteral("15,000 ກີບ"));

    // An hour later the stamp would read 13:00, so finding 12:00 below shows that the failed load
    // left it alone.
    m_clock->set(kNoon.addSecs(3600));
    m_fixture->db.execute(QStringLiteral("ALTER TABLE order_items RENAME TO order_items_away"));
    vm.load();
    QVERIFY(vm.hasData());
    QCOMPARE(vm.todaySalesText(), QStringLiteral("15,000 ກີບ"));
    QCOMPARE(vm.recentOrders()->rowCount(), 1);
    QCOMPARE(vm.lastUpdatedText(), QStringLiteral("ອັບເດດລ່າສຸດ: 12:00"));
}

void OwnerDashboardTest::timerReloadsWhileAlive()
{
    DashboardViewModel vm;
    checkModels(&vm);
    QCOMPARE(vm.refreshInterval(), 30000);
    QVERIFY(!vm.refreshActive());
    vm.setContext(&context());
    QVERIFY(vm.refreshActive());
    // The timer is already running with 30 seconds here, so the shorter interval must take effect
    // on a running timer; otherwise QTRY_COMPARE, which waits 5 seconds by default, would give up
    // first.
    vm.setRefreshInterval(50);
    QCOMPARE(vm.todayOrdersText(), QStringLiteral("0 ລາຍການ"));
    // Nothing calls load() after this order, so the new count can only come from the timer, which
    // fires while QTRY_COMPARE runs the event loop.
    order({cartLine(item(1, QStringLiteral("Lao Coffee"), 15000), 1)});
    QTRY_COMPARE(vm.todayOrdersText(), QStringLiteral("1 ລາຍການ"));
}

QTEST_MAIN(OwnerDashboardTest)
#include "owner_dashboard_test.moc"
