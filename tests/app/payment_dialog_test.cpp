// The walk-in payment dialog from outside: what is due with and without VAT, the cash check,
// one sale per tap, printers that fail, and a payment that fails after the sale was stored.
#include "sales_screen_helpers.h"
#include "services/readable_errors.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Calls the screen model directly and skips the discount controls, so the order-taking screen must
// be open already. The text is passed as typed; percent chooses between a share and a fixed
// amount.
void discount(SalesRun& run, const QString& text, bool percent)
{
    QMetaObject::invokeMethod(run.screenModel(), "applyDiscount", Q_ARG(QString, text), Q_ARG(bool, percent));
}

// The confirm button appearing means the dialog exists, but it is still moving then, so a click
// could miss its target without the extra wait.
void openPayment(SalesRun& run)
{
    tap(run.app, QStringLiteral("ຊຳລະເງິນ"));
    QVERIFY(QTest::qWaitFor([&] { return run.app.find(QStringLiteral("confirmButton")) != nullptr; }));
    QTest::qWait(300); // the dialog's opening animation
}

// Joins the statuses of all orders, so comparing with "paid" also proves that there is one order:
// two would read "paid,paid", and an empty table gives an empty string.
QString status(SalesRun& run)
{
    return run.fixture.db.scalar(QStringLiteral("SELECT group_concat(status) FROM orders")).toString();
}
} // namespace

class PaymentDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void cashMustCoverTheAmountDue_data();
    void cashMustCoverTheAmountDue();
    void nothingDuePaysInCashWithAnEmptyField();
    void quickAmountAndEnterConfirm();
    void doubleTapStoresAndPaysOneOrder();
    void otherMethodsEndGreen_data();
    void otherMethodsEndGreen();
    void failingKitchenPrinterStillPays();
    void retryAfterAFailedPaymentPaysTheSameOrder();
    void cancelStoresNothing();
    void aCashSaleInFourTaps();
};

// Two items, cash, the exact amount: four taps from the order-taking screen, and the change
// screen costs none, since the next sale's first tap both closes it and counts.
void PaymentDialogTest::aCashSaleInFourTaps()
{
    SalesRun run;
    SalesPrinters printers;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));  // 1
    run.addToCart(QStringLiteral("ເຂົ້າຜັດ")); // 2
    openPayment(run);                       // 3
    // The cash field is left empty, which counts as the exact amount; typing it would cost further
    // taps.
    tap(run.app, QStringLiteral("ຢືນຢັນ"));   // 4
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(run.app.text(QStringLiteral("changeAmount")), QStringLiteral("0 ກີບ"));
    QCOMPARE(status(run), QStringLiteral("paid"));
    // 25,000 for the coffee and 45,000 for the rice.
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT total FROM orders")).toDouble(), 70000.0);

    QTest::qWait(500); // the payment dialog's closing transition still holds input meanwhile
    run.addToCart(QStringLiteral("ຊາ"));
    QTRY_VERIFY(!run.app.find(QStringLiteral("changeAmount")));
    // The sale emptied the cart, so a count of 1 is the tea: the tap that closed the change screen
    // was not swallowed.
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 1);
}

void PaymentDialogTest::cashMustCoverTheAmountDue_data()
{
    QTest::addColumn<bool>("vat");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("change");

    QTest::addRow("no VAT, change 15,000") << false << "100,000" << true << "15,000 ກີບ";
    // 84,999 against 85,000 due: the limit is checked to the last kip.
    QTest::addRow("no VAT, one kip short") << false << "84999" << false << "";
    QTest::addRow("no VAT, empty field: the exact amount") << false << "" << true << "0 ກີບ";
    QTest::addRow("no VAT, letters") << false << "abc" << false << "";
    // 105,000 would cover the total of 100,000 but not the 110,000 due with VAT, so this row fails
    // if the check uses the amount before VAT.
    QTest::addRow("VAT, 105,000 short") << true << "105,000" << false << "";
    QTest::addRow("VAT, exact") << true << "110000" << true << "0 ກີບ";
    QTest::addRow("VAT, change 10,000") << true << "120,000" << true << "10,000 ກີບ";
}

void PaymentDialogTest::cashMustCoverTheAmountDue()
{
    QFETCH(bool, vat);
    QFETCH(QString, cash);
    QFETCH(bool, accepted);
    QFETCH(QString, change);
    SalesRun run;
    SalesPrinters printers;
    run.setVat(vat);
    QVERIFY(openCashierScreen(run.app));
    // Totals of 85,000 (no VAT) and 100,000 (VAT).
    run.addToCart(QStringLiteral("ເຂົ້າຜັດ"), 2);
    if (vat)
        run.addToCart(QStringLiteral("ກາເຟ"));
    // Without VAT: 2 x 45,000 = 90,000, less 5,000 = 85,000. With VAT: 90,000 + 25,000 = 115,000,
    // less 15,000 = 100,000, and 10,000 VAT on top makes 110,000 due. The discount comes off
    // before VAT is worked out.
    discount(run, vat ? QStringLiteral("15000") : QStringLiteral("5000"), false);
    openPayment(run);
    QCOMPARE(run.app.text(QStringLiteral("payAmountDue")),
             vat ? QStringLiteral("110,000 ກີບ") : QStringLiteral("85,000 ກີບ"));
    QCOMPARE(showsText(run.app, QStringLiteral("ລວມກ່ອນ VAT:")), vat);
    if (vat) {
        QCOMPARE(run.app.text(QStringLiteral("payBeforeVat")), QStringLiteral("100,000 ກີບ"));
        QCOMPARE(run.app.text(QStringLiteral("payVat")), QStringLiteral("10,000 ກີບ"));
    }
    QVERIFY(showsText(run.app, QStringLiteral("ລວມຍ່ອຍ:")));

    run.app.setText(QStringLiteral("cashField"), cash);
    // The change line exists only while the entered cash is enough, so its absence is the first
    // sign of a refusal, even before confirming.
    QCOMPARE(run.app.find(QStringLiteral("payChange")) != nullptr, accepted);
    if (accepted)
        QCOMPARE(run.app.text(QStringLiteral("payChange")), change);
    // The button can be tapped with too little cash as well; the refusal then comes as a message.
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    if (!accepted) {
        QTRY_COMPARE(run.message(), QStringLiteral("ຈຳນວນເງິນທີ່ຮັບບໍ່ພຽງພໍ"));
        QCOMPARE(run.messageKind(), QStringLiteral("error"));
        // The cash check comes before storing, so a refused amount leaves no pending order behind,
        // and the dialog stays open for another try.
        QCOMPARE(run.orderCount(), 0);
        QVERIFY(run.app.find(QStringLiteral("confirmButton")));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(run.app.text(QStringLiteral("changeAmount")), change);
    QVERIFY(!run.app.find(QStringLiteral("changeWarning")));
    QCOMPARE(status(run), QStringLiteral("paid"));
    // Orders keep their total without VAT.
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT total FROM orders")).toDouble(),
             vat ? 100000.0 : 85000.0);
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 0);
    // Waits, because the dialog may still be closing when the change screen is already up.
    QTRY_VERIFY(!run.app.find(QStringLiteral("confirmButton")));
}

void PaymentDialogTest::nothingDuePaysInCashWithAnEmptyField()
{
    SalesRun run;
    SalesPrinters printers;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    // 150% of 25,000 would be 37,500. The discount is cut to the subtotal, so 0 is due instead of
    // a negative amount, and 25,000 is what the order stores.
    discount(run, QStringLiteral("150"), true);
    openPayment(run);
    QCOMPARE(run.app.text(QStringLiteral("payAmountDue")), QStringLiteral("0 ກີບ"));
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(run.app.text(QStringLiteral("changeAmount")), QStringLiteral("0 ກີບ"));
    QCOMPARE(status(run), QStringLiteral("paid"));
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT discount FROM orders")).toDouble(), 25000.0);
}

void PaymentDialogTest::quickAmountAndEnterConfirm()
{
    SalesRun run;
    SalesPrinters printers;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ເຂົ້າຜັດ"));
    openPayment(run);
    // Cash is chosen and its field has the keyboard.
    QTRY_VERIFY(run.app.find(QStringLiteral("cashField"))->hasActiveFocus());
    // Names must match exactly here, so the label with the word for "exact" in front is a
    // different button from a plain amount.
    QVERIFY(control(run.app, QStringLiteral("ພໍດີ 45,000 ກີບ"))); // the exact amount first
    QVERIFY(control(run.app, QStringLiteral("50,000 ກີບ")));
    tap(run.app, QStringLiteral("100,000 ກີບ"));
    // The button writes plain digits into the field, without the separators of its label; 100,000
    // - 45,000 leaves 55,000 change.
    QCOMPARE(run.app.text(QStringLiteral("cashField")), QStringLiteral("100000"));
    QCOMPARE(run.app.text(QStringLiteral("payChange")), QStringLiteral("55,000 ກີບ"));
    // The tap on the amount may have taken the keyboard away from the field, and Return has to
    // arrive there to confirm.
    run.app.find(QStringLiteral("cashField"))->forceActiveFocus();
    QTest::keyClick(run.app.window(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(run.app.text(QStringLiteral("changeAmount")), QStringLiteral("55,000 ກີບ"));
    QCOMPARE(status(run), QStringLiteral("paid"));
}

void PaymentDialogTest::doubleTapStoresAndPaysOneOrder()
{
    SalesRun run;
    SalesPrinters printers;
    QVERIFY(openCashierScreen(run.app));
    // Coffee is made in the kitchen and tea at the counter, so this sale needs both tickets.
    run.addToCart(QStringLiteral("ກາເຟ"));
    run.addToCart(QStringLiteral("ຊາ"));
    openPayment(run);
    run.app.setText(QStringLiteral("cashField"), QStringLiteral("37500"));
    // Looked up once and clicked twice in a row. Using tap() twice would search again, and could
    // fail on a dialog that is already closing instead of testing the second click.
    QQuickItem* confirm = control(run.app, QStringLiteral("ຢືນຢັນ"));
    run.app.click(confirm);
    run.app.click(confirm);
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(run.orderCount(), 1);
    QCOMPARE(status(run), QStringLiteral("paid"));
    // Counter ticket and kitchen ticket (on the receipt printer), once each.
    QCOMPARE(printers.spooler().runs().size(), 2);
}

// The tile is the label to tap, the code is what the order stores as its payment method, and
// receipt selects which of the two confirm buttons is used.
void PaymentDialogTest::otherMethodsEndGreen_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("message");

    QTest::addRow("QR, no receipt") << "ສະແກນ QR"
                                    << "qr" << false << "✓ ຊຳລະສຳເລັດ";
    QTest::addRow("bank, receipt") << "ໂອນທະນາຄານ"
                                   << "bank_transfer" << true << "✓ ພິມໃບບິນສຳເລັດ";
}

void PaymentDialogTest::otherMethodsEndGreen()
{
    QFETCH(QString, tile);
    QFETCH(QString, code);
    QFETCH(bool, receipt);
    QFETCH(QString, message);
    SalesRun run;
    SalesPrinters printers;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    openPayment(run);
    tap(run.app, tile);
    QVERIFY(!run.app.find(QStringLiteral("cashField")));
    // The fixture has no payment QR set up, so the dialog shows a hint in its place; the sale can
    // be confirmed all the same.
    if (code == QLatin1String("qr"))
        QVERIFY(showsText(run.app, QStringLiteral("ຍັງບໍ່ໄດ້ຕັ້ງຄ່າ QR ການຊຳລະ\n(ຕັ້ງຄ່າໄດ້ໃນໜ້າຕັ້ງຄ່າຮ້ານ)")));
    tap(run.app, receipt ? QStringLiteral("ຢືນຢັນ ແລະ ພິມໃບບິນ") : QStringLiteral("ຢືນຢັນ"));
    QTRY_COMPARE_WITH_TIMEOUT(run.message(), message, 10000);
    QCOMPARE(run.messageKind(), QStringLiteral("success"));
    // There is no change to give back without cash, so the message bar alone reports the result.
    QVERIFY(!run.app.find(QStringLiteral("changeAmount")));
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT payment_method FROM orders")).toString(), code);
    QCOMPARE(status(run), QStringLiteral("paid"));
}

void PaymentDialogTest::failingKitchenPrinterStillPays()
{
    SalesRun run;
    // The kitchen printer is switched on but points to a port where nothing listens, so the
    // connection is refused.
    SalesPrinters printers(SalesPrinters::Kitchen::Refusing);
    QVERIFY(openCashierScreen(run.app));
    // Coffee alone keeps the counter out of it: there is just a kitchen ticket, which fails, and
    // the receipt, which prints.
    run.addToCart(QStringLiteral("ກາເຟ"));
    openPayment(run);
    run.app.setText(QStringLiteral("cashField"), QStringLiteral("30,000"));
    tap(run.app, QStringLiteral("ຢືນຢັນ ແລະ ພິມໃບບິນ"));
    QTRY_VERIFY_WITH_TIMEOUT(run.app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(status(run), QStringLiteral("paid"));
    QCOMPARE(run.messageKind(), QStringLiteral("warning"));
    QVERIFY2(run.message().startsWith(QStringLiteral("⚠ ໃບສ່ົງພິມບໍ່ໄດ້ — ຄົວ: ")), qPrintable(run.message()));
    // The warning names the kitchen only; neither the counter nor the receipt may be listed as
    // failed.
    QVERIFY(!run.message().contains(QStringLiteral("ໜ້າຮ້ານ")));
    QVERIFY(!run.message().contains(QStringLiteral("ໃບບິນ: ")));
    QVERIFY(run.app.text(QStringLiteral("changeWarning")).startsWith(QStringLiteral("⚠ ພິມບໍ່ອອກ — ຄົວ: ")));
    // The change the receipt printed.
    QCOMPARE(run.app.text(QStringLiteral("changeAmount")), QStringLiteral("5,000 ກີບ"));
    // Only the receipt reached the spooler: no counter lines, and the kitchen went to the network.
    QCOMPARE(printers.spooler().runs().size(), 1);
}

void PaymentDialogTest::retryAfterAFailedPaymentPaysTheSameOrder()
{
    SalesRun run;
    SalesPrinters printers(SalesPrinters::Kitchen::Recording);
    ConsoleLines console;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    run.addToCart(QStringLiteral("ຊາ"));
    openPayment(run);
    tap(run.app, QStringLiteral("ສະແກນ QR"));
    // The trigger blocks updates of the status column but not inserts. The order is therefore
    // stored as pending and the payment step after it fails, with an error text that is shown as
    // "database busy".
    run.fixture.db.execute(QStringLiteral("CREATE TRIGGER refuse_pay BEFORE UPDATE OF status ON orders "
                                          "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    QTRY_COMPARE(run.messageKind(), QStringLiteral("error"));
    QCOMPARE(run.message(), ReadableErrors::kDatabaseBusy); // no technical text on screen
    QVERIFY(run.app.find(QStringLiteral("confirmButton")));
    // The cart is kept, so the cashier can try again from the same dialog.
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 2);
    QCOMPARE(status(run), QStringLiteral("pending"));
    QVERIFY(console.jobs().isEmpty()); // nothing printed for an unpaid sale

    run.fixture.db.execute(QStringLiteral("DROP TRIGGER refuse_pay"));
    // Clears the error first, so that the message awaited below can only come from the second
    // attempt.
    run.app.messages().dismiss();
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    QTRY_COMPARE_WITH_TIMEOUT(run.message(), QStringLiteral("✓ ຊຳລະສຳເລັດ"), 10000);
    // Still one order: the retry pays the pending one instead of storing the sale again.
    QCOMPARE(run.orderCount(), 1);
    QCOMPARE(status(run), QStringLiteral("paid"));
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT payment_method FROM orders")).toString(),
             QStringLiteral("qr"));
    // The tickets go out once the payment has succeeded, one each, the counter's before the
    // kitchen's.
    QCOMPARE(console.jobs(), (QStringList{QStringLiteral("Counter"), QStringLiteral("Kitchen")}));
    // The network printer receives on its own connection, so the job is counted only after that
    // has closed.
    QVERIFY(printers.kitchen().waitForClosed(1));
    QCOMPARE(printers.kitchen().received().size(), 1);
    QCOMPARE(printers.spooler().runs().size(), 1);
}

void PaymentDialogTest::cancelStoresNothing()
{
    SalesRun run;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    openPayment(run);
    tap(run.app, QStringLiteral("ຍົກເລີກ"));
    QVERIFY(popupsGone(run.app));
    QCOMPARE(run.orderCount(), 0);
    // Cancelling leaves the cart as it was, which also lets the dialog be opened again for the
    // Escape check.
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 1);
    // Escape closes it as well.
    openPayment(run);
    QTest::keyClick(run.app.window(), Qt::Key_Escape);
    QVERIFY(popupsGone(run.app));
    QCOMPARE(run.orderCount(), 0);
}

QTEST_MAIN(PaymentDialogTest)
#include "payment_dialog_test.moc"
