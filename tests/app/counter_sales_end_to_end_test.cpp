// Whole sales through the real window: a walk-in sale paid in cash with a receipt, and a table's
// order sent to the kitchen, against a network kitchen printer on 127.0.0.1 and a stand-in
// spooler. Checks the rows stored and the printouts, in the order they went out.
#include "sales_screen_helpers.h"

#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
QList<Row> rows(Database& db, const QString& sql)
{
    return db.query(sql);
}
// Looks the id up by user name, so the checks do not depend on the order in which the fixture
// created its users.
qint64 noyId(Database& db)
{
    return db.scalar(QStringLiteral("SELECT id FROM users WHERE username = 'noy'")).toLongLong();
}
} // namespace

class CounterSalesEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void walkInSalePaidInCashWithReceipt();
    void tableOrderSentToTheKitchen();
};

void CounterSalesEndToEndTest::walkInSalePaidInCashWithReceipt()
{
    // The printers and the console recorder are set up before the screen opens, so that the whole
    // sale falls within what they record.
    SalesRun run;
    SalesPrinters printers(SalesPrinters::Kitchen::Recording);
    ConsoleLines console;
    QVERIFY(openCashierScreen(run.app));
    // Two coffees at 25,000 make 50,000 and one tea adds 12,500, which gives the subtotal of
    // 62,500 checked below.
    run.addToCart(QStringLiteral("ກາເຟ"), 2);
    run.addToCart(QStringLiteral("ຊາ"));
    tap(run.app, QStringLiteral("ໝາຍເຫດ: ເພີ່ມໝາຍເຫດ... (ກາເຟ)"));
    QTRY_VERIFY(run.app.find(QStringLiteral("noteField")));
    run.app.setText(QStringLiteral("noteField"), QStringLiteral("ບໍ່ໃສ່ນ້ຳຕານ"));
    tap(run.app, QStringLiteral("ບັນທຶກ"));
    // Waits for the note popup to go before the next tap, which is meant for the screen beneath
    // it.
    QVERIFY(popupsGone(run.app));
    tap(run.app, QStringLiteral("ເພີ່ມສ່ວນຫຼຸດ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("discountField")));
    // Switches to percent before the number is entered, so 10 means ten percent and not an amount
    // of 10.
    tap(run.app, QStringLiteral("ເປີເຊັນ (%)"));
    run.app.setText(QStringLiteral("discountField"), QStringLiteral("10"));
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    QVERIFY(popupsGone(run.app));

    tap(run.app, QStringLiteral("ຊຳລະເງິນ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("cashField")));
    // 10% of 62,500 is 6,250, leaving 56,250 to pay.
    QCOMPARE(run.app.text(QStringLiteral("payAmountDue")), QStringLiteral("56,250 ກີບ"));
    // Entered with its thousands separator, which the field has to accept: 60,000 less 56,250
    // gives the 3,750 change.
    run.app.setText(QStringLiteral("cashField"), QStringLiteral("60,000"));
    tap(run.app, QStringLiteral("ຢືນຢັນ ແລະ ພິມໃບບິນ"));
    // The change appears after the sale has gone through, so this wait gets 15 seconds instead of
    // the default five.
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 15000);
    QCOMPARE(run.app.text(QStringLiteral("changeAmount")), QStringLiteral("3,750 ກີບ"));
    QVERIFY(!run.app.find(QStringLiteral("changeWarning")));

    // One paid take-away order (the selector's default), by the signed-in cashier.
    const QList<Row> orders = rows(run.fixture.db, QStringLiteral("SELECT * FROM orders"));
    QCOMPARE(orders.size(), 1);
    const Row& order = orders.first();
    QCOMPARE(order.value(QStringLiteral("status")).toString(), QStringLiteral("paid"));
    QCOMPARE(order.value(QStringLiteral("payment_method")).toString(), QStringLiteral("cash"));
    QVERIFY(order.value(QStringLiteral("table_id")).isNull());
    QCOMPARE(order.value(QStringLiteral("subtotal")).toDouble(), 62500.0);
    QCOMPARE(order.value(QStringLiteral("discount")).toDouble(), 6250.0);
    QCOMPARE(order.value(QStringLiteral("total")).toDouble(), 56250.0);
    QCOMPARE(order.value(QStringLiteral("created_by_user_id")).toLongLong(), noyId(run.fixture.db));
    // Creator and payer are stored in separate columns; in a sale paid on the spot both must be
    // the signed-in cashier.
    QCOMPARE(order.value(QStringLiteral("paid_by_user_id")).toLongLong(), noyId(run.fixture.db));
    QVERIFY(!order.value(QStringLiteral("paid_at")).isNull());

    const QList<Row> lines = rows(run.fixture.db, QStringLiteral("SELECT * FROM order_items ORDER BY id"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].value(QStringLiteral("name_lao_snapshot")).toString(), QStringLiteral("ກາເຟ"));
    QCOMPARE(lines[0].value(QStringLiteral("name_snapshot")).toString(), QStringLiteral("Coffee"));
    QCOMPARE(lines[0].value(QStringLiteral("quantity")).toLongLong(), 2);
    // The snapshot holds the price of one piece, not the line total of 50,000.
    QCOMPARE(lines[0].value(QStringLiteral("price_snapshot")).toDouble(), 25000.0);
    QCOMPARE(lines[0].value(QStringLiteral("note")).toString(), QStringLiteral("ບໍ່ໃສ່ນ້ຳຕານ"));
    // Coffee belongs to the kitchen and tea to the counter, so this one cart has to produce a
    // ticket for each station.
    QCOMPARE(lines[0].value(QStringLiteral("station")).toString(), QStringLiteral("kitchen"));
    QCOMPARE(lines[1].value(QStringLiteral("name_lao_snapshot")).toString(), QStringLiteral("ຊາ"));
    QCOMPARE(lines[1].value(QStringLiteral("quantity")).toLongLong(), 1);
    // A line without a note is stored as NULL.
    QVERIFY(lines[1].value(QStringLiteral("note")).isNull());
    QCOMPARE(lines[1].value(QStringLiteral("station")).toString(), QStringLiteral("counter"));

    // Counter ticket, kitchen ticket, receipt: in this order, each once.
    QCOMPARE(console.jobs(),
             (QStringList{QStringLiteral("Counter"), QStringLiteral("Kitchen"), QStringLiteral("Receipt")}));
    QCOMPARE(console.lines(QStringLiteral("[Pay] ")),
             (QStringList{QStringLiteral("[Pay] counter ticket: success=true msg=\"ພິມໃບສັ່ງໜ້າຮ້ານສຳເລັດ\""),
                          QStringLiteral("[Pay] kitchen ticket: success=true msg=\"ພິມໃບສ່ົງຄົວສຳເລັດ\"")}));
    // Waits until the printer has seen one connection close, so the job is complete before its
    // bytes are examined.
    QVERIFY(printers.kitchen().waitForClosed(1));
    QCOMPARE(printers.kitchen().received().size(), 1);
    QVERIFY(printers.kitchen().received().first().startsWith("\x1b@")); // ESC/POS initialise
    // Two runs for three printouts: the counter ticket and the receipt go through the spooler, the
    // kitchen ticket over the network.
    QCOMPARE(printers.spooler().runs().size(), 2);

    // The screen stays for the next sale, with an empty take-away cart.
    QVERIFY(run.app.find(QStringLiteral("cashierScreen")));
    // The cart must be emptied, or the next customer would start with this sale's items.
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 0);
    QVERIFY(control(run.app, QStringLiteral("ໂຕະ: ກັບບ້ານ")));
}

void CounterSalesEndToEndTest::tableOrderSentToTheKitchen()
{
    SalesRun run;
    SalesPrinters printers(SalesPrinters::Kitchen::Recording);
    ConsoleLines console;
    QQuickItem* screen = openCashierScreen(run.app, run.tables[1], QStringLiteral("2"));
    QVERIFY(screen);
    // QQuickItem has no closed signal in C++, so the spy names it by its text signature. It must
    // be in place before the tap, since a signal sent earlier is not recorded.
    QSignalSpy closed(screen, SIGNAL(closed(bool)));
    run.addToCart(QStringLiteral("ກາເຟ"));
    run.addToCart(QStringLiteral("ຊາ"), 2);
    run.addToCart(QStringLiteral("ເຂົ້າຜັດ"));
    tap(run.app, QStringLiteral("ສ່ົງໄປຄົວ"));
    // Unlike a paid walk-in sale, sending a table's order closes the screen, and it must report
    // true exactly once.
    QTRY_VERIFY_WITH_TIMEOUT(!run.app.find(QStringLiteral("cashierScreen")), 15000);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toBool(), true);
    QCOMPARE(run.message(), QStringLiteral("✓ ສ່ົງ order ໄປຄົວ/ໜ້າຮ້ານແລ້ວ"));
    QCOMPARE(run.messageKind(), QStringLiteral("success"));

    const QList<Row> orders = rows(run.fixture.db, QStringLiteral("SELECT * FROM orders"));
    QCOMPARE(orders.size(), 1);
    // The table pays later: the order stays pending, and its payment method and time stay NULL.
    QCOMPARE(orders[0].value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    QCOMPARE(orders[0].value(QStringLiteral("table_id")).toLongLong(), run.tables[1]);
    QVERIFY(orders[0].value(QStringLiteral("payment_method")).isNull());
    QVERIFY(orders[0].value(QStringLiteral("paid_at")).isNull());
    // One coffee at 25,000 and two teas at 12,500 make 50,000; the fried rice brings the remaining
    // 45,000.
    QCOMPARE(orders[0].value(QStringLiteral("total")).toDouble(), 95000.0);
    QCOMPARE(orders[0].value(QStringLiteral("created_by_user_id")).toLongLong(), noyId(run.fixture.db));
    const QList<Row> lines =
        rows(run.fixture.db,
             QStringLiteral("SELECT name_lao_snapshot, quantity, station FROM order_items ORDER BY id"));
    // Line ids follow the order of adding, so index 1 is the tea with quantity 2.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].value(QStringLiteral("name_lao_snapshot")).toString(), QStringLiteral("ຊາ"));
    QCOMPARE(lines[1].value(QStringLiteral("quantity")).toLongLong(), 2);

    // Counter ticket first, then the kitchen ticket over the network; no receipt.
    QCOMPARE(console.jobs(), (QStringList{QStringLiteral("Counter"), QStringLiteral("Kitchen")}));
    QVERIFY(printers.kitchen().waitForClosed(1));
    QCOMPARE(printers.kitchen().received().size(), 1);
    // The counter ticket is the single spooler run here; a second one would mean that a receipt
    // was printed for an unpaid order.
    QCOMPARE(printers.spooler().runs().size(), 1);
}

QTEST_MAIN(CounterSalesEndToEndTest)
#include "counter_sales_end_to_end_test.moc"
