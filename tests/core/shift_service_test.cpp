// Cashier shifts: what the drawer should hold at any moment, the refusals that keep one shift
// open at a time, and the close that stores the count. Payments are taken through OrderService,
// as the till takes them, so the figures come from the same rows the reports read.
#include "db/database.h"
#include "models/codes.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/payment_rules.h"
#include "services/shift_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Eighteen o'clock leaves room for the close test to move the clock four hours on and still end on
// the same date, at 22:00.
const QDateTime kEvening = localTime(2025, 3, 7, 18, 0);
// The seeded database holds this user under the name "Owner", which the tests expect back as the
// name of whoever opened or closed a shift.
constexpr qint64 kOwner = 1;

// One amount taken at the till: its method, the amount due and the notes handed over (0: none
// recorded). A `share` is one guest's part of the bill before it in the same table.
struct Taken
{
    QString method;
    double amount = 0;
    double received = 0;
};
using TakenList = QList<Taken>;
using Amounts = QList<double>;

// Leaving out `received` keeps it at 0, which takeSales and takeShares turn into an empty optional
// before calling the service.
Taken cash(double amount, double received = 0)
{
    return {payment_method::kCash, amount, received};
}
Taken qr(double amount)
{
    return {payment_method::kQr, amount, 0};
}
Taken transfer(double amount)
{
    return {payment_method::kBankTransfer, amount, 0};
}

// Places an order for one unit with no table and no discount, so the price alone decides what is
// owed. The id comes back from the service as text and is turned into the number that payOrders
// and payShare take.
qint64 orderOf(OrderService& orders, double price)
{
    const QList<CartItem> cart{cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Laap"), price), 1)};
    return orders.createOrder(cart, std::nullopt, std::nullopt, kOwner, 0).id.toLongLong();
}

// Each entry its own sale, paid at once.
void takeSales(OrderService& orders, const TakenList& sales)
{
    // A failing QVERIFY returns from this helper, not from the test that called it: the test is
    // marked as failed, yet its remaining lines still run.
    for (const Taken& sale : sales) {
        const QList<qint64> ids{orderOf(orders, sale.amount)};
        // An empty optional is not the same as zero cash. For cash(45000) the service gets no
        // figure at all, and the data rows expect it to count 45,000 as received with no change.
        const std::optional<double> received =
            sale.received > 0 ? std::optional(sale.received) : std::nullopt;
        QVERIFY(orders.payOrders(ids, sale.method, kOwner, received));
    }
}

// One bill, paid in shares by the guests.
void takeShares(OrderService& orders, const TakenList& shares)
{
    // The bill is one order priced at the sum of the shares, so the last share brings it exactly
    // to paid: 40,000 + 35,000 + 25,000 makes a bill of 100,000. With no shares a zero-price order
    // is still placed and stays unpaid, which adds nothing to order_payments.
    double total = 0;
    for (const Taken& share : shares)
        total += share.amount;
    const QList<qint64> bill{orderOf(orders, total)};
    for (qsizetype i = 0; i < shares.size(); ++i) {
        const Taken& share = shares.at(i);
        const std::optional<double> received =
            share.received > 0 ? std::optional(share.received) : std::nullopt;
        // payShare answers true when the share settles the bill, so true is expected for the last
        // guest and false for those before. A share recorded with the wrong amount would shift
        // that moment.
        QCOMPARE(orders.payShare(bill, share.amount, share.method, kOwner, received), i + 1 == shares.size());
    }
}

double number(Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toDouble();
}
} // namespace

// QTest stores data columns through the metatype system. Declaring Taken covers QList<Taken> as
// well, which the `sales` and `shares` columns use. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Taken)

class ShiftServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test. With the zone fixed for the process, local
    // times stored as text, such as the closing time, do not depend on the machine's own zone.
    void initTestCase() { qputenv("TZ", "Asia/Vientiane"); }
    void expectedCashCountsOnlyTheDrawer_data();
    void expectedCashCountsOnlyTheDrawer();
    void refusals_data();
    void refusals();
    void closeStoresTheCountAndEndsTheShift_data();
    void closeStoresTheCountAndEndsTheShift();
    void historyListsThePeriodNewestFirst();
};

// The last three columns are worked out by hand, not computed, so they check the service
// independently. `sales` are separate bills and `shares` are parts of one bill; both land in the
// same shift.
void ShiftServiceTest::expectedCashCountsOnlyTheDrawer_data()
{
    QTest::addColumn<double>("starting");
    QTest::addColumn<TakenList>("sales");
    QTest::addColumn<TakenList>("shares");
    QTest::addColumn<Amounts>("paidIn");
    QTest::addColumn<Amounts>("paidOut");
    QTest::addColumn<double>("cashReceived");
    QTest::addColumn<double>("change");
    QTest::addColumn<double>("expected");

    const TakenList none;
    const Amounts no;
    // expected = starting + cash received − change + paid in − paid out
    QTest::addRow("no sales: the starting cash")
        << 200000.0 << none << none << no << no << 0.0 << 0.0 << 200000.0;
    QTest::addRow("started at zero") << 0.0 << TakenList{cash(45000)} << none << no << no << 45000.0 << 0.0
                                     << 45000.0;
    // Without a recorded figure the amount itself counts as received: 45,000 + 12,000 = 57,000,
    // with no change, on top of 100,000.
    QTest::addRow("exact cash, nothing recorded handed over")
        << 100000.0 << TakenList{cash(45000), cash(12000)} << none << no << no << 57000.0 << 0.0 << 157000.0;
    // Received is 50,000 + 100,000 and change is 5,000 + 88,000 = 93,000. The drawer ends at the
    // same 157,000 as in the row before, since larger notes raise both figures alike.
    QTest::addRow("notes handed over, change given back")
        << 100000.0 << TakenList{cash(45000, 50000), cash(12000, 100000)} << none << no << no << 150000.0
        << 93000.0 << 157000.0;
    // Of the 60,000 sold, the 10,000 in cash is all that moves the drawer: 50,000 + 20,000 −
    // 10,000 = 60,000.
    QTest::addRow("QR and transfer never reach the drawer")
        << 50000.0 << TakenList{qr(30000), transfer(20000), cash(10000, 20000)} << none << no << no << 20000.0
        << 10000.0 << 60000.0;
    QTest::addRow("only QR and transfer")
        << 50000.0 << TakenList{qr(30000), transfer(20000)} << none << no << no << 0.0 << 0.0 << 50000.0;
    // Several movements are summed: 50,000 + 100,000 − 80,000 + 35,000 − 10,000 = 95,000.
    QTest::addRow("paid in and out") << 50000.0 << TakenList{cash(20000, 100000)} << none
                                     << Amounts{30000, 5000} << Amounts{10000} << 100000.0 << 80000.0
                                     << 95000.0;
    // The limit on paying out includes the full amount in the drawer, so 20,000 out of 20,000 is
    // accepted and leaves zero. The refusals cover one kip more than the drawer holds.
    QTest::addRow("paid out all the drawer held")
        << 20000.0 << none << none << no << Amounts{20000} << 0.0 << 0.0 << 0.0;
    QTest::addRow("split bill: cash with change, QR, transfer")
        << 100000.0 << none << TakenList{cash(40000, 50000), qr(35000), transfer(25000)} << no << no
        << 50000.0 << 10000.0 << 140000.0;
    // The change comes from the first guest alone: 40,000 − 33,334 = 6,666. The drawer then holds
    // 73,333 − 6,666 + 1,000 = 67,667, and the third guest's QR share stays out of it.
    QTest::addRow("split bill: two cash shares and a QR share")
        << 0.0 << none << TakenList{cash(33334, 40000), cash(33333, 33333), qr(33333)} << Amounts{1000} << no
        << 73333.0 << 6666.0 << 67667.0;
    // Cash from a sale and from a share adds up: 50,000 + 30,000 received, 5,000 given back. With
    // the movements that makes 300,000 + 75,000 + 50,000 − 25,000 = 400,000.
    QTest::addRow("sales and a split bill in one shift")
        << 300000.0 << TakenList{cash(45000, 50000), qr(20000)}
        << TakenList{transfer(60000), cash(30000, 30000)} << Amounts{50000} << Amounts{25000} << 80000.0
        << 5000.0 << 400000.0;
}

void ShiftServiceTest::expectedCashCountsOnlyTheDrawer()
{
    QFETCH(double, starting);
    QFETCH(TakenList, sales);
    QFETCH(TakenList, shares);
    QFETCH(Amounts, paidIn);
    QFETCH(Amounts, paidOut);
    QFETCH(double, cashReceived);
    QFETCH(double, change);
    QFETCH(double, expected);

    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    ShiftService shifts(db);
    OrderService orders(db);
    // The shift has to be open before any money is taken, because a payment is tied to the shift
    // open at that moment. Opened later, the shift would show none of these sales.
    const Shift shift = shifts.openShift(starting, kOwner);
    takeSales(orders, sales);
    takeShares(orders, shares);
    // Pay-ins go before pay-outs, since a pay-out larger than what the drawer holds at that moment
    // is refused.
    for (const double amount : paidIn)
        shifts.payIn(amount, QStringLiteral("ເງິນຍ່ອຍ"), kOwner);
    for (const double amount : paidOut)
        shifts.payOut(amount, QStringLiteral("ຊື້ນ້ຳກ້ອນ"), kOwner);

    const ShiftSummary x = shifts.summary(shift.id);
    QCOMPARE(x.cashReceived, cashReceived);
    QCOMPARE(x.changeGiven, change);
    double in = 0;
    double out = 0;
    for (const double amount : paidIn)
        in += amount;
    for (const double amount : paidOut)
        out += amount;
    QCOMPARE(x.paidIn, in);
    QCOMPARE(x.paidOut, out);
    QCOMPARE(x.expectedCash, expected);
    // The same figure is rebuilt from the summary's own parts, so the parts shown to the cashier
    // must explain the total and not merely sit beside it.
    QCOMPARE(x.expectedCash, starting + x.cashReceived - x.changeGiven + x.paidIn - x.paidOut);

    // Each method's line is what order_payments holds for the shift, and so is the total.
    TakenList all = sales;
    // With a list on its right, QList's << appends the elements, so `all` becomes one flat list of
    // sales and shares.
    all << shares;
    // Methods without a payment are checked too: asking the summary for QR in a cash-only row must
    // give an amount of 0 and a count of 0.
    for (const QString& method :
         {payment_method::kCash, payment_method::kQr, payment_method::kBankTransfer}) {
        double amount = 0;
        qint64 count = 0;
        for (const Taken& taken : all)
            if (taken.method == method) {
                amount += taken.amount;
                ++count;
            }
        QCOMPARE(x.method(method).amount, amount);
        QCOMPARE(x.method(method).payments, count);
        // SUM over no rows is NULL in SQL; COALESCE turns it into the 0 that the summary reports
        // for an unused method.
        QCOMPARE(x.method(method).amount,
                 number(db,
                        QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM order_payments "
                                       "WHERE cash_session_id = ? AND method = ?"),
                        {shift.id, method}));
    }
    // This sum has no shift filter. It works because each data row gets its own data folder, where
    // the payments of this one shift are the whole table.
    QCOMPARE(x.totalTaken, number(db, QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM order_payments")));
    // With the cash covering each amount, the drawer's take is exactly the cash sales.
    QCOMPARE(x.cashTaken(), x.method(payment_method::kCash).amount);

    // The Z figures at the close are the X figures of the moment before, and they are stored.
    const ShiftSummary z = shifts.closeShift({shift.id, expected + 1000, kOwner});
    QCOMPARE(z.expectedCash, expected);
    QCOMPARE(z.countedCash, std::optional<double>(expected + 1000));
    // The difference is counted minus expected, so a drawer holding 1,000 too much gives +1,000
    // and a short one gives a negative figure.
    QCOMPARE(z.difference(), std::optional<double>(1000));
    QCOMPARE(number(db, QStringLiteral("SELECT expected_cash FROM cash_sessions WHERE id = ?"), {shift.id}),
             expected);
}

// `step` is the key that refusals() matches in its if chain, so a new row needs a branch there. An
// empty `message` means that the exact wording is left open and some text is enough.
void ShiftServiceTest::refusals_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("shiftOpen");
    QTest::addColumn<QString>("message");

    QTest::addRow("a second shift while one is open") << "open" << true << ShiftService::kAlreadyOpen;
    QTest::addRow("starting cash below zero") << "open-negative" << false << QString();
    QTest::addRow("starting cash over the bounds") << "open-huge" << false << QString();
    QTest::addRow("pay in without a shift") << "in" << false << ShiftService::kNoOpenShift;
    QTest::addRow("pay out without a shift") << "out" << false << ShiftService::kNoOpenShift;
    QTest::addRow("pay in of nothing") << "in-zero" << true << ShiftService::kAmountNotPositive;
    QTest::addRow("pay out below zero") << "out-negative" << true << ShiftService::kAmountNotPositive;
    QTest::addRow("pay in over the bounds") << "in-huge" << true << QString();
    QTest::addRow("pay in without a reason") << "in-no-reason" << true << ShiftService::kReasonMissing;
    QTest::addRow("pay out with only spaces as reason")
        << "out-blank-reason" << true << ShiftService::kReasonMissing;
    // The shift starts with 50,000 and the step asks for 50,001, the smallest whole amount that
    // must be refused.
    QTest::addRow("pay out of more than the drawer holds")
        << "out-too-much" << true << ShiftService::kNotEnoughInDrawer;
    QTest::addRow("close without a shift") << "close" << false << ShiftService::kNoOpenShift;
    // The step passes the open shift's id plus one. A shift being open is therefore not enough for
    // a close: the id must be that of the open one.
    QTest::addRow("close of a shift that is no longer open")
        << "close-other" << true << ShiftService::kShiftClosed;
    QTest::addRow("close with a count below zero") << "close-negative" << true << QString();
}

void ShiftServiceTest::refusals()
{
    QFETCH(QString, step);
    QFETCH(bool, shiftOpen);
    QFETCH(QString, message);

    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    ShiftService shifts(db);
    qint64 openId = 0;
    if (shiftOpen)
        openId = shifts.openShift(50000, kOwner).id;
    // Three counts are packed into one number so that a single compare covers them: an added shift
    // raises it by 1,000, a stored pay in or pay out by 10, and a close by 1.
    const auto countRows = [&db] {
        return number(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM cash_sessions) * 1000 + "
                                         "(SELECT COUNT(*) FROM cash_movements) * 10 + "
                                         "(SELECT COUNT(*) FROM cash_sessions WHERE closed_at IS NOT NULL)"));
    };
    // Read after the optional opening above, so the shift opened as set-up belongs to the
    // baseline.
    const double before = countRows();
    const QString reason = QStringLiteral("ເງິນຍ່ອຍ");
    try {
        if (step == u"open")
            shifts.openShift(0, kOwner);
        else if (step == u"open-negative")
            shifts.openShift(-1, kOwner);
        else if (step == u"open-huge")
            shifts.openShift(2e9, kOwner);
        else if (step == u"in")
            shifts.payIn(1000, reason, kOwner);
        else if (step == u"out")
            shifts.payOut(1000, reason, kOwner);
        else if (step == u"in-zero")
            shifts.payIn(0, reason, kOwner);
        else if (step == u"out-negative")
            shifts.payOut(-1000, reason, kOwner);
        else if (step == u"in-huge")
            shifts.payIn(2e9, reason, kOwner);
        else if (step == u"in-no-reason")
            shifts.payIn(1000, QString(), kOwner);
        else if (step == u"out-blank-reason")
            shifts.payOut(1000, QStringLiteral("   "), kOwner);
        else if (step == u"out-too-much")
            shifts.payOut(50001, reason, kOwner);
        else if (step == u"close")
            shifts.closeShift({1, 0, kOwner});
        else if (step == u"close-other")
            shifts.closeShift({openId + 1, 50000, kOwner});
        else if (step == u"close-negative")
            shifts.closeShift({openId, -5, kOwner});
        // Reached when the step threw nothing, which includes a step name that no branch matches.
        // QFAIL returns from the test at once.
        QFAIL("not refused");
    } catch (const Error& e) {
        if (!message.isEmpty())
            QCOMPARE(e.message(), message);
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(countRows(), before); // nothing stored, nothing closed
    // A refused close must leave the shift open, and a refused opening must not leave one behind.
    QCOMPARE(shifts.currentShift().has_value(), shiftOpen);
}

// The differences are measured against 145,000: 100,000 at the start plus the 45,000 cash sale.
// The 15,000 paid by QR is not part of it.
void ShiftServiceTest::closeStoresTheCountAndEndsTheShift_data()
{
    QTest::addColumn<double>("counted");
    QTest::addColumn<double>("difference");
    QTest::addRow("drawer short") << 140000.0 << -5000.0;
    QTest::addRow("drawer right") << 145000.0 << 0.0;
    QTest::addRow("drawer over") << 147000.0 << 2000.0;
    // Zero is a real count, not a missing one, so the whole expected amount is reported as short.
    QTest::addRow("drawer empty") << 0.0 << -145000.0;
}

void ShiftServiceTest::closeStoresTheCountAndEndsTheShift()
{
    QFETCH(double, counted);
    QFETCH(double, difference);
    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    ShiftService shifts(db);
    OrderService orders(db);
    const Shift shift = shifts.openShift(100000, kOwner);
    QCOMPARE(shifts.currentShift()->id, shift.id);
    takeSales(orders, {cash(45000, 50000), qr(15000)});
    // A table still eating at the close pays into the next shift.
    const QList<qint64> lateTable{orderOf(orders, 8000)};

    // Moving the clock between opening and closing shows that the closing time is read at the
    // close: 18:00 plus 14,400 seconds is 22:00.
    clock.set(kEvening.addSecs(qint64(4) * 3600));
    const ShiftSummary z = shifts.closeShift({shift.id, counted, kOwner});
    QCOMPARE(z.expectedCash, 145000.0);
    QCOMPARE(z.difference(), std::optional<double>(difference));
    QVERIFY(!z.shift.isOpen());
    QCOMPARE(z.shift.closedAt, std::optional<QDateTime>(kEvening.addSecs(qint64(4) * 3600)));
    QCOMPARE(z.shift.closedByName, QStringLiteral("Owner"));
    // The raw row is read as well, since the returned summary alone would not prove that the
    // count, the expected cash and the closing user were stored.
    const std::optional<Row> row =
        db.queryOne(QStringLiteral("SELECT * FROM cash_sessions WHERE id = ?"), {shift.id});
    QCOMPARE(row->value(QStringLiteral("closing_cash")).toDouble(), counted);
    QCOMPARE(row->value(QStringLiteral("expected_cash")).toDouble(), 145000.0);
    QCOMPARE(row->value(QStringLiteral("closed_at")).toString(), QStringLiteral("2025-03-07 22:00:00"));
    QCOMPARE(row->value(QStringLiteral("closed_by_user_id")).toLongLong(), kOwner);

    QVERIFY(!shifts.currentShift());
    // A second close with the same id must throw while no shift is open; otherwise it could
    // overwrite the stored count.
    QVERIFY_THROWS_EXCEPTION(StateError, shifts.closeShift({shift.id, counted, kOwner}));
    // The next shift starts on its own; the closed one's figures stay as they were.
    const Shift next = shifts.openShift(counted, kOwner);
    // This order was placed during the first shift but is paid now. The shift is chosen at
    // payment, so 10,000 in and 2,000 back add 8,000 to the new drawer.
    QVERIFY(orders.payOrders(lateTable, payment_method::kCash, kOwner, 10000.0));
    QCOMPARE(shifts.summary(next.id).expectedCash, counted + 8000);
    QCOMPARE(shifts.summary(shift.id).expectedCash, 145000.0);
    // One cash payment, not two: the late table must not show up in the closed shift.
    QCOMPARE(shifts.summary(shift.id).method(payment_method::kCash).payments, 1);
}

// Three shifts are opened in time order, one on 6 March and two on 7 March. The list for 7 March
// must hold the last two, with the later one first, whether closed or still open.
void ShiftServiceTest::historyListsThePeriodNewestFirst()
{
    TempDataFolder folder;
    FixedClock clock(localTime(2025, 3, 6, 8, 0));
    Database& db = folder.seededDatabase();
    ShiftService shifts(db);
    OrderService orders(db);
    const qint64 yesterday = shifts.openShift(10000, kOwner).id;
    // Each shift is closed before the next one opens, as a second open shift is refused.
    shifts.closeShift({yesterday, 10000, kOwner});
    clock.set(localTime(2025, 3, 7, 8, 0));
    const qint64 morning = shifts.openShift(20000, kOwner).id;
    takeSales(orders, {cash(5000)});
    clock.set(localTime(2025, 3, 7, 14, 0));
    shifts.closeShift({morning, 24000, kOwner});
    const qint64 evening = shifts.openShift(30000, kOwner).id;

    const ReportPeriod today{localTime(2025, 3, 7, 0, 0), localTime(2025, 3, 8, 0, 0)};
    const QList<ShiftSummary> list = shifts.history(today);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).shift.id, evening);
    QVERIFY(list.at(0).shift.isOpen());
    QCOMPARE(list.at(0).expectedCash, 30000.0);
    // An open shift has no count yet, so its difference is empty; a zero here would read as a
    // drawer that was counted and right.
    QVERIFY(!list.at(0).difference());
    QCOMPARE(list.at(1).shift.id, morning);
    QCOMPARE(list.at(1).shift.openedByName, QStringLiteral("Owner"));
    QCOMPARE(list.at(1).expectedCash, 25000.0);
    // The morning should hold 20,000 + 5,000 = 25,000 and was counted at 24,000.
    QCOMPARE(list.at(1).difference(), std::optional<double>(-1000));
}

// Runs the tests under QCoreApplication, without a display. The .moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ShiftServiceTest)
#include "shift_service_test.moc"
