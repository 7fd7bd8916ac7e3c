// The table overview's cards and the table order dialog's read of its order, on a real file.
#include "db/database.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/table_overview.h"
#include "services/tables_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The two prices differ, so the sums below show which lines were counted: 15000 for a coffee,
// 25000 for noodles.
const MenuItem kCoffee = menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000);
const MenuItem kNoodles = menuItem(QStringLiteral("3"), QStringLiteral("Noodles"), 25000);

// Order carries its id as text, while the services and TableOverview take a number.
qint64 idOf(const Order& order)
{
    return order.id.toLongLong();
}
} // namespace

// The seeded database has five active tables with ids 1 to 5 and matching numbers. Cards come in
// that order, so table n is found at index n - 1 as long as no earlier table is closed or removed.
class TableOverviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the zone is set before any local time is built or
    // stamped.
    void initTestCase() { qputenv("TZ", "Asia/Vientiane"); }
    void noActiveTablesGiveNoCards();
    void freeTablesAreFreeCards();
    void aCardSumsEveryPendingOrderOfItsTable();
    void aTableBillHoldsEverySendAndPaysAllOrNone();
    void movingAndMergingKeepEveryLineAndTotal_data();
    void movingAndMergingKeepEveryLineAndTotal();
    void ordersOfInactiveTablesAndWalkInsShowNowhere();
    void cancelledLinesAreNotCounted();
    void findPendingOnlyAnswersPendingOrders();
    void buildKeepsTableOrderAndMatchesByNumber();
};

void TableOverviewTest::noActiveTablesGiveNoCards()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    TablesService tables(db);
    // The second argument switches the table off. The missing label means "keep it", and the
    // number is passed back unchanged because update takes it each time.
    for (const DiningTable& table : tables.fetchAll())
        tables.update(table.id, false, std::nullopt, table.number);
    QVERIFY(TableOverview::load(db).isEmpty());
}

void TableOverviewTest::freeTablesAreFreeCards()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    TablesService tables(db);
    // Removing tables 4 and 5 leaves ids 1 to 3, which the loop below matches against i + 1.
    tables.remove(4);
    tables.remove(5);
    const QList<TableInfo> cards = TableOverview::load(db);
    QCOMPARE(cards.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(cards[i].id, i + 1);
        QCOMPARE(cards[i].number, QString::number(i + 1));
        QVERIFY(!cards[i].occupied);
        QCOMPARE(cards[i].total, 0.0);
        QCOMPARE(cards[i].itemCount, 0);
        // A free card has no order to open, so the id is an empty optional and not 0.
        QVERIFY(!cards[i].orderId);
    }
}

void TableOverviewTest::aCardSumsEveryPendingOrderOfItsTable()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    // Orders are stamped from this clock. Moving it between the calls gives each order a known
    // time and lets the test set creation order against time order.
    FixedClock clock(localTime(2026, 3, 2, 12, 0));
    const Order older = orders.createOrder({cartLine(kCoffee, 2)}, std::nullopt, 5, 1, 0);
    clock.set(localTime(2026, 3, 2, 12, 10));
    const Order newer = orders.createOrder(
        {cartLine(kCoffee, 1), cartLine(kNoodles, 1), cartLine(kNoodles, 3)}, std::nullopt, 5, 1, 0);
    // Created later but stamped earlier (a clock set back): the stamp decides, not the id.
    clock.set(localTime(2026, 3, 2, 11, 0));
    orders.createOrder({cartLine(kNoodles, 1)}, std::nullopt, 5, 1, 0);

    // Each send to the kitchen is its own order; the card owes them all.
    TableInfo card = TableOverview::load(db).at(4);
    QVERIFY(card.occupied);
    // The stamps are 12:00, 12:10 and 11:00. The card opens the order stamped 12:10, although the
    // one stamped 11:00 was created last and has the highest id.
    QCOMPARE(card.orderId, idOf(newer));
    QCOMPARE(card.orderCount, 3);
    // Units are 2 in the first order, 1 + 1 + 3 in the second and 1 in the third, which makes 8.
    // Counting lines would give 5.
    QCOMPARE(card.itemCount, 8); // units, as the cart counts them
    // The first order is 30000, the second 15000 + 25000 + 75000 = 115000 and the third 25000,
    // together 170000.
    QCOMPARE(card.total, 170000.0);

    QVERIFY(orders.payOrder(idOf(newer), QStringLiteral("cash"), 1));
    card = TableOverview::load(db).at(4);
    // With the 12:10 order paid, the next latest stamp is 12:00. What remains is 2 + 1 = 3 units
    // and 30000 + 25000 = 55000.
    QCOMPARE(card.orderId, idOf(older));
    QCOMPARE(card.orderCount, 2);
    QCOMPARE(card.itemCount, 3);
    QCOMPARE(card.total, 55000.0);
}

void TableOverviewTest::aTableBillHoldsEverySendAndPaysAllOrNone()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    FixedClock clock(localTime(2026, 3, 2, 12, 0));
    const Order first = orders.createOrder({cartLine(kCoffee, 2)}, std::nullopt, 2, 1, 0);
    clock.set(localTime(2026, 3, 2, 12, 5));
    const Order second =
        orders.createOrder({cartLine(kNoodles, 1), cartLine(kCoffee, 1)}, std::nullopt, 2, 1, 5000);
    clock.set(localTime(2026, 3, 2, 12, 9));
    const Order third = orders.createOrder({cartLine(kNoodles, 2)}, std::nullopt, 2, 1, 0);
    orders.createOrder({cartLine(kNoodles, 9)}, std::nullopt, 3, 1, 0);            // another table
    orders.createOrder({cartLine(kNoodles, 9)}, std::nullopt, std::nullopt, 1, 0); // take-away

    const QList<Order> sends = TableOverview::pendingOfTable(db, 2);
    QCOMPARE(sends.size(), 3);
    // The sends come back oldest first: the order created at 12:00 leads and the one from 12:09
    // closes the list. The orders for table 3 and for take-away must not be among them.
    QCOMPARE(sends[0].orderNumber, first.orderNumber);
    QCOMPARE(sends[2].orderNumber, third.orderNumber);

    const Order bill = TableOverview::combinedBill(sends);
    // The lines are put one after another, 1 + 2 + 1 = 4. Coffee was ordered in two sends and
    // stays as two lines.
    QCOMPARE(bill.items.size(), 4);
    QCOMPARE(bill.subtotal, 30000.0 + 40000.0 + 50000.0);
    // Only the second send had a discount. The bill adds up the discounts of its sends, so the
    // total is 120000 - 5000 = 115000.
    QCOMPARE(bill.discount, 5000.0);
    QCOMPARE(bill.total, 115000.0);
    QCOMPARE(bill.tableNumber, QStringLiteral("2"));
    // The combined bill has no number of its own kind; its number text holds those of the sends it
    // covers.
    QVERIFY(bill.orderNumber.contains(first.orderNumber) && bill.orderNumber.contains(third.orderNumber));

    // One of the three paid elsewhere meanwhile: the bill is not what was shown, nothing is paid.
    QVERIFY(orders.payOrder(idOf(second), QStringLiteral("qr"), 1));
    // The list still names the second order, which is no longer pending. One such id makes the
    // whole call return false, and the two checks after it prove that the other orders were not
    // paid on the way.
    QVERIFY(!orders.payOrders({idOf(first), idOf(second), idOf(third)}, QStringLiteral("cash"), 1));
    QCOMPARE(orders.fetchOrderById(idOf(first)).status, QStringLiteral("pending"));
    QCOMPARE(orders.fetchOrderById(idOf(third)).status, QStringLiteral("pending"));

    clock.set(localTime(2026, 3, 2, 13, 0));
    QVERIFY(orders.payOrders({idOf(first), idOf(third)}, QStringLiteral("cash"), 1));
    const Order paidFirst = orders.fetchOrderById(idOf(first));
    const Order paidThird = orders.fetchOrderById(idOf(third));
    QCOMPARE(paidFirst.status, QStringLiteral("paid"));
    QCOMPARE(paidThird.paymentMethod, QStringLiteral("cash"));
    // Both orders are paid in one call with the clock held at 13:00, so they carry the same
    // payment time.
    QCOMPARE(paidFirst.paidAt, paidThird.paidAt);
    QVERIFY(TableOverview::pendingOfTable(db, 2).isEmpty());
    // With no pending order left, the card of table 2, at index 1, is free again.
    QVERIFY(!TableOverview::load(db).at(1).occupied);
}

void TableOverviewTest::movingAndMergingKeepEveryLineAndTotal_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("refused"); // empty: the move goes through
    QTest::addRow("move to a free table") << qint64(2) << qint64(4) << QString();
    // Table 3 already has a pending order in the test body, so this row adds to it, while table 4
    // in the row above starts empty.
    QTest::addRow("merge into an occupied table") << qint64(2) << qint64(3) << QString();
    QTest::addRow("the same table") << qint64(2) << qint64(2) << QStringLiteral("ກະລຸນາເລືອກໂຕະອື່ນ");
    // The test body switches table 5 off before the move, which makes it a closed target.
    QTest::addRow("a closed table") << qint64(2) << qint64(5) << QStringLiteral("ບໍ່ພົບໂຕະນີ້ ກະລຸນາໂຫລດໃໝ່");
    // No order is ever placed on table 1, so there is nothing to move from it.
    QTest::addRow("nothing open") << qint64(1) << qint64(4) << QStringLiteral("ໂຕະ 1 ບໍ່ມີອໍເດີທີ່ຍັງບໍ່ຊຳລະ");
}

void TableOverviewTest::movingAndMergingKeepEveryLineAndTotal()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QString, refused);
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    orders.createOrder({cartLine(kCoffee, 2)}, std::nullopt, 2, 1, 0);
    orders.createOrder({cartLine(kNoodles, 1), cartLine(kCoffee, 1)}, std::nullopt, 2, 1, 5000);
    orders.createOrder({cartLine(kNoodles, 3)}, std::nullopt, 3, 1, 0);
    // A paid order on the source table. It must be neither counted nor moved, or the count of 2
    // and the table_id check at the end would fail.
    const Order paid = orders.createOrder({cartLine(kNoodles, 1)}, std::nullopt, 2, 1, 0);
    orders.payOrder(idOf(paid), QStringLiteral("cash"), 1);
    // Done for every row, not just the one that aims at table 5. The move rows never use that
    // table, so it does not affect them.
    db.execute(QStringLiteral("UPDATE tables SET is_active = 0 WHERE id = 5"));
    const QList<TableInfo> before = TableOverview::load(db);
    // Finds a card by id, because positions shift once a table is closed. An id without a card
    // gives a default TableInfo.
    const auto card = [](const QList<TableInfo>& cards, qint64 id) {
        for (const TableInfo& c : cards)
            if (c.id == id)
                return c;
        return TableInfo{};
    };
    // Takes one text of all order lines as "order:quantity" pairs. A move may change which table
    // an order belongs to, but not this text, so a merge must not fold lines into another order.
    const auto lines = [&] {
        return db.scalar(QStringLiteral("SELECT group_concat(order_id || ':' || quantity) FROM order_items"));
    };
    const QVariant linesBefore = lines();

    try {
        // The return value is the number of orders moved: the two pending ones of table 2, without
        // the paid one.
        QCOMPARE(orders.moveOpenOrders(from, to), 2);
        // In a row that expects a refusal, getting this far means the move was wrongly accepted.
        QVERIFY2(refused.isEmpty(), "moved");
    } catch (const StateError& e) {
        QCOMPARE(e.message(), refused);
        // The whole list of cards is compared, so a refusal that had already moved one order would
        // be noticed on either table.
        QCOMPARE(TableOverview::load(db), before); // nothing moved
        return;
    }
    const QList<TableInfo> after = TableOverview::load(db);
    QVERIFY(!card(after, from).occupied);
    const TableInfo target = card(after, to);
    const TableInfo was = card(before, to);
    QCOMPARE(target.total, card(before, from).total + was.total);
    // Table 2 holds 2 + 1 + 1 = 4 units in 2 orders. Moved to table 4 it stays at 4 units; merged
    // into table 3, which has 3 units in 1 order, it makes 7 units in 3 orders.
    QCOMPARE(target.itemCount, card(before, from).itemCount + was.itemCount);
    QCOMPARE(target.orderCount, card(before, from).orderCount + was.orderCount);
    QCOMPARE(lines(), linesBefore); // no line added, dropped or changed
    // The paid sale stays where it was sold.
    QCOMPARE(db.scalar(QStringLiteral("SELECT table_id FROM orders WHERE id = ?"), {idOf(paid)}).toLongLong(),
             2);
}

void TableOverviewTest::ordersOfInactiveTablesAndWalkInsShowNowhere()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    orders.createOrder({cartLine(kCoffee, 1)}, std::nullopt, 2, 1, 0);
    orders.createOrder({cartLine(kCoffee, 1)}, std::nullopt, std::nullopt, 1, 0);
    // The back office refuses to close a table with a waiting order; a file written before that
    // rule (or by hand) can still hold one.
    db.execute(QStringLiteral("UPDATE tables SET is_active = 0 WHERE id = 2"));

    const QList<TableInfo> cards = TableOverview::load(db);
    // Five seeded tables less the closed one. The order without a table must not occupy any of the
    // remaining cards either.
    QCOMPARE(cards.size(), 4);
    for (const TableInfo& card : cards) {
        QVERIFY(card.id != 2);
        QVERIFY2(!card.occupied, qPrintable(card.number));
    }
}

void TableOverviewTest::cancelledLinesAreNotCounted()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    const Order order = orders.createOrder(
        {cartLine(kCoffee, 1), cartLine(kNoodles, 2), cartLine(kCoffee, 4)}, std::nullopt, 1, 1, 0);
    // Cancels the middle line, the two noodles. What is left is 1 + 4 = 5 coffees at 15000, so
    // 75000.
    orders.cancelOrderItem(order.items[1].id->toLongLong());
    const TableInfo card = TableOverview::load(db).at(0);
    QCOMPARE(card.itemCount, 5);
    QCOMPARE(card.total, 75000.0);

    // Cancelling the rest cancels the order and frees the table.
    orders.cancelOrderItem(order.items[0].id->toLongLong());
    orders.cancelOrderItem(order.items[2].id->toLongLong());
    QVERIFY(!TableOverview::load(db).at(0).occupied);
    // The order still exists but is no longer pending, so findPending has nothing to return for
    // it.
    QVERIFY(!TableOverview::findPending(db, idOf(order)));
}

void TableOverviewTest::findPendingOnlyAnswersPendingOrders()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    const Order first =
        orders.createOrder({cartLine(kCoffee, 1), cartLine(kNoodles, 1)}, std::nullopt, 3, 1, 0);
    const Order second = orders.createOrder({cartLine(kNoodles, 1)}, std::nullopt, 3, 1, 0);
    orders.cancelOrderItem(first.items[0].id->toLongLong());

    // The table has two pending orders. findPending goes by the order id and must return the first
    // one, not the later send.
    const std::optional<Order> found = TableOverview::findPending(db, idOf(first));
    QVERIFY(found);
    QCOMPARE(found->orderNumber, first.orderNumber);
    QCOMPARE(found->tableNumber, QStringLiteral("3"));
    QCOMPARE(found->items.size(), 1); // the cancelled line is left out
    QCOMPARE(found->items[0].nameSnapshot, QStringLiteral("Noodles"));

    orders.payOrder(idOf(second), QStringLiteral("qr"), 1);
    QVERIFY(!TableOverview::findPending(db, idOf(second)));
    // An id that belongs to no order gives an empty result and not an exception, just like an
    // order that is already paid.
    QVERIFY(!TableOverview::findPending(db, 999));
}

void TableOverviewTest::buildKeepsTableOrderAndMatchesByNumber()
{
    // build works on plain lists without a database, so the test can hand it combinations that the
    // services might not produce.
    auto table = [](qint64 id, const QString& number) { return DiningTable{id, number, std::nullopt, true}; };
    // Every summary gets an item count of 2, so a card's itemCount tells how many summaries went
    // into it.
    auto pending = [](qint64 id, const QString& tableNumber, double total) {
        return PendingOrderSummary{id, tableNumber, total, 2};
    };
    // The ids 9, 3, 4 are out of order on purpose of the check: the cards must follow the list as
    // given, not the ids.
    const QList<DiningTable> tables = {table(9, QStringLiteral("A")), table(3, QStringLiteral("B")),
                                       table(4, QStringLiteral(" B"))};
    // Order 11 has no table number and order 12 names a table that is not in the list. Both are
    // left out without adding a card.
    const QList<PendingOrderSummary> orders = {
        pending(10, QStringLiteral("B"), 1000), pending(11, QString(), 2000),
        pending(12, QStringLiteral("Z"), 3000), pending(13, QStringLiteral("B"), 4000)};
    const QList<TableInfo> cards = TableOverview::build(tables, orders);
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards[0], (TableInfo{9, QStringLiteral("A"), false, 0, 0, 0, std::nullopt}));
    // Orders 10 and 13 both match "B": 1000 + 4000 = 5000, 2 + 2 = 4 units, 2 orders. The card
    // opens 13, the later of the two.
    QCOMPARE(cards[1], (TableInfo{3, QStringLiteral("B"), true, 5000, 4, 2, 13}));
    QCOMPARE(cards[2],
             (TableInfo{4, QStringLiteral(" B"), false, 0, 0, 0, std::nullopt})); // numbers match exactly
}

QTEST_GUILESS_MAIN(TableOverviewTest)
#include "table_overview_test.moc"
