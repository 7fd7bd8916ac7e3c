// Dining tables: listing, unique numbers, optional labels and deletion that keeps the orders.
#include "db/database.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/tables_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

// Each test starts from a fresh database with five active tables, ids 1 to 5, numbered alike and
// labelled "Table 1" and so on. fetchAll keeps them in that order, so table n is read at index n -
// 1.
class TablesServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void listsAllOrOnlyActiveTables();
    void labelChangesOnlyWhenGiven();
    void deletingATableKeepsItsOrders();
    void aTableWithAPendingOrderStays();
};

void TablesServiceTest::listsAllOrOnlyActiveTables()
{
    TempDataFolder folder;
    TablesService service(folder.seededDatabase());
    const qint64 id = service.create(QStringLiteral(" 6 "), std::nullopt);
    // The number "1" belongs to a seeded table. A refused create adds nothing, so the count below
    // is 5 + 1 = 6.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.create(QStringLiteral("1"), QStringLiteral("again")));
    service.update(2, false, std::nullopt, QStringLiteral("2"));

    const QList<DiningTable> all = service.fetchAll();
    QCOMPARE(all.size(), 6);
    QCOMPARE(all.last(),
             (DiningTable{id, QStringLiteral(" 6 "), std::nullopt, true})); // number stored as given
    // A closed table stays in fetchAll, in its place and marked inactive; only fetchActive drops
    // it.
    QCOMPARE(all[1].isActive, false);

    const QList<DiningTable> active = service.fetchActive();
    QCOMPARE(active.size(), 5);
    for (const DiningTable& table : active)
        QVERIFY(table.id != 2 && table.isActive);
}

void TablesServiceTest::labelChangesOnlyWhenGiven()
{
    TempDataFolder folder;
    TablesService service(folder.seededDatabase());
    // An empty optional for the label means "not given", so the stored label has to survive the
    // change of number.
    service.update(3, true, std::nullopt, QStringLiteral("3A"));
    // Index 2 is still table 3: the new number "3A" does not move it in the list.
    const DiningTable table = service.fetchAll()[2];
    QCOMPARE(table.number, QStringLiteral("3A"));
    QCOMPARE(table.label, std::optional<QString>(QStringLiteral("Table 3")));
    service.update(3, true, QStringLiteral("Garden"), QStringLiteral("3A"));
    QCOMPARE(service.fetchAll()[2].label, std::optional<QString>(QStringLiteral("Garden")));
    // Numbers stay unique on update too; "4" is taken by another table.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.update(3, true, std::nullopt, QStringLiteral("4")));
}

void TablesServiceTest::deletingATableKeepsItsOrders()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    TablesService tables(db);
    OrderService orders(db);
    const Order order = orders.createOrder(
        {cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 1)}, {}, 4, 1, 0);
    // The order has to be paid first, since a pending one would stop the removal.
    orders.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1);
    QCOMPARE(order.tableNumber, QStringLiteral("4"));

    tables.remove(4);
    QCOMPARE(tables.fetchAll().size(), 4);
    const Order kept = orders.fetchOrderById(order.id.toLongLong());
    // Read again after the removal, the order has lost its table number, but its status and its
    // line are intact. Sales records outlive the table they were made at.
    QCOMPARE(kept.tableNumber, QString());
    QCOMPARE(kept.status, QStringLiteral("paid"));
    QCOMPARE(kept.items.size(), 1);
}

void TablesServiceTest::aTableWithAPendingOrderStays()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    TablesService tables(db);
    OrderService orders(db);
    const auto coffee = [] {
        return QList<CartItem>{cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 1)};
    };
    // Created before the two pending orders and then set to cancelled. It must not appear in the
    // refusal text, which would otherwise start with its number.
    const Order cancelled = orders.createOrder(coffee(), {}, 2, 1, 0);
    db.execute(QStringLiteral("UPDATE orders SET status = 'cancelled' WHERE id = ?"),
               {cancelled.id.toLongLong()});
    const Order first = orders.createOrder(coffee(), {}, 2, 1, 0);
    const Order second = orders.createOrder(coffee(), {}, 2, 1, 0);
    // The refusal lists the waiting orders in the order they were created, joined by a comma and a
    // space.
    const QString waiting = first.orderNumber + QStringLiteral(", ") + second.orderNumber;

    try {
        tables.remove(2);
        QFAIL("a table with a pending order was deleted");
    } catch (const StateError& e) {
        QCOMPARE(e.message(), TablesService::kDeleteRefused.arg(QStringLiteral("2"), waiting));
    }
    try {
        // The call also carries a new label. Since closing is refused, that label must not be
        // stored either, which the check for "Table 2" below proves.
        tables.update(2, false, QStringLiteral("Garden"), QStringLiteral("2"));
        QFAIL("a table with a pending order was switched off");
    } catch (const StateError& e) {
        QCOMPARE(e.message(), TablesService::kCloseRefused.arg(QStringLiteral("2"), waiting));
    }
    const DiningTable kept = tables.fetchAll()[1];
    QVERIFY(kept.isActive);
    QCOMPARE(kept.label, std::optional<QString>(QStringLiteral("Table 2")));
    QCOMPARE(orders.fetchOrderById(first.id.toLongLong()).tableNumber, QStringLiteral("2"));

    // Kept in use, it can still be renumbered and relabelled.
    tables.update(2, true, QStringLiteral("Garden"), QStringLiteral("2B"));
    // The order was placed while the table was called "2" and now reads "2B", so an order shows
    // the table's current number and not the one at the time of sale.
    QCOMPARE(orders.fetchOrderById(second.id.toLongLong()).tableNumber, QStringLiteral("2B"));

    // Once both are paid the table closes and goes like any other.
    orders.payOrder(first.id.toLongLong(), QStringLiteral("cash"), 1);
    orders.payOrder(second.id.toLongLong(), QStringLiteral("qr"), 1);
    tables.update(2, false, std::nullopt, QStringLiteral("2B"));
    // Closing takes the table out of the active list, 5 - 1 = 4, and removing it afterwards takes
    // it out of the full list as well.
    QCOMPARE(tables.fetchActive().size(), 4);
    tables.remove(2);
    QCOMPARE(tables.fetchAll().size(), 4);
}

QTEST_GUILESS_MAIN(TablesServiceTest)
#include "tables_service_test.moc"
