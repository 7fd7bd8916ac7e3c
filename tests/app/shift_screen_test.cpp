// Shifts through the real window: the first payment without a shift asks for the starting cash,
// the shift menu pays cash in, shows the X report and closes the shift with the count, and the
// owner reads the history. Screenshots of every shift dialog at 1280x800 and 800x600 when
// ZOLVO_SCREENSHOT_DIR is set.
#include "file_dialog_helpers.h"
#include "models/codes.h"
#include "sales_fixture.h"
#include "sales_screen_helpers.h"
#include "services/order_service.h"
#include "services/print_service.h"
#include "services/shift_service.h"
#include "viewmodels/shift_view_model.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Gets as far as the payment dialog with its confirm button showing, but does not confirm. The
// caller must already have something in the cart. A failed wait ends only this helper, not the
// test that called it.
void openPayment(SalesRun& run)
{
    tap(run.app, QStringLiteral("ຊຳລະເງິນ"));
    QVERIFY(QTest::qWaitFor([&] { return run.app.find(QStringLiteral("confirmButton")) != nullptr; }));
    QTest::qWait(300); // the dialog's opening animation
}

// Meant for queries that give a single number. Counts come back as doubles too, which is why they
// are compared with 0.0 and 1.0.
double number(SalesRun& run, const QString& sql)
{
    return run.fixture.db.scalar(sql).toDouble();
}

// Gives the same text as the data row names, for example "1280x800", so a screenshot can be
// matched to its row.
QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// An evening before the close: 100,000 to start, a cash sale with change, a bill split between
// cash, QR and transfer, and 20,000 paid in. The drawer should hold 100,000 + 90,000 − 15,000
// + 20,000 = 195,000.
qint64 eveningShift(Database& db)
{
    // Works on the database through the services, without the screen. Callers close the existing
    // shifts first, so the payments below belong to the shift opened here.
    ShiftService shifts(db);
    OrderService orders(db);
    const qint64 id = shifts.openShift(100000, 1).id;
    // Borrows the id of an existing menu item; the name and price come from the cart line instead.
    const QString item = db.scalar(QStringLiteral("SELECT MIN(id) FROM menu_items")).toString();
    // Makes one order with a single line at the given price and returns its id as a list, the form
    // in which the payment calls take a bill.
    const auto sale = [&orders, &item](double price) {
        const QList<CartItem> cart{cartLine(menuItem(item, QStringLiteral("Laap"), price), 1)};
        return QList<qint64>{orders.createOrder(cart, std::nullopt, std::nullopt, 1, 0).id.toLongLong()};
    };
    // 50,000 is handed over for 45,000, so 5,000 goes back as change.
    orders.payOrders(sale(45000), payment_method::kCash, 1, 50000.0);
    const QList<qint64> bill = sale(90000);
    // The three shares of 30,000 add up to the bill of 90,000. Only this one touches the drawer:
    // 40,000 comes in and 10,000 goes back, which brings the cash kept from sales to 45,000 +
    // 30,000 = 75,000.
    orders.payShare(bill, 30000, payment_method::kCash, 1, 40000.0);
    orders.payShare(bill, 30000, payment_method::kQr, 1);
    orders.payShare(bill, 30000, payment_method::kBankTransfer, 1);
    // Raises the expected drawer but not the sales total, which stays at 135,000.
    shifts.payIn(20000, QStringLiteral("ເງິນຍ່ອຍ"), 1);
    return id;
}

// Needs a screen that already shows the shift button. The fixed waits let the menu settle before
// the click and the chosen dialog settle before the caller looks into it.
void openShiftMenuItem(SalesRun& run, const QString& item)
{
    run.app.click(QStringLiteral("shiftButton"));
    QVERIFY(QTest::qWaitFor([&] { return run.app.find(item) != nullptr; }));
    QTest::qWait(200);
    run.app.click(item);
    QTest::qWait(300);
}
} // namespace

// Each test starts by closing the shifts of its fixture, then either opens one through the screen
// or prepares an evening with eveningShift, and finally compares what the screen shows with the
// database or the saved CSV. The expected figures all follow from that evening, so changing an
// amount there means working out the totals, differences and CSV rows again.
class ShiftScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void firstPaymentAsksForTheStartingCash_data();
    void firstPaymentAsksForTheStartingCash();
    void cancellingTheOpeningTakesNoMoney();
    void closeShowsExpectedCountedAndDifference_data();
    void closeShowsExpectedCountedAndDifference();
    void cashInAndXReport_data();
    void cashInAndXReport();
    void ownerSeesTheHistory_data();
    void ownerSeesTheHistory();

private:
    // Shared by the _data slots, so that the tests taking a size run once in each window size. It
    // is not a slot itself, or Qt Test would run it as a test.
    static void sizes()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("1280x800") << QSize(1280, 800);
        QTest::addRow("800x600") << QSize(800, 600);
    }
};

void ShiftScreenTest::firstPaymentAsksForTheStartingCash_data()
{
    sizes();
}

void ShiftScreenTest::firstPaymentAsksForTheStartingCash()
{
    QFETCH(QSize, size);
    SalesRun run(size);
    SalesPrinters printers;
    // Leaves no shift open, the state that makes the payment ask for the starting cash.
    run.fixture.closeShifts();
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    openPayment(run);
    // The question comes up by itself once the payment is opened; nothing has been confirmed yet.
    QVERIFY(
        QTest::qWaitFor([&] { return run.app.find(QStringLiteral("shiftStartingCashField")) != nullptr; }));
    QTest::qWait(300);
    run.app.shoot(QStringLiteral("shift-open-") + sizeName(size));

    // Nothing typed is no amount: the dialog says so and stays.
    run.app.click(QStringLiteral("shiftOpenConfirmButton"));
    QTRY_COMPARE(run.app.text(QStringLiteral("shiftOpenError")), ShiftViewModel::kAmountNeeded);
    run.app.shoot(QStringLiteral("shift-open-error-") + sizeName(size));
    // The refused attempt must not leave an open shift behind.
    QCOMPARE(number(run, QStringLiteral("SELECT COUNT(*) FROM cash_sessions WHERE closed_at IS NULL")), 0.0);

    // Typed with a thousands separator on purpose: it has to be stored as 150000.
    run.app.setText(QStringLiteral("shiftStartingCashField"), QStringLiteral("150,000"));
    run.app.click(QStringLiteral("shiftOpenConfirmButton"));
    QTRY_VERIFY(!run.app.find(QStringLiteral("shiftStartingCashField")));
    QCOMPARE(number(run, QStringLiteral("SELECT opening_cash FROM cash_sessions WHERE closed_at IS NULL")),
             150000.0);

    // The payment goes on where it was, and its money lands in the new shift.
    QTest::qWait(300);
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    // The join drops payments that have no shift or belong to a closed one, so a count of 1 shows
    // that the payment was tied to the shift just opened.
    QCOMPARE(number(run, QStringLiteral("SELECT COUNT(*) FROM order_payments p JOIN cash_sessions s "
                                        "ON s.id = p.cash_session_id WHERE s.closed_at IS NULL")),
             1.0);
}

void ShiftScreenTest::cancellingTheOpeningTakesNoMoney()
{
    SalesRun run;
    SalesPrinters printers;
    run.fixture.closeShifts();
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    openPayment(run);
    QVERIFY(
        QTest::qWaitFor([&] { return run.app.find(QStringLiteral("shiftStartingCashField")) != nullptr; }));
    QTest::qWait(300);
    run.app.click(QStringLiteral("shiftOpenCancelButton"));
    // Cancelling the starting cash also takes the payment dialog behind it away, so no payment can
    // go on without a shift.
    QTRY_VERIFY(!run.app.find(QStringLiteral("confirmButton")));
    QCOMPARE(run.orderCount(), 0);
    QCOMPARE(number(run, QStringLiteral("SELECT COUNT(*) FROM cash_sessions WHERE closed_at IS NULL")), 0.0);
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 1); // the cart waits for the next try
}

void ShiftScreenTest::closeShowsExpectedCountedAndDifference_data()
{
    sizes();
}

void ShiftScreenTest::closeShowsExpectedCountedAndDifference()
{
    QFETCH(QSize, size);
    SalesRun run(size);
    run.fixture.closeShifts();
    const qint64 shift = eveningShift(run.fixture.db);
    // No receipt printer chosen: the Z report cannot print, the close is stored all the same.
    openShiftMenuItem(run, QStringLiteral("closeShiftItem"));
    QVERIFY(run.app.find(QStringLiteral("countedCashField")));
    // 100,000 start + 75,000 cash sales + 20,000 paid in. QR and transfer are left out, as they
    // never reach the drawer.
    QCOMPARE(run.app.text(QStringLiteral("shiftExpected")), QStringLiteral("195,000 ກີບ"));

    run.app.setText(QStringLiteral("countedCashField"), QStringLiteral("192000"));
    QCOMPARE(run.app.text(QStringLiteral("shiftCounted")), QStringLiteral("192,000 ກີບ"));
    // Counted minus expected: 192,000 − 195,000. A shortage is negative, and it is shown before
    // the close is confirmed.
    QCOMPARE(run.app.text(QStringLiteral("shiftDifference")), QStringLiteral("-3,000 ກີບ"));
    // Per method: the cash counted against the drawer, QR and transfer as taken.
    QVERIFY(showsText(run.app, QStringLiteral("QR ໂອນເງິນ")));
    QVERIFY(showsText(run.app, QStringLiteral("30,000 ກີບ")));
    run.app.shoot(QStringLiteral("shift-close-") + sizeName(size));

    run.app.click(QStringLiteral("shiftCloseConfirmButton"));
    QTRY_VERIFY(run.app.find(QStringLiteral("shiftPrintResult")));
    // The text names both outcomes, closed and not printed, so a failed printout cannot be
    // mistaken for a failed close.
    QTRY_COMPARE(run.app.text(QStringLiteral("shiftPrintResult")), QStringLiteral("⚠ ") +
                                                                       ShiftViewModel::kClosedButNotPrinted +
                                                                       PrintService::kNoPrinterMessage);
    // The message bar says what it says of every printout without a printer, with its way to the
    // printer settings.
    QCOMPARE(run.message(), MessageCenter::kNoPrinterNotice);
    QVERIFY(showsText(run.app, QStringLiteral("ລາຍງານ Z — ປິດກະແລ້ວ")));
    run.app.shoot(QStringLiteral("shift-z-") + sizeName(size));

    // What the screen showed is what the database holds.
    const std::optional<Row> row = run.fixture.db.queryOne(
        QStringLiteral("SELECT closing_cash, expected_cash, closed_at, closed_by_user_id FROM cash_sessions "
                       "WHERE id = ?"),
        {shift});
    QCOMPARE(row->value(QStringLiteral("closing_cash")).toDouble(), 192000.0);
    QCOMPARE(row->value(QStringLiteral("expected_cash")).toDouble(), 195000.0);
    QVERIFY(!row->value(QStringLiteral("closed_at")).isNull());
    // The closing is recorded on the user who closes on the screen, while eveningShift does its
    // work as user 1.
    QCOMPARE(row->value(QStringLiteral("closed_by_user_id")).toString(),
             run.fixture.db.scalar(QStringLiteral("SELECT id FROM users WHERE username = 'noy'")).toString());
    // Works the drawer out again from the payment rows: 100,000 + 90,000 − 15,000 + 20,000. It
    // sums every cash payment in the table, so the fixture must hold none besides those of the
    // evening.
    QCOMPARE(number(run, QStringLiteral("SELECT 100000 + SUM(cash_received) - SUM(change_given) + 20000 "
                                        "FROM order_payments WHERE method = 'cash'")),
             195000.0);
}

void ShiftScreenTest::cashInAndXReport_data()
{
    sizes();
}

void ShiftScreenTest::cashInAndXReport()
{
    QFETCH(QSize, size);
    // Declared before the run, so it is in place before the program starts and is released after
    // it. The saved report is looked for in its documents folder.
    TempHome home;
    SalesRun run(size);
    run.fixture.closeShifts();
    eveningShift(run.fixture.db);

    openShiftMenuItem(run, QStringLiteral("cashOutItem"));
    QVERIFY(run.app.find(QStringLiteral("movementReasonField")));
    run.app.setText(QStringLiteral("movementAmountField"), QStringLiteral("15000"));
    run.app.click(QStringLiteral("movementConfirmButton"));
    // An amount without a reason is refused and the dialog stays open. The amount typed before is
    // kept, so only the reason is filled in for the second try.
    QTRY_COMPARE(run.app.text(QStringLiteral("movementError")), ShiftService::kReasonMissing);
    run.app.setText(QStringLiteral("movementReasonField"), QStringLiteral("ຊື້ນ້ຳກ້ອນ"));
    run.app.shoot(QStringLiteral("shift-cash-out-") + sizeName(size));
    run.app.click(QStringLiteral("movementConfirmButton"));
    QTRY_VERIFY(!run.app.find(QStringLiteral("movementReasonField")));
    // Stored as a positive amount; the kind column says that the money went out.
    QCOMPARE(number(run, QStringLiteral("SELECT amount FROM cash_movements WHERE kind = 'out'")), 15000.0);

    QTest::qWait(300);
    openShiftMenuItem(run, QStringLiteral("xReportItem"));
    QVERIFY(run.app.find(QStringLiteral("shiftPrintButton")));
    // The 195,000 of the evening less the 15,000 just taken out.
    QCOMPARE(run.app.text(QStringLiteral("shiftExpected")), QStringLiteral("180,000 ກີບ"));
    // 45,000 + 90,000 over two bills. The split bill counts once, although it was paid in three
    // shares.
    QCOMPARE(run.app.text(QStringLiteral("shiftTotal")), QStringLiteral("135,000 ກີບ · 2 ບິນ"));
    run.app.shoot(QStringLiteral("shift-x-") + sizeName(size));
    // The X report saves through the program's save dialog, as the sales report does.
    run.app.click(QStringLiteral("shiftCsvButton"));
    // The name is given without an ending; the file is expected with .csv added.
    QVERIFY(chooseInFileDialog(run.app, QStringLiteral("x-report")));
    const QString csv = home.documents() + QStringLiteral("/x-report.csv");
    QTRY_VERIFY(QFile::exists(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file has to begin with the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding of the Lao text.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("Cash,Expected Cash,,180000.0,"));
    // Two cash payments, 45,000 + 30,000, counted without the change. Amounts in the file are
    // plain numbers with one decimal and no separators, unlike on the screen.
    QVERIFY(bytes.contains("Payments,cash,2,75000.0,"));
    // The X report leaves the shift open.
    run.app.click(QStringLiteral("shiftReportDismissButton"));
    QTRY_VERIFY(!run.app.find(QStringLiteral("shiftPrintButton")));
    QCOMPARE(number(run, QStringLiteral("SELECT COUNT(*) FROM cash_sessions WHERE closed_at IS NULL")), 1.0);
}

void ShiftScreenTest::ownerSeesTheHistory_data()
{
    sizes();
}

void ShiftScreenTest::ownerSeesTheHistory()
{
    QFETCH(QSize, size);
    TempHome home;
    ScreenFixture fixture;
    fixture.closeShifts();
    const qint64 shift = eveningShift(fixture.db);
    // Both shifts are written before the program starts, so the history has to load them from the
    // database. The next shift opens with the 192,000 counted at this close.
    ShiftService(fixture.db).closeShift({shift, 192000, 1});
    ShiftService(fixture.db).openShift(192000, 1);
    RunningApp app(size);
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("ownerScreen")) != nullptr; }));
    // The wide window is navigated by a rail and the narrow one by a bar, so the same entry is
    // looked up in a different place for 1280 and 800.
    QQuickItem* entry = app.navEntry(
        size.width() > 900 ? QStringLiteral("navRail") : QStringLiteral("navBar"), QStringLiteral("ປະຫວັດກະ"));
    QVERIFY(entry);
    app.click(entry);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("shiftHistoryList")) != nullptr; }));
    QQuickItem* list = app.find(QStringLiteral("shiftHistoryList"));
    QTRY_COMPARE(list->property("count").toInt(), 2); // the evening and the next one
    QVERIFY(showsText(app, QStringLiteral("-3,000 ກີບ")));
    QVERIFY(showsText(app, QStringLiteral("195,000 ກີບ")));
    app.shoot(QStringLiteral("shift-history-") + sizeName(size));
    app.click(QStringLiteral("shiftHistoryCsv"));
    QVERIFY(chooseInFileDialog(app, QStringLiteral("shifts")));
    QFile file(home.documents() + QStringLiteral("/shifts.csv"));
    QTRY_VERIFY(file.exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The evening's row in order: start, cash sales, two times 30,000 for QR and transfer, paid
    // in, paid out, expected, counted and difference. Nothing was taken out in this test, so
    // expected is 195,000 here and not 180,000.
    QVERIFY(
        file.readAll().contains(",100000.0,75000.0,30000.0,30000.0,20000.0,0.0,195000.0,192000.0,-3000.0"));
}

QTEST_MAIN(ShiftScreenTest)
#include "shift_screen_test.moc"
