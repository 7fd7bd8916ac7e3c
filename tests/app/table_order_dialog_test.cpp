// The table order dialog's flows on a real file and a stand-in spooler: cancelling lines, the
// bill before payment, the cash check with and without VAT, payment with and without a receipt,
// an order that stopped being pending while the dialog was open, and a dialog closed mid-flow.
#include "app_context.h"
#include "app_fixture.h"
#include "db/database.h"
#include "model_checks.h"
#include "platform/spooler.h"
#include "sales_fixture.h"
#include "services/floor_settings.h"
#include "services/order_service.h"
#include "services/shop_settings_service.h"
#include "services/table_overview.h"
#include "viewmodels/message_center.h"
#include "viewmodels/table_order_dialog_view_model.h"
#include "viewmodels/table_payment_view_model.h"

#include <QDir>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

/// A spooler road that copies every job into a folder after an optional pause and answers with a
/// chosen exit code, so a test can see what printed, fail a job or keep one running.
class ScriptedSpooler : public platform::Spooler
{
public:
    ScriptedSpooler() { QDir().mkpath(m_jobs.path()); }
    QCoro::Task<QStringList> installedPrinters() const override
    {
        // The name matches the printer that DialogFixture puts in the settings, so the configured
        // printer is among the installed ones.
        co_return QStringList{QStringLiteral("Receipt")};
    }
    QByteArray helperFileContent() const override { return {}; }
    QString helperFileSuffix() const override { return QStringLiteral(".txt"); }
    platform::SpoolCommand jobCommand(const QString&, const QString& dataFile, const QString&) const override
    {
        // After the script, "spool" becomes $0, so the pause is $1, the data file $2, the job
        // folder $3 and the exit code $4. Passed as arguments, the paths need no escaping inside
        // the script. $$ is the shell's process id and gives each job a file of its own. The copy
        // comes before the exit, so a job told to fail still leaves its file.
        return {QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("sleep \"$1\"; cp \"$2\" \"$3/job-$$\"; exit \"$4\""),
                 QStringLiteral("spool"), QString::number(pause), dataFile, m_jobs.path(),
                 QString::number(exitCode)}};
    }
    QCoro::Task<QString> probeSystemInfo() const override { co_return QStringLiteral("scripted spooler"); }
    QString errorLogHead(const QString& printer, const QString&, const QString&) const override
    {
        return QStringLiteral("scripted job for ") + printer;
    }
    // Counts the jobs that were copied, failed ones included. A job still in its pause is not
    // counted yet.
    int jobs() const { return static_cast<int>(QDir(m_jobs.path()).entryList(QDir::Files).size()); }

    // Both values are read when a job's command is built, so a change applies to the next job and
    // not to one already running. The pause is in seconds.
    int exitCode = 0;
    double pause = 0;

private:
    QTemporaryDir m_jobs;
};

// A signed-in cashier on a fresh database. The members are destroyed in reverse order, so the
// context goes first, while the spooler and the data folder it works with still exist.
struct DialogFixture
{
    ScreenFixture screen;
    std::shared_ptr<ScriptedSpooler> spooler = std::make_shared<ScriptedSpooler>();
    std::unique_ptr<AppContext> context;

    explicit DialogFixture(bool vat = false)
    {
        QSettings().setValue(QStringLiteral("receipt_printer_name"), QStringLiteral("Receipt"));
        // Written before the context is created and its shop settings are loaded below, so the
        // dialog calculates with this VAT setting from the start.
        screen.db.execute(QStringLiteral("UPDATE shop SET vat_enabled = ?"), {vat ? 1 : 0});
        AppContext::Options options(screen.folder.databasePath());
        options.spooler = spooler;
        context = std::make_unique<AppContext>(options);
        context->shopSettings().load();
        // The signed-in cashier is the user that payments and voids are recorded under, which the
        // tests compare with userId().
        QVERIFY(QCoro::waitFor(context->auth().login(QStringLiteral("noy"), kCashierPassword)));
    }
    Database& db() { return context->database(); }
    MessageCenter& messages() { return context->messages(); }
    /// A pending order on the table with lines of 20,000 kip each.
    Order order(qint64 tableId, int lines = 1, double price = 20000)
    {
        // The menu ids repeat 1, 2, 3 while the names go on counting: four lines have the ids 1,
        // 2, 3, 1 and the names Item 0 to Item 3. Each line has quantity 1.
        QList<CartItem> cart;
        for (int i = 0; i < lines; ++i)
            cart << cartLine(menuItem(QString::number(i % 3 + 1), QStringLiteral("Item %1").arg(i), price),
                             1);
        return OrderService(db()).createOrder(cart, std::nullopt, tableId, 2, 0);
    }
    QString status(const Order& order)
    {
        // Asks the database each time, because the Order value in a test keeps the state it had
        // when it was created.
        return db().scalar(QStringLiteral("SELECT status FROM orders WHERE id = ?"), {order.id}).toString();
    }
    /// A dialog opened on the order's card, as the overview opens it.
    std::unique_ptr<TableOrderDialogViewModel> open(const Order& order)
    {
        auto vm = std::make_unique<TableOrderDialogViewModel>();
        checkModels(vm.get());
        vm->setContext(context.get());
        // The order serves only to name its table. The dialog then loads what is pending there, so
        // passing one of several orders is enough to see them all. In the test data a table's
        // number is also its id.
        vm->open(order.tableNumber.toLongLong(), order.tableNumber);
        return vm;
    }
};

} // namespace

// Each test builds its own fixture and so has its own orders and job folder. Asynchronous steps
// are mostly run to their end with QCoro::waitFor(); the test that closes the dialog mid-payment
// deliberately does not wait.
class TableOrderDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void showsTheOrderWithAmountDue();
    void everySendOfTheTableIsOnOneBillAndPaidTogether();
    void cashCheck_data();
    void cashCheck();
    void cancellingEveryLineLeavesNothingToPay();
    void orderPaidElsewhereIsNotReportedAsPaid();
    void billLeavesTheOrderPending();
    void receiptFailureStillPays();
    void closingMidPaymentStillCompletesSilently();
    void pickedLinesThenEqualSharesPayTheWholeTable();
    void aCashiersVoidNeedsTheOwnersPasswordWhenAsked_data();
    void aCashiersVoidNeedsTheOwnersPasswordWhenAsked();
};

void TableOrderDialogTest::showsTheOrderWithAmountDue()
{
    DialogFixture f(true);
    const Order order = f.order(1, 3, 20000);
    auto vm = f.open(order);
    QVERIFY(!vm->loading());
    QVERIFY(vm->hasOrder());
    QCOMPARE(vm->title(), QStringLiteral("ໂຕະ 1  ·  #") + order.orderNumber);
    QCOMPARE(vm->lines()->count(), 3);
    const QModelIndex first = vm->lines()->index(0);
    QCOMPARE(first.data(TableOrderDialogLineModel::TitleRole).toString(), QStringLiteral("Item 0 (ລາວ)"));
    QCOMPARE(first.data(TableOrderDialogLineModel::SubtitleRole).toString(), QStringLiteral("1 × 20,000 ກີບ"));
    QCOMPARE(first.data(TableOrderDialogLineModel::AmountTextRole).toString(), QStringLiteral("20,000 ກີບ"));
    QCOMPARE(vm->amountDue(), 66000.0); // 60,000 plus 10 % VAT
    QCOMPARE(vm->amountDueText(), QStringLiteral("66,000 ກີບ"));
    QCOMPARE(vm->payment()->method(), QStringLiteral("cash"));
    vm->payment()->selectMethod(QStringLiteral("card")); // not a method of this program
    QCOMPARE(vm->payment()->method(), QStringLiteral("cash"));
    // The payment part must ask for the same sum as the dialog, VAT included.
    QCOMPARE(vm->payment()->amountDue(), 66000.0);
}

void TableOrderDialogTest::everySendOfTheTableIsOnOneBillAndPaidTogether()
{
    DialogFixture f;
    // Three sends with 2, 1 and 3 lines give 6 lines, and 6 × 20,000 = 120,000 to pay.
    const QList<Order> sends = {f.order(4, 2), f.order(4, 1), f.order(4, 3)};
    f.order(5, 1); // another table's order stays out of the bill
    auto vm = f.open(sends[0]);
    QCOMPARE(vm->orderCount(), 3);
    QCOMPARE(vm->lines()->count(), 6);
    QCOMPARE(vm->amountDue(), 120000.0);
    QVERIFY(vm->title().contains(QStringLiteral("3")));
    // Each line carries its send, so the list shows the three sends apart.
    QSet<QString> sections;
    for (int row = 0; row < vm->lines()->count(); ++row)
        sections << vm->lines()->index(row).data(TableOrderDialogLineModel::SendRole).toString();
    QCOMPARE(sections.size(), 3);
    // A send is labelled with its order number and the time it was made, as in "#number · HH:mm".
    QVERIFY(sections.contains(u'#' + sends[1].orderNumber + QStringLiteral(" · ") +
                              sends[1].createdAt.toString(QStringLiteral("HH:mm"))));

    // A spy counts only what is emitted after it was created, so it has to exist before the
    // payment.
    QSignalSpy closes(vm.get(), &TableOrderDialogViewModel::closeRequested);
    QCoro::waitFor(vm->payment()->confirmAsync(true)); // cash, empty field: the exact amount
    for (const Order& order : sends)
        QCOMPARE(f.status(order), QStringLiteral("paid"));
    // The one order still pending is table 5's, which the payment must not touch.
    QCOMPARE(
        f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'pending'")).toLongLong(),
        1);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(f.spooler->jobs(), 1); // one receipt for the whole table
    // The overview list counts from 0, so index 3 is table 4. With all its sends paid it is free
    // again.
    QVERIFY(!TableOverview::load(f.db()).at(3).occupied);
}

// Every row pays a bill of 3 × 20,000 = 60,000, or 66,000 with VAT. Cash may be typed with or
// without thousands separators. An empty cash field stands for the exact amount, while text that
// is not a number is refused and not treated as empty.
void TableOrderDialogTest::cashCheck_data()
{
    QTest::addColumn<bool>("vat");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<bool>("paid");

    QTest::addRow("50,000 against 60,000") << false << "cash"
                                           << "50,000" << false;
    QTest::addRow("60,000 exactly") << false << "cash"
                                    << "60,000" << true;
    // Enough for the lines but 6,000 short of the total with VAT, so the check has to use the
    // amount due and not the sum of the lines.
    QTest::addRow("VAT: 60,000 against 66,000") << true << "cash"
                                                << "60000" << false;
    QTest::addRow("VAT: 66,000") << true << "cash"
                                 << "66,000" << true;
    QTest::addRow("letters") << false << "cash"
                             << "abc" << false;
    QTest::addRow("empty: the exact amount") << false << "cash"
                                             << "" << true;
    QTest::addRow("QR without cash") << true << "qr"
                                     << "" << true;
    QTest::addRow("bank transfer without cash") << false << "bank_transfer"
                                                << "" << true;
}

void TableOrderDialogTest::cashCheck()
{
    QFETCH(bool, vat);
    QFETCH(QString, method);
    QFETCH(QString, cash);
    QFETCH(bool, paid);
    DialogFixture f(vat);
    const Order order = f.order(2, 3, 20000);
    auto vm = f.open(order);
    QSignalSpy closes(vm.get(), &TableOrderDialogViewModel::closeRequested);
    QSignalSpy change(vm->payment(), &PaymentViewModel::changeDialogRequested);
    vm->payment()->selectMethod(method);
    vm->payment()->setCashText(cash);
    // Passing false asks for no receipt, which the empty job folder below confirms.
    QCoro::waitFor(vm->payment()->confirmAsync(false));

    QCOMPARE(f.status(order), paid ? QStringLiteral("paid") : QStringLiteral("pending"));
    QCOMPARE(closes.count(), paid ? 1 : 0);
    // Cash ends on the change screen; the other methods say so in green.
    const bool cashPaid = paid && method == QStringLiteral("cash");
    QCOMPARE(change.count(), cashPaid ? 1 : 0);
    if (!cashPaid) {
        QCOMPARE(f.messages().text(),
                 paid ? QStringLiteral("✓ ຊຳລະສຳເລັດ") : QStringLiteral("ຈຳນວນເງິນທີ່ຮັບບໍ່ພຽງພໍ"));
        QCOMPARE(f.messages().kind(), paid ? QStringLiteral("success") : QStringLiteral("error"));
    }
    // The flag must be released after a refusal as well as after a payment, or the dialog would
    // stay busy.
    QVERIFY(!vm->processing());
    QCOMPARE(f.spooler->jobs(), 0); // no ticket or receipt without asking
    if (paid) {
        const Row row = *f.db().queryOne(
            QStringLiteral("SELECT payment_method, paid_by_user_id, paid_at FROM orders WHERE id = ?"),
            {order.id});
        QCOMPARE(row.value(QStringLiteral("payment_method")).toString(), method);
        // The payment is recorded under the user who is signed in, not under the one who created
        // the order.
        QCOMPARE(row.value(QStringLiteral("paid_by_user_id")).toLongLong(), f.context->auth().userId());
        QVERIFY(!row.value(QStringLiteral("paid_at")).isNull());
    }
}

void TableOrderDialogTest::cancellingEveryLineLeavesNothingToPay()
{
    DialogFixture f;
    const Order order = f.order(3, 2);
    auto vm = f.open(order);
    vm->cancelLine(QStringLiteral("x1"), QStringLiteral("ສັ່ງຜິດ")); // not a line id: nothing happens
    QCOMPARE(vm->lines()->count(), 2);
    // Without a reason nothing is cancelled, and the dialog says why.
    vm->cancelLine(vm->lines()->index(0).data(TableOrderDialogLineModel::LineIdRole).toString(),
                   QStringLiteral(" "));
    // The reason was a single blank, which counts as none: both lines are still there.
    QCOMPARE(vm->lines()->count(), 2);
    QCOMPARE(f.messages().text(), OrderService::kVoidReasonMissing);

    // The first line's id is read from the list again for each cancellation, since the line
    // cancelled before is no longer in it.
    vm->cancelLine(vm->lines()->index(0).data(TableOrderDialogLineModel::LineIdRole).toString(),
                   QStringLiteral("ສັ່ງຜິດ"));
    QCOMPARE(vm->lines()->count(), 1);
    // Two lines made 40,000; one void leaves 20,000.
    QCOMPARE(vm->amountDue(), 20000.0);
    vm->cancelLine(vm->lines()->index(0).data(TableOrderDialogLineModel::LineIdRole).toString(),
                   QStringLiteral("ສັ່ງຜິດ"));
    // Cancelling the last line cancels the order itself. The title then has no order number left
    // to show, and table 3, at index 2 of the overview, is free.
    QCOMPARE(vm->lines()->count(), 0);
    QVERIFY(!vm->hasOrder());
    QCOMPARE(vm->amountDue(), 0.0);
    QCOMPARE(vm->title(), QStringLiteral("ໂຕະ 3"));
    QCOMPARE(f.status(order), QStringLiteral("cancelled"));
    QVERIFY(!TableOverview::load(f.db()).at(2).occupied);
    // Each void is on record with its reason and the signed-in cashier.
    QCOMPARE(f.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM order_voids WHERE reason = 'ສັ່ງຜິດ' AND "
                                        "voided_by_user_id = ?"),
                         {f.context->auth().userId()})
                 .toLongLong(),
             2);

    // Nothing held: neither payment nor bill does anything, and nothing claims success.
    f.messages().dismiss();
    // QR needs no cash amount, so when nothing happens below, the empty bill is the reason and not
    // the cash check.
    vm->payment()->selectMethod(QStringLiteral("qr"));
    QCoro::waitFor(vm->payment()->confirmAsync(true));
    QCoro::waitFor(vm->printBillAsync());
    QVERIFY(!f.messages().shown());
    QCOMPARE(f.status(order), QStringLiteral("cancelled"));
    QCOMPARE(f.spooler->jobs(), 0);

    // A line that is gone says so and changes nothing.
    f.order(3, 1);
    vm->open(3, QStringLiteral("3"));
    // A number that matches no line is reported as an error, unlike "x1" above, which is not an id
    // at all and is ignored silently.
    vm->cancelLine(QStringLiteral("999"), QStringLiteral("ສັ່ງຜິດ"));
    QCOMPARE(f.messages().kind(), QStringLiteral("error"));
}

void TableOrderDialogTest::orderPaidElsewhereIsNotReportedAsPaid()
{
    DialogFixture f;
    const Order order = f.order(4);
    auto vm = f.open(order);
    QVERIFY(vm->hasOrder());
    // Pays the order behind the dialog's back. The view model still holds it as pending, which is
    // the state the next confirmation has to cope with.
    OrderService(f.db()).payOrder(order.id.toLongLong(), QStringLiteral("qr"), 1);

    QSignalSpy closes(vm.get(), &TableOrderDialogViewModel::closeRequested);
    // The full amount is given, so the cash check passes and the refusal can come only from the
    // order's state.
    vm->payment()->setCashText(QStringLiteral("20000"));
    QCoro::waitFor(vm->payment()->confirmAsync(true));
    QCOMPARE(closes.count(), 0);
    QCOMPARE(f.messages().kind(), QStringLiteral("error"));
    QCOMPARE(f.messages().text(), TableOrderDialogViewModel::kNoLongerPending);
    QVERIFY(!vm->hasOrder()); // read again: nothing left to pay
    QCOMPARE(f.spooler->jobs(), 0);
    // A second payment would have replaced these with cash and the signed-in cashier. They still
    // show the first payment, QR by user 1.
    const Row row = *f.db().queryOne(
        QStringLiteral("SELECT payment_method, paid_by_user_id FROM orders WHERE id = ?"), {order.id});
    QCOMPARE(row.value(QStringLiteral("payment_method")).toString(), QStringLiteral("qr")); // untouched
    QCOMPARE(row.value(QStringLiteral("paid_by_user_id")).toLongLong(), 1);

    // Opened on an order that is already gone: nothing to pay from the start.
    auto late = f.open(order);
    QVERIFY(!late->loading());
    QVERIFY(!late->hasOrder());
    QCOMPARE(late->amountDue(), 0.0);
}

// Printing the bill is not a payment: whether the job succeeds or fails, the order stays pending.
void TableOrderDialogTest::billLeavesTheOrderPending()
{
    DialogFixture f;
    const Order order = f.order(5, 2);
    auto vm = f.open(order);
    QCoro::waitFor(vm->printBillAsync());
    QCOMPARE(f.spooler->jobs(), 1);
    QCOMPARE(f.status(order), QStringLiteral("pending"));
    QCOMPARE(f.messages().kind(), QStringLiteral("success"));
    QVERIFY(f.messages().text().startsWith(QStringLiteral("✓ ")));
    QVERIFY(vm->hasOrder());
    QVERIFY(!vm->processing());

    // The next job ends with an error code. The dialog must report that instead of repeating the
    // success message from before.
    f.spooler->exitCode = 1;
    QCoro::waitFor(vm->printBillAsync());
    QCOMPARE(f.messages().kind(), QStringLiteral("error"));
    QCOMPARE(f.status(order), QStringLiteral("pending"));
}

void TableOrderDialogTest::receiptFailureStillPays()
{
    DialogFixture f;
    const Order order = f.order(1, 1);
    auto vm = f.open(order);
    // The spooler is set to fail before the payment. The order is paid all the same and the dialog
    // closes, so the printing trouble is only a warning.
    f.spooler->exitCode = 2;
    QSignalSpy closes(vm.get(), &TableOrderDialogViewModel::closeRequested);
    QSignalSpy change(vm->payment(), &PaymentViewModel::changeDialogRequested);
    vm->payment()->setCashText(QStringLiteral("50,000"));
    QCoro::waitFor(vm->payment()->confirmAsync(true));
    QCOMPARE(f.status(order), QStringLiteral("paid"));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(f.messages().kind(), QStringLiteral("warning"));
    QVERIFY2(f.messages().text().contains(QStringLiteral("ໃບບິນ: ")), qPrintable(f.messages().text()));
    // The change is still handed back, with the warning on its screen.
    QCOMPARE(change.count(), 1);
    // 50,000 received less 20,000 due is 30,000 back. The signal's second argument carries the
    // warning, which is why it must not be empty here.
    QCOMPARE(change.first().at(0).toDouble(), 30000.0);
    QVERIFY(!change.first().at(1).toString().isEmpty());

    // And with a working printer the receipt prints and the payment is reported.
    const Order next = f.order(2, 1);
    auto second = f.open(next);
    f.spooler->exitCode = 0;
    // Not a cash payment, so the result is reported as a message and not on the change screen.
    second->payment()->selectMethod(QStringLiteral("bank_transfer"));
    QCoro::waitFor(second->payment()->confirmAsync(true));
    QCOMPARE(f.status(next), QStringLiteral("paid"));
    QCOMPARE(f.spooler->jobs(), 2); // the failed job's data was still copied
    QCOMPARE(f.messages().kind(), QStringLiteral("success"));
}

void TableOrderDialogTest::closingMidPaymentStillCompletesSilently()
{
    DialogFixture f;
    const Order order = f.order(2, 1);
    auto vm = f.open(order);
    // Half a second in the spooler keeps the receipt job running while the dialog is destroyed
    // below.
    f.spooler->pause = 0.5;
    f.messages().dismiss();
    QPointer<TableOrderDialogViewModel> guard = vm.get();
    vm->payment()->selectMethod(QStringLiteral("qr"));
    // Unlike confirmAsync() with waitFor(), this returns while the receipt is still being printed,
    // so the test can act in the middle of the payment.
    vm->payment()->confirm(true);
    QVERIFY(vm->processing());
    QCOMPARE(f.status(order), QStringLiteral("paid")); // stored before the receipt starts
    vm.reset();                                        // the dialog was tapped away and destroyed
    // The file appears only after the pause, when the view model no longer exists, so the job did
    // not depend on it.
    QTRY_COMPARE_WITH_TIMEOUT(f.spooler->jobs(), 1, 10000);
    // Gives the end of the job time to be handled, so that a message shown late would still be
    // caught by the next check.
    QTest::qWait(200);
    QVERIFY(!f.messages().shown());
}

void TableOrderDialogTest::pickedLinesThenEqualSharesPayTheWholeTable()
{
    DialogFixture f;
    const QList<Order> sends = {f.order(4, 3), f.order(4, 1)};
    auto vm = f.open(sends[0]);
    QSignalSpy closes(vm.get(), &TableOrderDialogViewModel::closeRequested);
    // Three lines and one line of 20,000 each, from two sends.
    QCOMPARE(vm->amountDue(), 80000.0);

    // One guest pays for one line by QR; the rest of the table stays on its bill.
    const QVariantList lines = vm->splitLines();
    QCOMPARE(lines.size(), 4);
    // A pick names a line and how many of it are paid for; here it is one piece of the second
    // line.
    const QVariantList picks{QVariantMap{{"lineId", lines.at(1).toMap().value("lineId")}, {"quantity", 1}}};
    // Sets up partPayment() for the picked lines only, so it has to come before the method is
    // chosen and the payment confirmed.
    QVERIFY(vm->takePicked(picks));
    QCOMPARE(vm->partPayment()->amountDue(), 20000.0);
    vm->partPayment()->selectMethod(QStringLiteral("qr"));
    QCoro::waitFor(vm->partPayment()->confirmAsync(true));
    // A part payment leaves the dialog open as long as something is still due: 80,000 - 20,000 =
    // 60,000 on three lines.
    QCOMPARE(closes.count(), 0);
    QCOMPARE(vm->lines()->count(), 3);
    QCOMPARE(vm->amountDue(), 60000.0);

    // Three guests share the remaining 60,000 less nothing: 20,000 each, by three ways.
    const QVariantList plan = vm->sharePlan(3);
    QCOMPARE(plan, (QVariantList{20000.0, 20000.0, 20000.0}));
    const QStringList methods{QStringLiteral("cash"), QStringLiteral("bank_transfer"), QStringLiteral("qr")};
    for (int i = 0; i < 3; ++i) {
        // The share's amount, its place and the number of shares. The caption has to show the
        // place, so it is clear which guest is paying.
        vm->takeShare(plan.at(i).toDouble(), i + 1, 3);
        QCOMPARE(vm->partPayment()->amountDue(), 20000.0);
        QVERIFY(vm->partPayment()->dueCaption().contains(QStringLiteral("%1").arg(i + 1)));
        vm->partPayment()->selectMethod(methods.at(i));
        // The first share is paid in cash with nothing typed, which again counts as the exact
        // amount.
        QCoro::waitFor(vm->partPayment()->confirmAsync(true));
        // After the first share 20,000 is paid and 40,000 left, after the second 40,000 paid and
        // 20,000 left. The third settles the table, so it is checked after the loop.
        if (i < 2) {
            // The table stays taken, and its own payment asks only for what is left.
            QCOMPARE(vm->paidSoFar(), 20000.0 * (i + 1));
            QCOMPARE(vm->amountDue(), 60000.0 - 20000.0 * (i + 1));
            QVERIFY(TableOverview::load(f.db()).at(3).occupied);
        }
    }
    // Of the four part payments only the last one asks the dialog to close.
    QCOMPARE(closes.count(), 1);
    QVERIFY(!TableOverview::load(f.db()).at(3).occupied);
    // One picked line and three shares, 4 × 20,000. This must equal the total of the paid orders
    // compared next, so that no part is lost or counted twice.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT SUM(amount) FROM order_payments")).toDouble(), 80000.0);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT SUM(total) FROM orders WHERE status = 'paid'")).toDouble(),
             80000.0);
    QCOMPARE(f.spooler->jobs(), 4); // a receipt for every guest
}

// With the rule off no password is needed. With it on, the cashier's own password is refused
// although it is valid for signing in: only the owner's lets the line be cancelled.
void TableOrderDialogTest::aCashiersVoidNeedsTheOwnersPasswordWhenAsked_data()
{
    QTest::addColumn<bool>("rule");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("voided");
    QTest::addRow("rule off, no password") << false << QString() << true;
    QTest::addRow("rule on, no password") << true << QString() << false;
    QTest::addRow("rule on, the cashier's own password") << true << kCashierPassword << false;
    QTest::addRow("rule on, the owner's password") << true << kOwnerPassword << true;
}

void TableOrderDialogTest::aCashiersVoidNeedsTheOwnersPasswordWhenAsked()
{
    QFETCH(bool, rule);
    QFETCH(QString, password);
    QFETCH(bool, voided);
    DialogFixture f;
    // Stored before the dialog is opened, whose voidNeedsOwner() then has to show the same value.
    FloorSettings::setVoidNeedsOwner(f.db(), rule);
    const Order order = f.order(3, 2);
    auto vm = f.open(order);
    QCOMPARE(vm->voidNeedsOwner(), rule);
    QCoro::waitFor(
        vm->cancelLineAsync(vm->lines()->index(0).data(TableOrderDialogLineModel::LineIdRole).toString(),
                            QStringLiteral("ສັ່ງຜິດ"), password));
    // A refused void must leave both lines in the list and no row in order_voids; an accepted one
    // removes a single line and records it.
    QCOMPARE(vm->lines()->count(), voided ? 1 : 2);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM order_voids")).toLongLong(), voided ? 1 : 0);
    // A missing password and a wrong one give the same message.
    if (!voided)
        QCOMPARE(f.messages().text(), TableOrderDialogViewModel::kOwnerPasswordWrong);
}

QTEST_MAIN(TableOrderDialogTest)
#include "table_order_dialog_test.moc"
