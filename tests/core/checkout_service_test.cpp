// The money flow without a screen: a walk-in sale paid and printed in order, a failed payment
// retried, a double call under one key, and bills and payments of orders no longer pending.

#include "checkout/checkout_service.h"
#include "db/database.h"
#include "platform/cups_spooler.h"
#include "print_test_helpers.h"
#include "sales_fixture.h"
#include "services/floor_settings.h"
#include "services/order_service.h"
#include "services/print_service.h"
#include "test_env.h"
#include "utils/fonts.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// The print jobs in the order they left, from the print console lines.
class PrintJobLines
{
public:
    // Installing returns the handler that was active before, which is kept for forwarding and for
    // the destructor. Only one instance may live at a time, because the handler finds it through a
    // single static pointer.
    PrintJobLines() : m_previous(qInstallMessageHandler(&PrintJobLines::handle)) { s_current = this; }
    ~PrintJobLines()
    {
        // The old handler goes back first, so messages no longer arrive here by the time the
        // pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    // A copy would put the old handler back a second time and clear the pointer while the first
    // object still listens.
    PrintJobLines(const PrintJobLines&) = delete;
    PrintJobLines& operator=(const PrintJobLines&) = delete;

    const QStringList& jobs() const { return m_jobs; }

private:
    // Qt takes a plain function pointer as handler, so this is static and reaches the list through
    // s_current. A line counts as a job when it starts with, for example, "[Print] Kitchen"; other
    // lines add nothing.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current) {
            for (const char* job : {"Counter", "Kitchen", "Receipt"})
                if (text.startsWith(QStringLiteral("[Print] ") + QLatin1String(job)))
                    s_current->m_jobs << QLatin1String(job);
        }
        // Every message is passed on, matched or not, so the test log still shows warnings and
        // failures.
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    static inline PrintJobLines* s_current = nullptr;
    QtMessageHandler m_previous;
    QStringList m_jobs;
};

// Coffee at the counter (2 × 15,000) and fried rice from the kitchen (1 × 30,000): 60,000 kip.
QList<CartItem> coffeeAndRice()
{
    // The two lines carry different stations, so one sale yields two tickets: the counter's goes
    // through the spooler and the kitchen's over the network.
    return {
        cartLine(menuItem(QStringLiteral("coffee"), QStringLiteral("ກາເຟ"), 15000, QStringLiteral("counter")),
                 2),
        cartLine(menuItem(QStringLiteral("rice"), QStringLiteral("ເຂົ້າຜັດ"), 30000, QStringLiteral("kitchen")),
                 1)};
}

ShopSettings shop()
{
    ShopSettings settings;
    settings.shopName = QStringLiteral("ຮ້ານກາເຟ");
    settings.paperWidth = 80;
    return settings;
}

// Two calls with the same key and table build equal requests, which is how the tests repeat a
// sale. Without a table it is a walk-in.
SaleRequest sale(const QString& key, std::optional<qint64> tableId = std::nullopt)
{
    SaleRequest request;
    request.key = key;
    request.lines = coffeeAndRice();
    request.tableId = tableId;
    request.userId = 1;
    return request;
}

// The received sum only matters against what is due: 100000 for a bill of 60000 gives 40000
// change.
PaymentRequest cash(double received, bool withReceipt)
{
    PaymentRequest payment;
    payment.method = payment_method::kCash;
    payment.cashReceived = received;
    payment.withReceipt = withReceipt;
    payment.shop = shop();
    return payment;
}

// Runs the task to its end and returns its value. If the task fails, the result is a default-built
// T, so a test that expects a failure must pass the failure argument and look at that instead.
template <typename T> T awaited(QCoro::Task<T> task, Settled* failure = nullptr)
{
    T value{};
    const Settled settled = settle(std::move(task), &value);
    // The outcome is written on success as well, so one Settled can be reused over several calls
    // and holds the latest. Without it, a failure is at least logged, since the caller would see
    // only an empty value.
    if (failure)
        *failure = settled;
    else if (settled.failed())
        qWarning().noquote() << "unexpected" << settled.type << settled.message;
    return value;
}

} // namespace

// Each test runs against its own seeded database, fake spooler programs and fake kitchen printer.
// The tests compare three views of one action: the rows stored, the jobs spooled and what the
// kitchen printer received.
class CheckoutServiceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<FakeSpoolerPrograms> m_spooler;
    std::unique_ptr<FakeNetworkPrinter> m_kitchen;
    std::unique_ptr<PrintService> m_print;
    std::unique_ptr<CheckoutService> m_checkout;

    Database& db() { return m_data->database(); }
    qint64 orderCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(); }
    QString status(qint64 orderId)
    {
        return db().scalar(QStringLiteral("SELECT status FROM orders WHERE id = ?"), {orderId}).toString();
    }
    // The insert does nothing when table 5 is already there, so repeated calls in one test give
    // the same id.
    qint64 tableFive()
    {
        db().execute(QStringLiteral("INSERT INTO tables(number) VALUES ('5') ON CONFLICT DO NOTHING"));
        return db().scalar(QStringLiteral("SELECT id FROM tables WHERE number = '5'")).toLongLong();
    }

private slots:
    void initTestCase()
    {
        // Test mode and a separate organization name keep the paths and settings of this run apart
        // from those of a real user.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZolvoCheckoutServiceTest"));
        QVERIFY(registerEmbeddedFonts());
    }
    void init()
    {
        QSettings().clear(); // the preferences below are given, never read from the store
        m_data = std::make_unique<TempDataFolder>();
        m_data->seededDatabase();
        m_spooler = std::make_unique<FakeSpoolerPrograms>();
        m_kitchen = std::make_unique<FakeNetworkPrinter>();
        PrinterSettings printers;
        printers.receiptPrinterName = QStringLiteral("Counter");
        printers.kitchenEnabled = true;
        printers.kitchenHost = QStringLiteral("127.0.0.1");
        // The fake printer picks the port, so it must exist before the printer settings are filled
        // in.
        printers.kitchenPort = m_kitchen->port();
        m_print = std::make_unique<PrintService>(std::make_shared<platform::CupsSpooler>(),
                                                 PrinterPreferences::fixed(printers));
        m_checkout = std::make_unique<CheckoutService>(db(), *m_print);
    }
    void cleanup()
    {
        // The objects go in reverse order of creation: the checkout service was given the database
        // and the print service, so it is released before them.
        m_checkout.reset();
        m_print.reset();
        m_kitchen.reset();
        m_spooler.reset();
        m_data.reset();
    }

    void walkInCashSaleIsPaidThenPrintedInOrder()
    {
        // Must be created before the payment starts, or the first print lines would be missed.
        PrintJobLines console;
        const CheckoutResult result =
            awaited(m_checkout->payWalkIn(sale(QStringLiteral("tap-1")), cash(100000, true)));

        QCOMPARE(orderCount(), 1);
        const Order stored = OrderService(db()).fetchOrderById(result.order.id.toLongLong());
        QCOMPARE(stored.status, QStringLiteral("paid"));
        QCOMPARE(stored.paymentMethod, std::optional<QString>(QStringLiteral("cash")));
        QCOMPARE(stored.total, 60000.0);
        QCOMPARE(result.order.status, QStringLiteral("paid"));
        // The counter's ticket first, then the kitchen's, then the guest's receipt with the change.
        QCOMPARE(console.jobs(), (QStringList{"Counter", "Kitchen", "Receipt"}));
        QVERIFY(result.printFailures().isEmpty());
        QVERIFY(result.receipt && result.receipt->success);
        QCOMPARE(result.receipt->change, std::optional<double>(40000));
        QCOMPARE(m_spooler->runs().size(), 2); // counter ticket and receipt
        // The network printer receives through a socket, so the test waits for the connection to
        // close before it counts what arrived.
        QVERIFY(m_kitchen->waitForClosed(1));
        QCOMPARE(m_kitchen->received().size(), 1);
    }

    void retryAfterAFailedPaymentPaysTheStoredOrderOnce()
    {
        PrintJobLines console;
        // Only changes to the order's status are refused. The order can still be inserted, so the
        // sale stops exactly between being stored and being paid.
        refuseUpdates(db(), QStringLiteral("refuse_pay"), QStringLiteral("orders"), QStringLiteral("status"),
                      QStringLiteral("database is locked"));
        Settled failure;
        awaited(m_checkout->payWalkIn(sale(QStringLiteral("tap-1")), cash(60000, false)), &failure);
        QCOMPARE(failure.type, QStringLiteral("DatabaseError"));
        // The failed payment leaves its order behind as pending. The retry depends on that row,
        // which it finds through the key.
        QCOMPARE(orderCount(), 1);
        QCOMPARE(status(1), QStringLiteral("pending"));
        QVERIFY(console.jobs().isEmpty()); // nothing printed for an unpaid sale

        // The name must be the one given to refuseUpdates, otherwise the block stays and the retry
        // fails as well.
        allowUpdates(db(), QStringLiteral("refuse_pay"), QStringLiteral("orders"));
        const CheckoutResult paid =
            awaited(m_checkout->payWalkIn(sale(QStringLiteral("tap-1")), cash(60000, false)));
        QCOMPARE(paid.order.id, QStringLiteral("1"));
        QCOMPARE(orderCount(), 1);
        QCOMPARE(status(1), QStringLiteral("paid"));

        // A late repeat of the same request answers the same, and stores, pays and prints nothing.
        const CheckoutResult again =
            awaited(m_checkout->payWalkIn(sale(QStringLiteral("tap-1")), cash(60000, false)));
        QCOMPARE(again.order.id, QStringLiteral("1"));
        QCOMPARE(orderCount(), 1);
        // Two jobs after three calls: the failed one printed nothing, the retry printed both
        // tickets, and the repeat added none.
        QCOMPARE(console.jobs(), (QStringList{"Counter", "Kitchen"}));
        QCOMPARE(m_spooler->runs().size(), 1);
        QVERIFY(m_kitchen->waitForClosed(1));
        QCOMPARE(m_kitchen->received().size(), 1);
    }

    // The failed payment leaves a pending order of 60,000 kip under the key. A request with the
    // same key but other lines must neither pay that order nor store a second one.
    void sameKeyWithAnotherCartIsRefused()
    {
        refuseUpdates(db(), QStringLiteral("refuse_pay"), QStringLiteral("orders"), QStringLiteral("status"),
                      QStringLiteral("database is locked"));
        Settled failure;
        awaited(m_checkout->payWalkIn(sale(QStringLiteral("tap-1")), cash(60000, false)), &failure);
        allowUpdates(db(), QStringLiteral("refuse_pay"), QStringLiteral("orders"));
        SaleRequest changed = sale(QStringLiteral("tap-1"));
        // Drops the rice, so the cart is now worth 30,000 kip while the stored order still says
        // 60,000.
        changed.lines.removeLast();
        awaited(m_checkout->payWalkIn(changed, cash(60000, false)), &failure);
        QCOMPARE(failure.message, CheckoutService::kKeyReused);
        QCOMPARE(orderCount(), 1);
        QCOMPARE(status(1), QStringLiteral("pending")); // the guest is not charged for the old cart
    }

    void secondCallWhileTheFirstRunsJoinsIt_data()
    {
        QTest::addColumn<bool>("walkIn");
        QTest::addRow("walk-in payment") << true;
        QTest::addRow("sending to the kitchen") << false;
    }
    void secondCallWhileTheFirstRunsJoinsIt()
    {
        QFETCH(bool, walkIn);
        // A walk-in has no table, while sending to the kitchen is done for table 5.
        const std::optional<qint64> table = walkIn ? std::nullopt : std::optional<qint64>(tableFive());
        const auto call = [&] {
            return walkIn ? m_checkout->payWalkIn(sale(QStringLiteral("tap-1"), table), cash(60000, true))
                          : m_checkout->sendToKitchen(sale(QStringLiteral("tap-1"), table));
        };
        // The first call waits on the spooler when the second arrives.
        QCoro::Task<CheckoutResult> first = call();
        // A QCoro task starts running when it is called, not when it is awaited. Both calls have
        // therefore gone as far as their first wait here, and the order count can be checked
        // before the event loop turns.
        QCoro::Task<CheckoutResult> second = call();
        QCOMPARE(orderCount(), 1);

        // Both tasks are passed as parameters, because a coroutine keeps its parameters in its own
        // frame, whereas captures would live in the lambda object. Awaiting them one after the
        // other is fine, as both are already running.
        const auto both = QCoro::waitFor(
            [](QCoro::Task<CheckoutResult> a, QCoro::Task<CheckoutResult> b) -> QCoro::Task<QStringList> {
                const CheckoutResult one = co_await std::move(a);
                const CheckoutResult two = co_await std::move(b);
                co_return QStringList{one.order.id, two.order.id};
            }(std::move(first), std::move(second)));
        QCOMPARE(both, (QStringList{"1", "1"}));
        QCOMPARE(orderCount(), 1);
        QCOMPARE(status(1), walkIn ? QStringLiteral("paid") : QStringLiteral("pending"));
        QCOMPARE(m_spooler->runs().size(), walkIn ? 2 : 1); // counter ticket (and receipt) once
        QVERIFY(m_kitchen->waitForClosed(1));
        QCOMPARE(m_kitchen->received().size(), 1);
    }

    void orderNoLongerPendingIsNeitherBilledNorPaid_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addRow("paid meanwhile") << true;
        QTest::addRow("cancelled meanwhile") << false;
    }
    void orderNoLongerPendingIsNeitherBilledNorPaid()
    {
        QFETCH(bool, paid);
        const CheckoutResult sent =
            awaited(m_checkout->sendToKitchen(sale(QStringLiteral("send-1"), tableFive())));
        const qint64 orderId = sent.order.id.toLongLong();
        QCOMPARE(status(orderId), QStringLiteral("pending"));
        // Sending has already spooled the counter ticket, so later counts are taken relative to
        // this number.
        const qsizetype spooled = m_spooler->runs().size();

        // A pending order's bill prints, marked unpaid, and leaves it pending.
        QVERIFY(awaited(m_checkout->printBill(orderId, shop())).success);
        QCOMPARE(m_spooler->runs().size(), spooled + 1);
        QCOMPARE(status(orderId), QStringLiteral("pending"));

        if (paid) {
            QVERIFY(
                awaited(m_checkout->payPendingOrder(QStringLiteral("pay-1"), orderId, 1, cash(60000, false)))
                    .order.status == QStringLiteral("paid"));
        } else {
            // There is no call to cancel the order as a whole here: it becomes cancelled once each
            // of its lines has been cancelled.
            OrderService orders(db());
            for (const OrderItem& line : orders.fetchOrderById(orderId).items)
                orders.cancelOrderItem(line.id.value_or(QString()).toLongLong());
        }
        const QString before = status(orderId);
        QCOMPARE(before, paid ? QStringLiteral("paid") : QStringLiteral("cancelled"));

        Settled failure;
        awaited(m_checkout->printBill(orderId, shop()), &failure);
        QCOMPARE(failure.message, CheckoutService::kNoLongerPending);
        // A new key is used, so the refusal comes from the state of the order and not from a
        // repeat of "pay-1". A receipt is asked for, so a payment that slipped through would also
        // show in the spool count.
        awaited(m_checkout->payPendingOrder(QStringLiteral("pay-2"), orderId, 1, cash(60000, true)),
                &failure);
        QCOMPARE(failure.message, CheckoutService::kNoLongerPending);
        QCOMPARE(status(orderId), before);
        QCOMPARE(m_spooler->runs().size(), spooled + 1); // no bill, no receipt
    }

    void aTableIsPaidOverAllItsSendsWithOneReceipt()
    {
        const qint64 table = tableFive();
        QList<qint64> sends;
        // Three different keys make three separate orders on the same table, each worth 60,000
        // kip.
        for (const QString& key :
             {QStringLiteral("send-1"), QStringLiteral("send-2"), QStringLiteral("send-3")})
            sends << awaited(m_checkout->sendToKitchen(sale(key, table))).order.id.toLongLong();
        const qsizetype spooled = m_spooler->runs().size();

        QVERIFY(awaited(m_checkout->printBill(sends, shop())).success);
        const CheckoutResult paid =
            awaited(m_checkout->payOrders(QStringLiteral("pay-table"), sends, 1, cash(200000, true)));
        for (const qint64 id : sends)
            QCOMPARE(status(id), QStringLiteral("paid"));
        // All the orders must share one payment time. COUNT(DISTINCT) skips nulls, so an unpaid
        // order would not show here; the status checks above cover that.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT paid_at) FROM orders")).toLongLong(), 1);
        // One receipt with every line of the three sends and the change from the whole bill.
        QCOMPARE(paid.order.items.size(), 6);
        QCOMPARE(paid.order.total, 180000.0);
        QVERIFY(paid.receipt && paid.receipt->success);
        QCOMPARE(paid.receipt->change, std::optional<double>(20000));
        QCOMPARE(m_spooler->runs().size(), spooled + 2); // the bill, then the receipt
    }

    void guestsPayTheirSharesEachWithAReceipt()
    {
        const qint64 table = tableFive();
        const QList<qint64> bill{
            awaited(m_checkout->sendToKitchen(sale(QStringLiteral("send"), table))).order.id.toLongLong()};
        const qsizetype spooled = m_spooler->runs().size();
        // 60,000 kip among three guests, each paying their own way.
        const QList<PaymentRequest> ways{cash(50000, true),
                                         PaymentRequest{payment_method::kQr, {}, true, shop()},
                                         PaymentRequest{payment_method::kBankTransfer, {}, true, shop()}};
        for (int i = 0; i < 3; ++i) {
            // Each share needs its own key, since a repeated one would count as the same payment.
            // The request holds the amount, the guest's number from 1, and the number of guests:
            // 60,000 / 3 = 20,000.
            const CheckoutResult result = awaited(m_checkout->payShare(
                QStringLiteral("share-%1").arg(i), bill, ShareRequest{20000, i + 1, 3}, 1, ways.at(i)));
            QVERIFY(result.receipt && result.receipt->success);
            // The first two shares leave the order pending, and the third covers the rest and
            // turns it to paid.
            QCOMPARE(result.order.status, i < 2 ? QStringLiteral("pending") : QStringLiteral("paid"));
            if (i == 0)
                QCOMPARE(result.receipt->change,
                         std::optional<double>(30000)); // from the share, not the bill
        }
        QCOMPARE(status(bill.constFirst()), QStringLiteral("paid"));
        // The order itself records only that it was split; the methods the guests used are kept
        // per share in order_payments.
        QCOMPARE(db().scalar(QStringLiteral("SELECT payment_method FROM orders")).toString(),
                 QStringLiteral("split"));
        // The inner query sorts by id so that the joined text follows the order of payment, and
        // the cast drops the decimals from the amounts.
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT group_concat(method || '=' || CAST(amount AS INTEGER), ' ') "
                                       "FROM (SELECT * FROM order_payments ORDER BY id) AS p"))
                .toString(),
            QStringLiteral("cash=20000 qr=20000 bank_transfer=20000"));
        QCOMPARE(m_spooler->runs().size(), spooled + 3); // one receipt per guest
        // A share of a bill paid meanwhile takes nothing.
        Settled failure;
        // The key is new and the share looks valid, so it is refused because the bill is already
        // paid. The three payment rows must stay as they are.
        awaited(m_checkout->payShare(QStringLiteral("late"), bill, ShareRequest{20000, 1, 3}, 1,
                                     cash(20000, false)),
                &failure);
        QCOMPARE(failure.message, CheckoutService::kNoLongerPending);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM order_payments")).toLongLong(), 3);
    }

    void aTableMovePrintsItsNoteOnlyWhenTheOwnerAsked_data()
    {
        QTest::addColumn<bool>("note");
        QTest::addRow("note on") << true;
        QTest::addRow("note off") << false;
    }
    void aTableMovePrintsItsNoteOnlyWhenTheOwnerAsked()
    {
        QFETCH(bool, note);
        // The setting is stored in the database, so it has to be written before the move.
        FloorSettings::setPrintMoveNote(db(), note);
        const qint64 five = tableFive();
        db().execute(QStringLiteral("INSERT INTO tables(number) VALUES ('6')"));
        const qint64 six =
            db().scalar(QStringLiteral("SELECT id FROM tables WHERE number = '6'")).toLongLong();
        awaited(m_checkout->sendToKitchen(sale(QStringLiteral("send"), five)));
        // The ticket from the send has to arrive first; otherwise the count at the end could not
        // tell it from one caused by the move.
        QVERIFY(m_kitchen->waitForClosed(1));
        const qsizetype spooled = m_spooler->runs().size();

        // An empty optional means that no note was printed, which differs from a note that failed.
        // The order changes table in both cases.
        const std::optional<PrintResult> printed = awaited(m_checkout->moveTable(five, six));
        QCOMPARE(db().scalar(QStringLiteral("SELECT table_id FROM orders")).toLongLong(), six);
        QCOMPARE(printed.has_value(), note);
        if (note)
            QVERIFY(printed->success);
        QCOMPARE(m_spooler->runs().size(), spooled + (note ? 1 : 0));
        QCOMPARE(m_kitchen->received().size(), 1); // the kitchen is not asked to cook again
    }
};

// Unlike a guiless main, this one creates a GUI application, which the embedded fonts need.
QTEST_MAIN(CheckoutServiceTest)
#include "checkout_service_test.moc"
