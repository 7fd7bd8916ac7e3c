// Orders: amounts, numbering, atomic writes, payment, line cancellation and the dashboard day.
#include "db/database.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The date part is what the expected order numbers start with: 7 March 2025 gives 20250307.
const QDateTime kMorning = localTime(2025, 3, 7, 9, 30);

// Reads any single number, including flags such as is_cancelled. A null value converts to 0, so an
// expected 0 does not tell a stored zero from a null.
qint64 count(Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toLongLong();
}

// Coffee 15000 × 2 and tea 12000 × 1, the lines of the worked example.
QList<CartItem> coffeeAndTea()
{
    // Tests rely on this order: items[0] is the coffee line and items[1] the tea line. The
    // subtotal is 2 × 15000 + 12000 = 42000, the figure that the expected totals start from. The
    // item ids must exist in the seeded menu, because order lines carry a foreign key to it.
    return {
        cartLine(
            menuItem(QStringLiteral("1"), QStringLiteral("Lao Coffee"), 15000, QStringLiteral("counter")), 2,
            QStringLiteral("less sugar")),
        cartLine(menuItem(QStringLiteral("2"), QStringLiteral("Iced Tea"), 12000, QStringLiteral("counter")),
                 1)};
}
} // namespace

// Each test opens its own temporary database, so order ids and daily numbers start afresh and the
// tests can run in any order. The folder is declared before the clock and the service, so it is
// destroyed after them. Tests that check times or order numbers also pin the clock.
class OrderServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void aVoidRecordsWhyWhoAndWhen_data();
    void aVoidRecordsWhyWhoAndWhen();
    void createOrderStoresAmountsAndSnapshots_data();
    void createOrderStoresAmountsAndSnapshots();
    void createOrderRefusesAnEmptyCart();
    void lineWithoutNumericItemIdIsStoredUnlinked();
    void orderNumbersFollowTheLocalDay();
    void sequenceGrowsPastFourDigits();
    void failedCreateLeavesNothingBehind();
    void cancellingLinesRecomputesAndFinallyCancels();
    void failedCancelLeavesTheLineActive();
    void paidOrdersKeepTheirLines();
    void missingIdsReportTheirTexts();
    void payOrderOnlyMovesPendingOrders();
    void activeOrdersAreOldestFirstWithoutCancelledLines();
    void dashboardCountsEachEventOnItsOwnDay();
    void dashboardBestSellersAndRecentOrders();
};

// The total never falls below zero, yet the discount is stored as given: 42000 − 5000 = 37000,
// while 42000 − 50000 gives a total of 0 and a stored discount of 50000.
void OrderServiceTest::createOrderStoresAmountsAndSnapshots_data()
{
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("total");
    QTest::addRow("discount 5000") << 5000.0 << 37000.0;
    QTest::addRow("discount above subtotal keeps its amount") << 50000.0 << 0.0;
    QTest::addRow("no discount") << 0.0 << 42000.0;
}

void OrderServiceTest::createOrderStoresAmountsAndSnapshots()
{
    QFETCH(double, discount);
    QFETCH(double, total);
    TempDataFolder folder;
    // The clock has to be fixed before the order is created, since both the order number and
    // createdAt are taken from it.
    FixedClock clock(kMorning);
    Database& db = folder.seededDatabase();
    OrderService service(db);

    const Order order = service.createOrder(coffeeAndTea(), std::nullopt, 2, 1, discount);

    QVERIFY(order.id.toLongLong() > 0);
    QCOMPARE(order.orderNumber, QStringLiteral("20250307-0001"));
    QCOMPARE(order.status, QStringLiteral("pending"));
    QCOMPARE(order.subtotal, 42000.0);
    QCOMPARE(order.discount, discount);
    QCOMPARE(order.total, total);
    // Table 2 and user 1 are passed as ids; the order that comes back carries the table's number
    // and the user's name, looked up in the seeded rows.
    QCOMPARE(order.tableNumber, QStringLiteral("2"));
    QCOMPARE(order.createdByName, std::optional<QString>(QStringLiteral("Owner")));
    QCOMPARE(order.createdAt, kMorning);
    QCOMPARE(order.paymentMethod, std::nullopt);
    QCOMPARE(order.items.size(), 2);
    QCOMPARE(order.items[0].nameSnapshot, QStringLiteral("Lao Coffee"));
    QCOMPARE(order.items[0].nameLaoSnapshot, QStringLiteral("Lao Coffee (ລາວ)"));
    QCOMPARE(order.items[0].quantity, 2);
    QCOMPARE(order.items[0].priceSnapshot, 15000.0);
    QCOMPARE(order.items[0].note, std::optional<QString>(QStringLiteral("less sugar")));
    QCOMPARE(order.items[0].station, QStringLiteral("counter"));
    QCOMPARE(order.items[1].note, std::nullopt);

    // The snapshot is frozen: a later price change on the menu leaves the stored line alone.
    db.execute(QStringLiteral("UPDATE menu_items SET price = 99999, name = 'Renamed' WHERE id = 1"));
    const Order reread = service.fetchOrderById(order.id.toLongLong());
    QCOMPARE(reread, order);
}

void OrderServiceTest::createOrderRefusesAnEmptyCart()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService service(db);
    try {
        service.createOrder({}, QStringLiteral("cash"), std::nullopt, 1, 0);
        // Reached only if no exception was thrown. Without this line a service that accepted the
        // empty cart would get past the try block unnoticed.
        QFAIL("an empty cart was stored");
    } catch (const ArgumentError& e) {
        QCOMPARE(e.message(), QStringLiteral("createOrder: items must not be empty"));
    }
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM orders")), 0);
}

// An item id that is not a number, such as "custom-1", cannot refer to a menu row, so its link is
// stored as NULL and the foreign key does not apply. The "3" next to it is stored as the number 3.
void OrderServiceTest::lineWithoutNumericItemIdIsStoredUnlinked()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const Order order = service.createOrder(
        {cartLine(menuItem(QStringLiteral("custom-1"), QStringLiteral("Open price"), 5000), 1),
         cartLine(menuItem(QStringLiteral("3"), QStringLiteral("Khao Piak"), 25000), 1)},
        QStringLiteral("cash"), std::nullopt, std::nullopt, 0);
    QCOMPARE(order.paymentMethod, std::optional<QString>(QStringLiteral("cash")));
    QCOMPARE(order.tableNumber, QString());
    // Ordering by id returns the lines in the order they were inserted, which puts the custom line
    // at index 0.
    const auto links = db.query(QStringLiteral("SELECT menu_item_id FROM order_items ORDER BY id"));
    QVERIFY(links[0].value(QStringLiteral("menu_item_id")).isNull());
    QCOMPARE(links[1].value(QStringLiteral("menu_item_id")).toLongLong(), 3);
}

// The sequence is the count of numbers already carrying the day's prefix, plus one, and not the
// highest number plus one. On 8 March the single row 0007 is there, so the next order becomes
// 0002. The row '20250307' has no dash and sequence, so it does not count and that day starts at
// 0001.
void OrderServiceTest::orderNumbersFollowTheLocalDay()
{
    TempDataFolder folder;
    FixedClock clock(localTime(2025, 3, 7, 23, 58));
    Database& db = folder.seededDatabase();
    OrderService service(db);
    // Numbers of the neighbouring days must not be counted as today's.
    db.execute(
        QStringLiteral("INSERT INTO orders (order_number, created_at) VALUES "
                       "('20250306-0001', '2025-03-06 10:00:00'), ('20250306-0002', '2025-03-06 10:00:00'), "
                       "('20250308-0007', '2025-03-08 10:00:00'), ('20250307', '2025-03-07 10:00:00')"));

    QCOMPARE(service.createOrder(coffeeAndTea(), {}, {}, {}, 0).orderNumber, QStringLiteral("20250307-0001"));
    QCOMPARE(service.createOrder(coffeeAndTea(), {}, {}, {}, 0).orderNumber, QStringLiteral("20250307-0002"));
    // Three minutes after 23:58 the local date has changed, and the prefix with it. The sequence
    // restarts from what is stored for the new day.
    clock.set(localTime(2025, 3, 8, 0, 1));
    QCOMPARE(service.createOrder(coffeeAndTea(), {}, {}, {}, 0).orderNumber, QStringLiteral("20250308-0002"));
    clock.set(localTime(2025, 3, 9, 0, 0));
    QCOMPARE(service.createOrder(coffeeAndTea(), {}, {}, {}, 0).orderNumber, QStringLiteral("20250309-0001"));
}

// Fills a day with 9999 numbers written straight to the table, then checks that the four-digit
// padding is a minimum width and not a limit.
void OrderServiceTest::sequenceGrowsPastFourDigits()
{
    TempDataFolder folder;
    FixedClock clock(kMorning);
    Database& db = folder.seededDatabase();
    {
        // One transaction around the inserts spares a separate commit for each of the 9999 rows.
        // The block ends it before the service starts writing.
        Transaction tx(db);
        for (int n = 1; n <= 9999; ++n) {
            // The number is padded with zeros to four digits, so 7 becomes 20250307-0007, the form
            // the service itself produces.
            db.execute(QStringLiteral(
                           "INSERT INTO orders (order_number, created_at) VALUES (?, '2025-03-07 08:00:00')"),
                       {QStringLiteral("20250307-%1").arg(n, 4, 10, QLatin1Char('0'))});
        }
        tx.commit();
    }
    OrderService service(db);
    QCOMPARE(service.createOrder(coffeeAndTea(), {}, {}, {}, 0).orderNumber,
             QStringLiteral("20250307-10000"));
    // The second order shows that a five-digit number is counted too. Picking the highest number
    // by text would fail here, because "9999" sorts after "10000" and 10000 would be handed out
    // twice.
    QCOMPARE(service.createOrder(coffeeAndTea(), {}, {}, {}, 0).orderNumber,
             QStringLiteral("20250307-10001"));
}

void OrderServiceTest::failedCreateLeavesNothingBehind()
{
    TempDataFolder folder;
    FixedClock clock(kMorning);
    Database& db = folder.seededDatabase();
    OrderService service(db);
    // The second line points at a menu item that does not exist: its insert breaks the foreign
    // key after the order row and the first line were already written.
    QList<CartItem> lines = coffeeAndTea();
    lines.append(cartLine(menuItem(QStringLiteral("404"), QStringLiteral("Ghost"), 1000), 1));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.createOrder(lines, {}, 1, 1, 0));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM orders")), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM order_items")), 0);
    // The failed call must also end its transaction. One left open would swallow later writes into
    // it or make the next begin fail.
    QVERIFY(!db.inTransaction());

    // A table that does not exist fails as well; the day's numbering is untouched by both.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.createOrder(coffeeAndTea(), {}, 77, 1, 0));
    // The first number of the day is still free, because neither failed attempt left a row to be
    // counted.
    QCOMPARE(service.createOrder(coffeeAndTea(), {}, 1, 1, 0).orderNumber, QStringLiteral("20250307-0001"));
}

void OrderServiceTest::aVoidRecordsWhyWhoAndWhen_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("stored"); // empty: refused, nothing cancelled
    // The second column is the text expected in the table. Surrounding blanks and line breaks are
    // trimmed first, so a reason made only of spaces ends up empty and is refused like a missing
    // one.
    QTest::addRow("a reason") << QStringLiteral("ລູກຄ້າປ່ຽນໃຈ") << QStringLiteral("ລູກຄ້າປ່ຽນໃຈ");
    QTest::addRow("spaces around it") << QStringLiteral("  ສັ່ງຜິດ \n") << QStringLiteral("ສັ່ງຜິດ");
    QTest::addRow("no reason") << QString() << QString();
    QTest::addRow("only spaces") << QStringLiteral("   ") << QString();
}

// One body serves both outcomes, told apart by the stored column. A void that succeeds although a
// refusal was expected fails inside the try block; a refusal that was not expected fails at the
// first check in the handler.
void OrderServiceTest::aVoidRecordsWhyWhoAndWhen()
{
    QFETCH(QString, reason);
    QFETCH(QString, stored);
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    FixedClock clock(localTime(2026, 3, 2, 19, 30));
    OrderService service(db);
    const Order order = service.createOrder(coffeeAndTea(), {}, 1, 1, 0);
    const qint64 teaLine = order.items[1].id->toLongLong();
    try {
        service.voidOrderItem(teaLine, reason, 1);
        QVERIFY2(!stored.isEmpty(), "voided without a reason");
    } catch (const ArgumentError& e) {
        QVERIFY(stored.isEmpty());
        QCOMPARE(e.message(), OrderService::kVoidReasonMissing);
        // A refusal has to come before any write: the line is still active and no void row exists.
        QCOMPARE(count(db, QStringLiteral("SELECT is_cancelled FROM order_items WHERE id = ?"), {teaLine}),
                 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM order_voids")), 0);
        return;
    }
    QCOMPARE(count(db, QStringLiteral("SELECT is_cancelled FROM order_items WHERE id = ?"), {teaLine}), 1);
    // The result is dereferenced without a check, which needs a row to exist. The query has no
    // condition because this fresh database holds no other void.
    const Row row = *db.queryOne(QStringLiteral("SELECT * FROM order_voids"));
    QCOMPARE(row.value(QStringLiteral("order_id")).toLongLong(), order.id.toLongLong());
    QCOMPARE(row.value(QStringLiteral("order_item_id")).toLongLong(), teaLine);
    QCOMPARE(row.value(QStringLiteral("reason")).toString(), stored);
    QCOMPARE(row.value(QStringLiteral("voided_by_user_id")).toLongLong(), 1);
    // The time is stored as local text in whole seconds, taken from the pinned clock.
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), QStringLiteral("2026-03-02 19:30:00"));
    // Voiding it again (a double tap) records nothing more.
    service.voidOrderItem(teaLine, reason, 1);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM order_voids")), 1);
}

// Follows one order down to nothing. It starts at 42000 − 5000 = 37000. Without the tea it is
// 30000 − 5000 = 25000. Without the coffee the subtotal is 0, the total stops at 0 instead of
// −5000, and the order itself becomes cancelled.
void OrderServiceTest::cancellingLinesRecomputesAndFinallyCancels()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const Order order = service.createOrder(coffeeAndTea(), {}, 1, 1, 5000);
    const qint64 orderId = order.id.toLongLong();
    const qint64 coffeeLine = order.items[0].id->toLongLong();
    const qint64 teaLine = order.items[1].id->toLongLong();

    const CancelResult first = service.cancelOrderItem(teaLine);
    // The extra parentheses are needed: the preprocessor would otherwise split the braced
    // initialiser at its commas and see too many macro arguments.
    QCOMPARE(first, (CancelResult{.orderId = orderId,
                                  .orderItemId = teaLine,
                                  .newSubtotal = 30000.0,
                                  .newTotal = 25000.0,
                                  .orderCancelled = false}));

    // Cancelling the same line again changes nothing and answers the stored amounts.
    QCOMPARE(service.cancelOrderItem(teaLine), first);

    // The active list leaves out the cancelled line, whereas fetchOrderById further down still
    // returns both lines with their flags.
    QCOMPARE(service.fetchActiveOrders().first().items.size(), 1);

    const CancelResult last = service.cancelOrderItem(coffeeLine);
    QCOMPARE(last, (CancelResult{.orderId = orderId,
                                 .orderItemId = coffeeLine,
                                 .newSubtotal = 0.0,
                                 .newTotal = 0.0,
                                 .orderCancelled = true}));

    const Order stored = service.fetchOrderById(orderId);
    QCOMPARE(stored.status, QStringLiteral("cancelled"));
    // The discount keeps its original amount even though no line is left for it to reduce.
    QCOMPARE(stored.discount, 5000.0);
    QCOMPARE(stored.items.size(), 2);
    QVERIFY(stored.items[0].isCancelled && stored.items[1].isCancelled);
    QVERIFY(service.fetchActiveOrders().isEmpty());
    // Asking again on an order that is already cancelled is answered, not refused. Only a paid
    // order makes this call throw.
    QCOMPARE(service.cancelOrderItem(coffeeLine).orderCancelled, true);
}

void OrderServiceTest::failedCancelLeavesTheLineActive()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const Order order = service.createOrder(coffeeAndTea(), {}, 1, 1, 0);
    // The order update is the last write of a cancellation; make it fail after the line was marked.
    refuseUpdates(db, QStringLiteral("refuse_totals"), QStringLiteral("orders"), QStringLiteral("subtotal"),
                  QStringLiteral("forced failure"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.cancelOrderItem(order.items[1].id->toLongLong()));
    allowUpdates(db, QStringLiteral("refuse_totals"), QStringLiteral("orders"));

    const Order stored = service.fetchOrderById(order.id.toLongLong());
    // Comparing whole orders covers amounts, status and line flags together, so a half-finished
    // cancellation shows wherever it left a trace.
    QCOMPARE(stored, order);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM order_items WHERE cancelled_at IS NOT NULL")), 0);
}

// Payment freezes an order. The copy is read after paying, so the later comparison also covers the
// payment fields, not just the amounts.
void OrderServiceTest::paidOrdersKeepTheirLines()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const Order order = service.createOrder(coffeeAndTea(), {}, 1, 1, 5000);
    QVERIFY(service.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1));
    const Order paid = service.fetchOrderById(order.id.toLongLong());

    // The money was taken for 37000: no line of that sale may change its stored amounts.
    try {
        service.cancelOrderItem(order.items[1].id->toLongLong());
        QFAIL("a paid order's line was cancelled");
    } catch (const StateError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("paid")), qPrintable(e.message()));
    }
    QCOMPARE(service.fetchOrderById(order.id.toLongLong()), paid);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM order_items WHERE is_cancelled = 1")), 0);
    // The refusal must not leave a transaction open, since the same connection goes on to store
    // the next order.
    QVERIFY(!db.inTransaction());

    // A pending order next to it still cancels as before.
    const Order pending = service.createOrder(coffeeAndTea(), {}, 1, 1, 0);
    // 42000 less the tea at 12000, with no discount.
    QCOMPARE(service.cancelOrderItem(pending.items[1].id->toLongLong()).newTotal, 30000.0);
}

// The messages are compared whole, including the id that was asked for, so changing their wording
// means changing this test.
void OrderServiceTest::missingIdsReportTheirTexts()
{
    TempDataFolder folder;
    OrderService service(folder.seededDatabase());
    try {
        service.fetchOrderById(4242);
        QFAIL("no error for a missing order");
    } catch (const StateError& e) {
        QCOMPARE(e.message(), QStringLiteral("Order id=4242 not found after insert"));
    }
    try {
        service.cancelOrderItem(77);
        QFAIL("no error for a missing line");
    } catch (const StateError& e) {
        QCOMPARE(e.message(), QStringLiteral("order_item id=77 not found"));
    }
}

void OrderServiceTest::payOrderOnlyMovesPendingOrders()
{
    TempDataFolder folder;
    FixedClock clock(kMorning);
    Database& db = folder.seededDatabase();
    // A second user is needed to tell the payer from user 1, who created the order and makes the
    // second payment attempt.
    const qint64 cashier = db.insert(QStringLiteral("INSERT INTO users (username, password_hash, name, role) "
                                                    "VALUES ('kham', 'x', 'Kham', 'cashier')"));
    OrderService service(db);
    const qint64 orderId = service.createOrder(coffeeAndTea(), {}, 1, 1, 0).id.toLongLong();

    QVERIFY(service.payOrder(orderId, QStringLiteral("qr"), cashier));
    clock.set(kMorning.addSecs(600));
    // The second attempt differs in method, user and time, so overwriting any of them would show
    // below. It answers false and does not throw.
    QVERIFY(!service.payOrder(orderId, QStringLiteral("cash"), 1));

    const Order paid = service.fetchOrderById(orderId);
    QCOMPARE(paid.status, QStringLiteral("paid"));
    QCOMPARE(paid.paymentMethod, std::optional<QString>(QStringLiteral("qr")));
    QCOMPARE(paid.paidByName, std::optional<QString>(QStringLiteral("Kham")));
    QCOMPARE(paid.paidAt, std::optional<QDateTime>(kMorning));

    // A cancelled order can no longer be paid.
    const Order other = service.createOrder({coffeeAndTea().first()}, {}, 2, 1, 0);
    service.cancelOrderItem(other.items[0].id->toLongLong());
    QVERIFY(!service.payOrder(other.id.toLongLong(), QStringLiteral("cash"), 1));
    QCOMPARE(service.fetchOrderById(other.id.toLongLong()).status, QStringLiteral("cancelled"));
}

// The stamps are 09:30 for the first order, 09:31 for the paid one and the second, and 09:29 for
// the one stored last. Sorting by creation time therefore gives earliest, first, second, and the
// paid order is left out.
void OrderServiceTest::activeOrdersAreOldestFirstWithoutCancelledLines()
{
    TempDataFolder folder;
    FixedClock clock(kMorning);
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const Order first = service.createOrder(coffeeAndTea(), {}, 1, 1, 0);
    clock.set(kMorning.addSecs(60));
    const Order paid = service.createOrder(coffeeAndTea(), {}, 2, 1, 0);
    service.payOrder(paid.id.toLongLong(), QStringLiteral("cash"), 1);
    const Order second = service.createOrder(coffeeAndTea(), {}, 3, 1, 0);
    clock.set(kMorning.addSecs(-60)); // an order stamped earlier but stored later still sorts first
    const Order earliest = service.createOrder(coffeeAndTea(), {}, 4, 1, 0);
    service.cancelOrderItem(first.items[0].id->toLongLong());

    const QList<Order> active = service.fetchActiveOrders();
    QCOMPARE(active.size(), 3);
    QCOMPARE(active[0].id, earliest.id);
    QCOMPARE(active[1].id, first.id);
    QCOMPARE(active[2].id, second.id);
    QCOMPARE(active[1].items.size(), 1);
    QCOMPARE(active[1].items[0].nameSnapshot, QStringLiteral("Iced Tea"));
    // The coffee line of 30000 was cancelled, which leaves 42000 − 30000 = 12000.
    QCOMPARE(active[1].subtotal, 12000.0);
    QCOMPARE(active[2].items.size(), 2);
}

// An order created at 23:59:30 and paid at 00:00:10 belongs to two days. Its 40000 count as sales
// on the day of payment, while the order count and the best sellers go by the day of creation.
void OrderServiceTest::dashboardCountsEachEventOnItsOwnDay()
{
    TempDataFolder folder;
    FixedClock clock(localTime(2025, 3, 7, 23, 59, 30));
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const Order lateOrder = service.createOrder(coffeeAndTea(), {}, 1, 1, 2000); // total 40000
    clock.set(localTime(2025, 3, 8, 0, 0, 10));
    service.payOrder(lateOrder.id.toLongLong(), QStringLiteral("cash"), 1);

    DashboardData secondDay = service.fetchDashboard();
    QCOMPARE(secondDay.todaySales, 40000.0);
    QCOMPARE(secondDay.todayOrders, 0);
    QVERIFY(secondDay.topItems.isEmpty());

    // The clock goes back to the last second of the first day. The payment already stored for 8
    // March must not leak into that day's sales.
    clock.set(localTime(2025, 3, 7, 23, 59, 59));
    DashboardData firstDay = service.fetchDashboard();
    QCOMPARE(firstDay.todaySales, 0.0);
    QCOMPARE(firstDay.todayOrders, 1);
    QCOMPARE(firstDay.topItems.size(), 2);

    clock.set(localTime(2025, 3, 9, 0, 0, 0));
    const DashboardData thirdDay = service.fetchDashboard();
    QCOMPARE(thirdDay.todaySales, 0.0);
    QCOMPARE(thirdDay.todayOrders, 0);
    QCOMPARE(thirdDay.recentOrders.size(), 1); // the newest orders ignore the day
}

// Today's coffee is 11 × 2 + 1 = 23 and today's tea 11 × 1 + 1 = 12. The 50 piak belong to
// yesterday and the 30 were cancelled, so piak does not appear. Pending orders count towards best
// sellers, but only the paid coffee of 15000 counts as sales.
void OrderServiceTest::dashboardBestSellersAndRecentOrders()
{
    TempDataFolder folder;
    FixedClock clock(kMorning);
    Database& db = folder.seededDatabase();
    OrderService service(db);
    const MenuItem coffee = menuItem(QStringLiteral("1"), QStringLiteral("Lao Coffee"), 15000);
    const MenuItem tea = menuItem(QStringLiteral("2"), QStringLiteral("Iced Tea"), 12000);
    const MenuItem piak = menuItem(QStringLiteral("3"), QStringLiteral("Khao Piak"), 25000);

    clock.set(kMorning.addDays(-1));
    service.createOrder({cartLine(piak, 50)}, {}, {}, {}, 0); // yesterday: not today's best seller
    clock.set(kMorning);
    for (int i = 0; i < 11; ++i) {
        clock.set(kMorning.addSecs(i));
        service.createOrder({cartLine(tea, 1), cartLine(coffee, 2)}, {}, {}, {}, 0); // stays pending
    }
    // The clock still stands at the last loop step, so this order, the next one and the eleventh
    // share one timestamp.
    const Order withCancel = service.createOrder({cartLine(piak, 30), cartLine(tea, 1)}, {}, {}, {}, 0);
    service.cancelOrderItem(withCancel.items[0].id->toLongLong());
    const Order paid = service.createOrder({cartLine(coffee, 1)}, {}, {}, {}, 0);
    service.payOrder(paid.id.toLongLong(), QStringLiteral("cash"), 1);

    const DashboardData data = service.fetchDashboard();
    // Eleven from the loop, the one with a cancelled line and the paid one. Losing a line does not
    // remove an order that still has another.
    QCOMPARE(data.todayOrders, 13);
    QCOMPARE(data.todaySales, 15000.0);
    QCOMPARE(data.topItems.size(), 2);
    QCOMPARE(data.topItems[0].nameLao, QStringLiteral("Lao Coffee (ລາວ)"));
    QCOMPARE(data.topItems[0].count, 23);
    QCOMPARE(data.topItems[1].count, 12);
    // Fourteen orders are stored, yet the list stops at the newest ten.
    QCOMPARE(data.recentOrders.size(), 10);
    // Three orders tie for the newest time, so this also requires that a tie goes to the one
    // stored last.
    QCOMPARE(data.recentOrders.first().id, paid.id);
    // The dashboard list carries the orders without their lines; fetchOrderById is the call that
    // returns them.
    QVERIFY(data.recentOrders.first().items.isEmpty());
    // Equal neighbours are allowed because of the shared timestamp.
    for (qsizetype i = 1; i < data.recentOrders.size(); ++i)
        QVERIFY(data.recentOrders[i - 1].createdAt >= data.recentOrders[i].createdAt);
}

QTEST_GUILESS_MAIN(OrderServiceTest)
#include "order_service_test.moc"
