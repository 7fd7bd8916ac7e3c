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

class TablesServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void listsAllOrOnlyActiveTables();
    void labelChangesOnlyWhenGiven();
    void deletingATableKeepsItsOrders();
};

void TablesServiceTest::listsAllOrOnlyActiveTables()
{
    TempDataFolder folder;
    TablesService service(folder.seededDatabase());
    const qint64 id = service.create(QStringLiteral(" 6 "), std::nullopt);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.create(QStringLiteral("1"), QStringLiteral("again")));
    service.update(2, false, std::nullopt, QStringLiteral("2"));

    const QList<Row> all = service.fetchAll();
    QCOMPARE(all.size(), 6);
    QCOMPARE(all.last().value(QStringLiteral("id")).toLongLong(), id);
    QCOMPARE(all.last().value(QStringLiteral("number")).toString(), QStringLiteral(" 6 ")); // stored as given
    QVERIFY(all.last().value(QStringLiteral("label")).isNull());
    QCOMPARE(all.last().value(QStringLiteral("is_active")).toLongLong(), 1);

    const QList<Row> active = service.fetchActive();
    QCOMPARE(active.size(), 5);
    for (const Row& row : active)
        QVERIFY(row.value(QStringLiteral("id")).toLongLong() != 2);
}

void TablesServiceTest::labelChangesOnlyWhenGiven()
{
    TempDataFolder folder;
    TablesService service(folder.seededDatabase());
    service.update(3, true, std::nullopt, QStringLiteral("3A"));
    Row row = service.fetchAll()[2];
    QCOMPARE(row.value(QStringLiteral("number")).toString(), QStringLiteral("3A"));
    QCOMPARE(row.value(QStringLiteral("label")).toString(), QStringLiteral("Table 3"));
    service.update(3, true, QStringLiteral("Garden"), QStringLiteral("3A"));
    QCOMPARE(service.fetchAll()[2].value(QStringLiteral("label")).toString(), QStringLiteral("Garden"));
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
    orders.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1);
    QCOMPARE(order.tableNumber, QStringLiteral("4"));

    tables.remove(4);
    QCOMPARE(tables.fetchAll().size(), 4);
    const Order kept = orders.fetchOrderById(order.id.toLongLong());
    QCOMPARE(kept.tableNumber, QString());
    QCOMPARE(kept.status, QStringLiteral("paid"));
    QCOMPARE(kept.items.size(), 1);
}

QTEST_GUILESS_MAIN(TablesServiceTest)
#include "tables_service_test.moc"
