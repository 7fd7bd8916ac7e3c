// A whole table service through the real window, as a cashier works it: a free table gets an
// order that reaches a network kitchen printer, more items are added later, the bill and the
// receipt go through a stand-in spooler, both orders are paid in cash and the table is free again.
// Every row the service stored is then read back from the database file itself.
#include "../core/print_test_helpers.h"
#include "sales_screen_helpers.h"

#include <QSettings>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
QObject* topPage(const RunningApp& app)
{
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    if (!stack || stack->property("busy").toBool())
        return nullptr;
    return stack->property("currentItem").value<QObject*>();
}

// Taps the named menu items on the open order-taking screen and sends them to the kitchen.
/// How many visible items under `item` carry this object name (the section headers of a list).
int countNamed(QQuickItem* item, const QString& name)
{
    if (!item || !item->isVisible())
        return 0;
    int count = item->objectName() == name ? 1 : 0;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        count += countNamed(child, name);
    return count;
}

void sendItems(RunningApp& app, const QStringList& namesLao)
{
    // Taps land where things are once the screen has slid in.
    QTRY_VERIFY(topPage(app) && topPage(app)->objectName() == QLatin1String("cashierScreen"));
    QQuickItem* screen = app.find(QStringLiteral("cashierScreen"));
    QTRY_VERIFY(!screen->property("model").value<QObject*>()->property("loading").toBool());
    QTRY_VERIFY(card(app, namesLao.first()));
    QTest::qWait(200); // the grid settles its layout after the menu arrives
    for (const QString& name : namesLao)
        app.click(card(app, name));
    QTRY_VERIFY(app.find(QStringLiteral("submitOrderButton"))->isEnabled());
    app.click(QStringLiteral("submitOrderButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.find(QStringLiteral("cashierScreen")), 15000);
}
} // namespace

class TableServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void freeTableToPaidAndFreeAgain();
};

void TableServiceTest::freeTableToPaidAndFreeAgain()
{
    ScreenFixture fixture;
    SalesMenu::seed(fixture.db);
    FakeSpoolerPrograms spooler;
    FakeNetworkPrinter kitchen;
    QSettings prefs;
    prefs.setValue(QStringLiteral("receipt_printer_name"), QStringLiteral("Counter"));
    prefs.setValue(QStringLiteral("kitchen_printer_enabled"), true);
    prefs.setValue(QStringLiteral("kitchen_printer_ip"), QStringLiteral("127.0.0.1"));
    prefs.setValue(QStringLiteral("kitchen_printer_port"), kitchen.port());
    prefs.sync();
    const QString dbPath = QDir(fixture.folder.dataFolder()).filePath(QStringLiteral("zolvo.db"));

    RunningApp app;
    signInAs(app, QStringLiteral("noy"), kCashierPassword);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_3")));
    QCOMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_3"))),
             (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("ວ່າງ")}));

    // A free table: the order-taking screen for it; two coffees and a fried rice to the kitchen.
    app.click(QStringLiteral("tableCard_3"));
    QTRY_VERIFY(app.find(QStringLiteral("cashierScreen")));
    QTRY_VERIFY(showsText(app, QStringLiteral("ໂຕະ 3 — ເພີ່ມລາຍການ")));
    sendItems(app, {QStringLiteral("ກາເຟ"), QStringLiteral("ກາເຟ"), QStringLiteral("ເຂົ້າຜັດ")});
    QVERIFY(kitchen.waitForClosed(1));
    QVERIFY(kitchen.received().at(0).size() > 100); // one raster ticket
    QCOMPARE(spooler.runs().size(), 0);             // no counter lines, no counter ticket
    QTRY_COMPARE(
        RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_3"))),
        (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("3 ລາຍການ"), QStringLiteral("95,000 ກີບ")}));
    app.shoot(QStringLiteral("service-occupied"));

    // More items later, twice: a tea each time, stored as further orders of the same table. The
    // card owes them all; the order-taking screen shows what the table already has.
    for (int send = 2; send <= 3; ++send) {
        QTRY_VERIFY(topPage(app) && !app.find(QStringLiteral("cashierScreen")));
        app.click(QStringLiteral("tableCard_3"));
        QTRY_VERIFY(app.find(QStringLiteral("tableOrderAddItemsButton")));
        app.click(QStringLiteral("tableOrderAddItemsButton"));
        QTRY_VERIFY(showsText(app, QStringLiteral("ໂຕະ 3 — ເພີ່ມລາຍການ")));
        QTRY_VERIFY(app.find(QStringLiteral("existingLinesPanel")));
        QCOMPARE(app.text(QStringLiteral("existingTotal")),
                 send == 2 ? QStringLiteral("95,000 ກີບ") : QStringLiteral("107,500 ກີບ"));
        if (send == 3)
            app.shoot(QStringLiteral("service-adding-to-occupied"));
        sendItems(app, {QStringLiteral("ຊາ")});
        QTRY_COMPARE(spooler.runs().size(), send - 1); // the counter ticket for the tea
    }
    QCOMPARE(kitchen.received().size(), 1); // nothing more for the kitchen
    QTRY_COMPARE(
        RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_3"))),
        (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("5 ລາຍການ"), QStringLiteral("120,000 ກີບ")}));

    // The table's bill over the three sends, then cash with the receipt.
    QTRY_VERIFY(topPage(app) && !app.find(QStringLiteral("cashierScreen")));
    app.click(QStringLiteral("tableCard_3"));
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderBillButton")));
    QCOMPARE(app.text(QStringLiteral("tableOrderAmountDue")), QStringLiteral("120,000 ກີບ"));
    QTRY_COMPARE(countNamed(app.window()->contentItem(), QStringLiteral("tableOrderSend")), 3);
    app.click(QStringLiteral("tableOrderBillButton"));
    QTRY_COMPARE(spooler.runs().size(), 3);
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderPayButton"))->isEnabled()); // the bill has printed
    QVERIFY(app.text(QStringLiteral("messageText")).startsWith(QStringLiteral("✓ ")));
    QCOMPARE(
        fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'pending'")).toInt(), 3);
    app.shoot(QStringLiteral("service-dialog"));
    app.click(QStringLiteral("tableOrderPayButton"));
    QTRY_VERIFY(app.find(QStringLiteral("cashField")));
    QCOMPARE(app.text(QStringLiteral("payAmountDue")), QStringLiteral("120,000 ກີບ"));
    app.setText(QStringLiteral("cashField"), QStringLiteral("100,000"));
    app.click(QStringLiteral("confirmReceiptButton"));
    QTRY_COMPARE(app.text(QStringLiteral("messageText")), QStringLiteral("ຈຳນວນເງິນທີ່ຮັບບໍ່ພຽງພໍ"));
    app.setText(QStringLiteral("cashField"), QStringLiteral("150000"));
    app.shoot(QStringLiteral("service-payment"));
    app.click(QStringLiteral("confirmReceiptButton"));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("changeAmount")), 15000);
    QCOMPARE(app.text(QStringLiteral("changeAmount")), QStringLiteral("30,000 ກີບ"));
    QTRY_VERIFY(!app.find(QStringLiteral("tableOrderPayButton")));
    QTRY_COMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_3"))),
                 (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("ວ່າງ")}));
    QCOMPARE(spooler.runs().size(), 4); // one receipt for the whole table
    for (const QString& run : spooler.runs())
        QCOMPARE(spooler.arguments(run).mid(0, 2),
                 (QStringList{QStringLiteral("-d"), QStringLiteral("Counter")}));
    QCOMPARE(kitchen.received().size(), 1);
    app.shoot(QStringLiteral("service-free-again"));

    // What the file holds, read through a connection of its own.
    SqliteDatabase file(dbPath);
    const qint64 noy =
        file.scalar(QStringLiteral("SELECT id FROM users WHERE username = 'noy'")).toLongLong();
    const QList<Row> orders = file.query(QStringLiteral(
        "SELECT id, table_id, status, subtotal, discount, total, payment_method, created_by_user_id, "
        "paid_by_user_id, created_at, paid_at FROM orders ORDER BY id"));
    QCOMPARE(orders.size(), 3);
    const double totals[] = {95000, 12500, 12500};
    for (int i = 0; i < 3; ++i) {
        const Row& o = orders[i];
        QCOMPARE(o.value(QStringLiteral("table_id")).toLongLong(), 3);
        QCOMPARE(o.value(QStringLiteral("status")).toString(), QStringLiteral("paid"));
        QCOMPARE(o.value(QStringLiteral("subtotal")).toDouble(), totals[i]);
        QCOMPARE(o.value(QStringLiteral("discount")).toDouble(), 0.0);
        QCOMPARE(o.value(QStringLiteral("total")).toDouble(), totals[i]);
        QCOMPARE(o.value(QStringLiteral("payment_method")).toString(), QStringLiteral("cash"));
        QCOMPARE(o.value(QStringLiteral("created_by_user_id")).toLongLong(), noy);
        QCOMPARE(o.value(QStringLiteral("paid_by_user_id")).toLongLong(), noy);
        QVERIFY(o.value(QStringLiteral("paid_at")).toString() >=
                o.value(QStringLiteral("created_at")).toString());
        // Paid together: one time for the whole table.
        QCOMPARE(o.value(QStringLiteral("paid_at")), orders[0].value(QStringLiteral("paid_at")));
    }
    const QList<Row> lines = file.query(QStringLiteral("SELECT order_id, name_lao_snapshot, price_snapshot, "
                                                       "quantity, station, is_cancelled FROM order_items "
                                                       "ORDER BY id"));
    QCOMPARE(lines.size(), 4);
    auto line = [&](int i) {
        const Row& r = lines[i];
        return QStringLiteral("%1 %2 %3x%4 %5 %6")
            .arg(r.value(QStringLiteral("order_id")).toLongLong() -
                 orders[0].value(QStringLiteral("id")).toLongLong() + 1)
            .arg(r.value(QStringLiteral("name_lao_snapshot")).toString())
            .arg(r.value(QStringLiteral("quantity")).toLongLong())
            .arg(r.value(QStringLiteral("price_snapshot")).toDouble())
            .arg(r.value(QStringLiteral("station")).toString())
            .arg(r.value(QStringLiteral("is_cancelled")).toLongLong());
    };
    QCOMPARE(line(0), QStringLiteral("1 ກາເຟ 2x25000 kitchen 0"));
    QCOMPARE(line(1), QStringLiteral("1 ເຂົ້າຜັດ 1x45000 kitchen 0"));
    QCOMPARE(line(2), QStringLiteral("2 ຊາ 1x12500 counter 0"));
    QCOMPARE(line(3), QStringLiteral("3 ຊາ 1x12500 counter 0"));
}

QTEST_MAIN(TableServiceTest)
#include "table_service_test.moc"
