// The tables page's logic: numbers, labels, the in-use switch and deletion.
#include "back_office_fixture.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/tables_service.h"
#include "viewmodels/table_management_view_model.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
const QString kError = QStringLiteral("error:");

QVariantMap tableNumbered(TableManagementViewModel& vm, const QString& number)
{
    for (const QVariantMap& row : vm.tables()->rows())
        if (row.value(QStringLiteral("number")).toString() == number)
            return row;
    return {};
}
} // namespace

class TableManagementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersAreTrimmedAndRequired();
    void duplicateNumberShowsTheDatabaseReason();
    void emptyLabelKeepsTheStoredOne();
    void closedTablesStayListed();
    void pendingOrderKeepsTheTable();
};

void TableManagementTest::numbersAreTrimmedAndRequired()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    vm.setContext(f.context.get());
    QCOMPARE(vm.tables()->count(), 5);

    vm.saveTable(-1, QStringLiteral("   "), QStringLiteral("Garden"), true);
    QCOMPARE(f.message(), kError + TableManagementViewModel::kNumberNeeded);
    QCOMPARE(vm.tables()->count(), 5);

    f.clearMessage();
    vm.saveTable(-1, QStringLiteral("  12 "), QStringLiteral("  "), true);
    QCOMPARE(f.message(), QString());
    const QVariantMap added = tableNumbered(vm, QStringLiteral("12"));
    QVERIFY(!added.isEmpty());
    QCOMPARE(added.value(QStringLiteral("label")).toString(), QString());
    QVERIFY(added.value(QStringLiteral("isActive")).toBool());
}

void TableManagementTest::duplicateNumberShowsTheDatabaseReason()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    vm.setContext(f.context.get());
    vm.saveTable(-1, QStringLiteral("3"), QStringLiteral("Again"), true);
    QVERIFY2(f.message().startsWith(kError) &&
                 f.message().contains(QStringLiteral("UNIQUE constraint failed")),
             qPrintable(f.message()));
    QCOMPARE(vm.tables()->count(), 5);
    QCOMPARE(tableNumbered(vm, QStringLiteral("3")).value(QStringLiteral("label")).toString(),
             QStringLiteral("Table 3"));
}

void TableManagementTest::emptyLabelKeepsTheStoredOne()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    vm.setContext(f.context.get());
    const int id = tableNumbered(vm, QStringLiteral("2")).value(QStringLiteral("id")).toInt();
    vm.saveTable(id, QStringLiteral(" 2A "), QStringLiteral(" "), true);
    const QVariantMap row = tableNumbered(vm, QStringLiteral("2A"));
    QCOMPARE(row.value(QStringLiteral("label")).toString(), QStringLiteral("Table 2"));
    vm.saveTable(id, QStringLiteral("2A"), QStringLiteral(" Terrace "), true);
    QCOMPARE(tableNumbered(vm, QStringLiteral("2A")).value(QStringLiteral("label")).toString(),
             QStringLiteral("Terrace"));
}

void TableManagementTest::closedTablesStayListed()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    vm.setContext(f.context.get());
    const int id = tableNumbered(vm, QStringLiteral("4")).value(QStringLiteral("id")).toInt();
    vm.saveTable(id, QStringLiteral("4"), QString(), false);
    QCOMPARE(vm.tables()->count(), 5);
    QVERIFY(!tableNumbered(vm, QStringLiteral("4")).value(QStringLiteral("isActive")).toBool());
    QCOMPARE(TablesService(f.db).fetchActive().size(), 4);
    vm.saveTable(id, QStringLiteral("4"), QString(), true);
    QVERIFY(tableNumbered(vm, QStringLiteral("4")).value(QStringLiteral("isActive")).toBool());
}

void TableManagementTest::pendingOrderKeepsTheTable()
{
    BackOfficeFixture f;
    OrderService orders(f.db);
    const Order order = orders.createOrder(
        {cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 2)}, {}, 5, 1, 0);
    TableManagementViewModel vm;
    vm.setContext(f.context.get());
    const int id = tableNumbered(vm, QStringLiteral("5")).value(QStringLiteral("id")).toInt();

    vm.saveTable(id, QStringLiteral("5"), QString(), false);
    QCOMPARE(f.message(), kError + TablesService::kCloseRefused.arg(QStringLiteral("5"), order.orderNumber));
    QVERIFY(tableNumbered(vm, QStringLiteral("5")).value(QStringLiteral("isActive")).toBool());
    vm.deleteTable(id);
    QCOMPARE(f.message(), kError + TablesService::kDeleteRefused.arg(QStringLiteral("5"), order.orderNumber));
    QCOMPARE(vm.tables()->count(), 5);

    // Paid, the table goes; the order stays, without a table.
    orders.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1);
    f.clearMessage();
    vm.deleteTable(id);
    QCOMPARE(f.message(), QString());
    QCOMPARE(vm.tables()->count(), 4);
    QCOMPARE(orders.fetchOrderById(order.id.toLongLong()).tableNumber, QString());
}

QTEST_MAIN(TableManagementTest)
#include "table_management_test.moc"
