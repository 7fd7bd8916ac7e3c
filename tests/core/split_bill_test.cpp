// A table's bill paid in parts: picked lines onto their own bill, or equal shares among guests.
// Whatever the split, the parts add up to what the table owed, to the kip, and what was taken is
// recorded once per guest.
#include "db/database.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/payment_rules.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
const QDateTime kEvening = localTime(2025, 3, 7, 19, 0);

double number(Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toDouble();
}

// Three sends on table 1 whose total does not divide by 2, 3 or 7: 10,001 × 3 + 7,777 + 5,000 × 2.
QList<qint64> threeSends(OrderService& orders, double discount)
{
    const QList<CartItem> first{
        cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Laap"), 10001, QStringLiteral("kitchen")), 3)};
    const QList<CartItem> second{
        cartLine(
            menuItem(QStringLiteral("2"), QStringLiteral("Sticky rice"), 7777, QStringLiteral("kitchen")), 1),
        cartLine(menuItem(QStringLiteral("3"), QStringLiteral("Beer Lao"), 5000, QStringLiteral("counter")),
                 2)};
    // Two orders come back, the first with one line and the second with two. The discount sits on
    // the first alone: 30,003 less the discount there, and 7,777 + 10,000 = 17,777 on the other.
    return {orders.createOrder(first, std::nullopt, 1, 1, discount).id.toLongLong(),
            orders.createOrder(second, std::nullopt, 1, 1, 0).id.toLongLong()};
}

// Looks a line up by the name stored with the order. An order without such a line gives 0, which
// pickedLinesMakeTheirOwnBill uses to go on to the next order.
qint64 lineOf(Database& db, qint64 orderId, const QString& name)
{
    return db
        .scalar(QStringLiteral("SELECT id FROM order_items WHERE order_id = ? AND name_snapshot = ?"),
                {orderId, name})
        .toLongLong();
}

// Writes the shop row directly. The callers do this before they build the OrderService and place
// orders, so the whole bill is handled under one setting.
void setVat(Database& db, bool on)
{
    db.execute(QStringLiteral("UPDATE shop SET vat_enabled = ? WHERE id = 1"), {on ? 1 : 0});
}
} // namespace

// The tests go from the share arithmetic alone, through guests paying shares and lines moved to a
// bill of their own, to refused picks and the stored payment. Those with a database start from the
// same two orders made by threeSends, and compare sums over whole tables before and after, so
// money or units lost between the bills would show.
class SplitBillTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("TZ", "Asia/Vientiane"); }
    void equalSharesAddUpExactly_data();
    void equalSharesAddUpExactly();
    void guestsPayingSharesCloseTheBillOnlyAtTheLast_data();
    void guestsPayingSharesCloseTheBillOnlyAtTheLast();
    void pickedLinesMakeTheirOwnBill_data();
    void pickedLinesMakeTheirOwnBill();
    void badPicksMoveNothing_data();
    void badPicksMoveNothing();
    void aPaidBillRecordsWhatWasTaken();
};

void SplitBillTest::equalSharesAddUpExactly_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("guests");
    for (const int n : {2, 3, 7}) {
        QTest::addRow("50,001 kip by %d", n) << 50001.0 << n;
        // An amount with a fraction cannot be split into whole kip alone, so the last guest
        // carries it: by 2 the shares are 28,049 and 28,049.7.
        QTest::addRow("VAT fraction 56,098.7 by %d", n) << 56098.7 << n;
        QTest::addRow("100 kip by %d", n) << 100.0 << n;
    }
    QTest::addRow("one guest pays everything") << 12345.0 << 1;
    // Zero guests must not lead to a division by zero; it is treated as one guest owing 12,345.
    QTest::addRow("no guests is one guest") << 12345.0 << 0;
}

void SplitBillTest::equalSharesAddUpExactly()
{
    QFETCH(double, amount);
    QFETCH(int, guests);
    const QList<double> shares = PaymentRules::equalShares(amount, guests);
    QCOMPARE(shares.size(), std::max(1, guests));
    double sum = 0;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        sum += shares.at(i);
        if (i + 1 < shares.size()) {
            QCOMPARE(shares.at(i), shares.constFirst());      // every guest but the last pays the same
            QCOMPARE(std::floor(shares.at(i)), shares.at(i)); // in whole kip
        }
    }
    QVERIFY(shares.constLast() >= shares.constFirst()); // the last takes the rounding
    // Rounding down loses less than one kip per guest, so the last pays less than the number of
    // guests on top. For 100 kip by 7, six pay 14 and the last pays 16, which is 2 more.
    QVERIFY(shares.constLast() - shares.constFirst() < shares.size());
    // QCOMPARE allows a tiny relative difference between doubles, which absorbs the binary
    // rounding of sums such as 56,098.7.
    QCOMPARE(sum, amount);
}

void SplitBillTest::guestsPayingSharesCloseTheBillOnlyAtTheLast_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("vat");
    QTest::addColumn<double>("discount");
    for (const int n : {2, 3, 7}) {
        QTest::addRow("%d guests", n) << n << false << 0.0;
        QTest::addRow("%d guests, VAT", n) << n << true << 0.0;
        QTest::addRow("%d guests, VAT and a discount", n) << n << true << 1234.0;
    }
}

void SplitBillTest::guestsPayingSharesCloseTheBillOnlyAtTheLast()
{
    QFETCH(int, guests);
    QFETCH(bool, vat);
    QFETCH(double, discount);
    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    setVat(db, vat);
    OrderService orders(db);
    const QList<qint64> bill = threeSends(orders, discount);
    // 47,780 less the discount, before VAT. The expected figure is built from the prices, not read
    // back from the orders.
    const double total = 30003 + 7777 + 10000 - discount;
    const double due = PaymentRules::amountDue(total, vat);
    // The balance spans both orders and includes VAT when the shop charges it, so it is this
    // amount, not the order totals, that gets divided among the guests.
    QCOMPARE(orders.balance(bill).due, due);

    const QList<double> shares = PaymentRules::equalShares(due, guests);
    const QStringList methods{QStringLiteral("cash"), QStringLiteral("qr"), QStringLiteral("bank_transfer")};
    for (qsizetype i = 0; i < shares.size(); ++i) {
        const bool last = i + 1 == shares.size();
        // The methods take turns by guest: with seven guests, numbers 1, 4 and 7 pay cash, 2 and 5
        // by QR, 3 and 6 by transfer.
        const QString& method = methods.at(i % methods.size());
        // The 100,000 handed over covers any single cash share here, as the whole bill stays below
        // it. payShare must answer true for the last guest alone.
        QCOMPARE(orders.payShare(bill, shares.at(i), method, 1, method == u"cash" ? 100000.0 : 0.0), last);
        const QString status =
            db.scalar(QStringLiteral("SELECT status FROM orders WHERE id = ?"), {bill.constFirst()})
                .toString();
        QCOMPARE(status, last ? QStringLiteral("paid") : QStringLiteral("pending")); // the table stays taken
    }
    // Each guest's share is one payment; together they are the bill, and the orders keep their totals.
    QCOMPARE(number(db, QStringLiteral("SELECT COUNT(*) FROM order_payments")), double(guests));
    QCOMPARE(number(db, QStringLiteral("SELECT SUM(amount) FROM order_payments")), due);
    // Orders keep their totals without VAT while payments hold what was really taken. With VAT and
    // no discount the two sums are 47,780 and 52,558.
    QCOMPARE(number(db, QStringLiteral("SELECT SUM(total) FROM orders WHERE status = 'paid'")), total);
    const QString method =
        db.scalar(QStringLiteral("SELECT payment_method FROM orders WHERE id = ?"), {bill.constFirst()})
            .toString();
    // An order settled by several payments is marked "split"; how each guest paid is found in
    // order_payments.
    QCOMPARE(method, guests > 1 ? QStringLiteral("split") : QStringLiteral("cash"));
    // Cash shares keep the cash handed over and the change given back.
    QVERIFY(std::abs(number(db, QStringLiteral("SELECT SUM(cash_received - change_given - amount) FROM "
                                               "order_payments WHERE method = 'cash'"))) < 0.001);
    // Nothing more can be taken from a paid bill.
    QVERIFY(!orders.payShare(bill, 1000, QStringLiteral("cash"), 1));
    // The extra share is turned down with a plain false, not an exception, so the row count is
    // what proves that nothing was stored.
    QCOMPARE(number(db, QStringLiteral("SELECT COUNT(*) FROM order_payments")), double(guests));
}

// A pick is written as name:quantity, with commas between lines. The quantity may be less than the
// line holds, and each row leaves something on the table.
void SplitBillTest::pickedLinesMakeTheirOwnBill_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<double>("discount");
    QTest::addColumn<int>("newOrders"); // orders created for the part
    QTest::addRow("one whole line of the second send") << "Beer Lao:2" << 0.0 << 1;
    // The line holds three units, so it has to be divided: one goes to the new bill and two stay
    // behind.
    QTest::addRow("part of a line's quantity") << "Laap:1" << 0.0 << 1;
    QTest::addRow("part of a discounted line") << "Laap:2" << 1001.0 << 1;
    // These two lines are the complete second order. It can be paid as it stands, so no new order
    // is created.
    QTest::addRow("a whole send goes as it is") << "Sticky rice:1,Beer Lao:2" << 0.0 << 0;
    // Lines from different orders end up together in one new order, not in one for each send.
    QTest::addRow("lines of two sends, one discounted") << "Laap:1,Beer Lao:1" << 3333.0 << 1;
}

void SplitBillTest::pickedLinesMakeTheirOwnBill()
{
    QFETCH(QString, pick);
    QFETCH(double, discount);
    QFETCH(int, newOrders);
    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    const QList<qint64> bill = threeSends(orders, discount);
    // The totals are read before the split, as the checks below compare the state afterwards with
    // them.
    const double tableTotal = number(db, QStringLiteral("SELECT SUM(total) FROM orders"));
    const double units = number(db, QStringLiteral("SELECT SUM(quantity) FROM order_items"));
    const double ordersBefore = number(db, QStringLiteral("SELECT COUNT(*) FROM orders"));

    QList<SplitPick> picks;
    double pickedAmount = 0;
    for (const QString& part : pick.split(u',')) {
        const QString name = part.section(u':', 0, 0);
        const int quantity = part.section(u':', 1, 1).toInt();
        qint64 id = 0;
        // Searches the orders in turn and keeps the first match, since the pick names a line but
        // not the order it is on.
        for (const qint64 order : bill)
            id = id ? id : lineOf(db, order, name);
        picks.append({id, quantity});
        // Uses the price before any discount, because it is compared with the part's subtotal
        // later. For one Laap and one Beer Lao that is 10,001 + 5,000 = 15,001.
        pickedAmount +=
            quantity *
            number(db, QStringLiteral("SELECT price_snapshot FROM order_items WHERE id = ?"), {id});
    }
    const QList<qint64> part = orders.splitOff(picks, 1);

    QCOMPARE(number(db, QStringLiteral("SELECT COUNT(*) FROM orders")), ordersBefore + newOrders);
    // Every unit is still on the table, and the two bills add up to what the table owed.
    QCOMPARE(number(db, QStringLiteral("SELECT SUM(quantity) FROM order_items")), units);
    QCOMPARE(number(db, QStringLiteral("SELECT SUM(total) FROM orders")), tableTotal);
    // The discount may be shared between the two bills, but its sum must not change: rounding may
    // neither lose a kip nor give one twice.
    QCOMPARE(number(db, QStringLiteral("SELECT SUM(discount) FROM orders")), discount);
    double partSubtotal = 0;
    for (const qint64 id : part) {
        partSubtotal += number(db, QStringLiteral("SELECT subtotal FROM orders WHERE id = ?"), {id});
        QCOMPARE(number(db, QStringLiteral("SELECT table_id FROM orders WHERE id = ?"), {id}), 1.0);
        // Subtracting inside the query leaves a result that must be exactly 0, as QCOMPARE's
        // relative tolerance gives no room around zero. Cancelled lines are left out of what a
        // subtotal covers.
        QCOMPARE(
            number(db,
                   QStringLiteral("SELECT subtotal - COALESCE((SELECT SUM(price_snapshot * quantity) FROM "
                                  "order_items WHERE order_id = orders.id AND is_cancelled = 0), 0) "
                                  "FROM orders WHERE id = ?"),
                   {id}),
            0.0);
    }
    QCOMPARE(partSubtotal, pickedAmount);

    // The part is paid as any bill; the rest of the table stays open and adds up.
    QVERIFY(orders.payOrders(part, QStringLiteral("qr"), 1));
    const double paid = number(db, QStringLiteral("SELECT SUM(total) FROM orders WHERE status = 'paid'"));
    const double open = number(db, QStringLiteral("SELECT SUM(total) FROM orders WHERE status = 'pending'"));
    QCOMPARE(paid + open, tableTotal);
    // Paying the part must not close the rest; if it did, the guests still seated would leave
    // without owing anything.
    QVERIFY(open > 0);
}

void SplitBillTest::badPicksMoveNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addRow("no lines") << "none";
    QTest::addRow("more than the line holds") << "too many";
    QTest::addRow("zero of a line") << "zero";
    QTest::addRow("a cancelled line") << "cancelled";
    QTest::addRow("the same line twice") << "twice";
    QTest::addRow("lines of two tables") << "two tables";
    QTest::addRow("a bill some guests already paid shares of") << "shared";
}

// Each case builds one kind of bad pick, then checks that splitOff throws and that lines and
// orders are as before. "none" needs no branch: its pick list simply stays empty.
void SplitBillTest::badPicksMoveNothing()
{
    QFETCH(QString, what);
    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    OrderService orders(db);
    const QList<qint64> bill = threeSends(orders, 0);
    const qint64 laap = lineOf(db, bill.at(0), QStringLiteral("Laap"));
    const qint64 beer = lineOf(db, bill.at(1), QStringLiteral("Beer Lao"));
    QList<SplitPick> picks;
    if (what == u"too many")
        picks << SplitPick{laap, 4};
    else if (what == u"zero")
        picks << SplitPick{laap, 0};
    else if (what == u"cancelled") {
        // Cancelled before the state is recorded below, so the cancelling itself is not mistaken
        // for a change made by the split.
        orders.cancelOrderItem(beer);
        picks << SplitPick{beer, 1};
    } else if (what == u"twice")
        picks << SplitPick{laap, 1} << SplitPick{laap, 1};
    else if (what == u"two tables") {
        const QList<CartItem> cart{cartLine(
            menuItem(QStringLiteral("3"), QStringLiteral("Beer Lao"), 5000, QStringLiteral("counter")), 1)};
        // This order is on table 2. Both picks would be valid on their own; it is the mix of
        // tables that must be refused.
        const qint64 other = orders.createOrder(cart, std::nullopt, 2, 1, 0).id.toLongLong();
        picks << SplitPick{laap, 1} << SplitPick{lineOf(db, other, QStringLiteral("Beer Lao")), 1};
    } else if (what == u"shared") {
        // Pays 10,000 of 47,780, which leaves the bill open but partly paid. Moving lines away
        // then would leave that payment set against a different amount.
        orders.payShare(bill, 10000, QStringLiteral("cash"), 1);
        picks << SplitPick{laap, 1};
    }
    // Joins each line's order and quantity into one text, such as 1:3,2:1,2:2 for orders 1 and 2.
    // A line that was moved or divided would alter it.
    const QString before = db.scalar(QStringLiteral("SELECT group_concat(order_id || ':' || quantity) FROM "
                                                    "order_items"))
                               .toString();
    const double ordersBefore = number(db, QStringLiteral("SELECT COUNT(*) FROM orders"));
    QVERIFY_THROWS_EXCEPTION(ArgumentError, orders.splitOff(picks, 1));
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(order_id || ':' || quantity) FROM order_items"))
                 .toString(),
             before);
    QCOMPARE(number(db, QStringLiteral("SELECT COUNT(*) FROM orders")), ordersBefore);
}

void SplitBillTest::aPaidBillRecordsWhatWasTaken()
{
    TempDataFolder folder;
    FixedClock clock(kEvening);
    Database& db = folder.seededDatabase();
    setVat(db, true);
    OrderService orders(db);
    const QList<qint64> bill = threeSends(orders, 0);
    // 47,780 kip and 10 % VAT: the guest pays 52,558 and hands over 60,000.
    QVERIFY(orders.payOrders(bill, QStringLiteral("cash"), 1, 60000.0));
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM order_payments"));
    QVERIFY(row);
    // One payment covers both orders, so there is a single row, and it points to the last order of
    // the bill.
    QCOMPARE(row->value(QStringLiteral("order_id")).toLongLong(), bill.constLast());
    QCOMPARE(row->value(QStringLiteral("amount")).toDouble(), 52558.0);
    QCOMPARE(row->value(QStringLiteral("cash_received")).toDouble(), 60000.0);
    // Change is counted from the amount with VAT: 60,000 − 52,558 = 7,442. Counted from the order
    // totals it would be 4,778 too much.
    QCOMPARE(row->value(QStringLiteral("change_given")).toDouble(), 7442.0);
    QVERIFY(row->value(QStringLiteral("cash_session_id")).isNull()); // no shift was open
    // Paying again takes nothing more.
    QVERIFY(!orders.payOrders(bill, QStringLiteral("cash"), 1, 60000.0));
    // The repeated call answered false, and the count confirms that no second row was written for
    // the same bill.
    QCOMPARE(number(db, QStringLiteral("SELECT COUNT(*) FROM order_payments")), 1.0);
}

QTEST_GUILESS_MAIN(SplitBillTest)
#include "split_bill_test.moc"
