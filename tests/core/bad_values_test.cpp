// Numbers another tool wrote into the file (text, '', NULL, infinity, far past any till): every
// service still reads its rows, marks the bad value and leaves it out of the sums.
#include "db/database.h"
#include "models/row_reader.h"
#include "services/menu_service.h"
#include "services/order_service.h"
#include "services/sales_report.h"
#include "services/shift_service.h"
#include "services/shop_settings_service.h"
#include "services/table_overview.h"
#include "test_env.h"
#include "utils/formatter.h"
#include "utils/time_util.h"

#include <QtTest>
#include <limits>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Two paid orders today (1,000 and 2,000 kip), one open bill of 3,000 on the first table and one
// closed shift that started with 500: small enough to tell which row a sum left out.
struct Trade
{
    qint64 goodPaid = 0;
    qint64 badPaid = 0;
    qint64 pending = 0;
    qint64 tableId = 0;
    qint64 shift = 0;
};

Trade fillTrade(Database& db)
{
    Trade t;
    const QString now = localNowText();
    t.tableId = db.scalar(QStringLiteral("SELECT id FROM tables ORDER BY id LIMIT 1")).toLongLong();
    const auto order = [&](const QString& number, const QString& status, double total,
                           const QVariant& table) {
        return db.insert(
            QStringLiteral("INSERT INTO orders (order_number, table_id, status, subtotal, discount, "
                           "total, payment_method, created_at, paid_at) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
            {number, table, status, total, total,
             status == u"paid" ? QVariant(QStringLiteral("cash")) : QVariant(), now,
             status == u"paid" ? QVariant(now) : QVariant()});
    };
    t.goodPaid = order(QStringLiteral("T-0001"), QStringLiteral("paid"), 1000, {});
    t.badPaid = order(QStringLiteral("T-0002"), QStringLiteral("paid"), 2000, {});
    t.pending = order(QStringLiteral("T-0003"), QStringLiteral("pending"), 3000, t.tableId);
    db.execute(QStringLiteral("INSERT INTO order_items (order_id, name_snapshot, price_snapshot, quantity, "
                              "created_at) VALUES (?, 'Tea', 3000, 1, ?)"),
               {t.pending, now});
    t.shift =
        db.insert(QStringLiteral("INSERT INTO cash_sessions (opened_by_user_id, opened_at, opening_cash, "
                                 "closed_at, closing_cash, expected_cash) VALUES (1, ?, 500, ?, 500, 500)"),
                  {now, now});
    return t;
}
} // namespace

class BadValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readerRefusesWhatIsNoFigure_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("usable");
        QTest::addRow("text") << QVariant(QStringLiteral("abc")) << false;
        QTest::addRow("empty text") << QVariant(QString()) << false;
        QTest::addRow("number as text") << QVariant(QStringLiteral("12")) << false;
        QTest::addRow("null") << QVariant() << false;
        QTest::addRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false;
        QTest::addRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << false;
        QTest::addRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity()) << false;
        QTest::addRow("1e300") << QVariant(1e300) << false;
        QTest::addRow("huge integer") << QVariant(std::numeric_limits<qint64>::max()) << false;
        QTest::addRow("negative") << QVariant(-5.0) << false;
        QTest::addRow("zero") << QVariant(qint64(0)) << true;
        QTest::addRow("real") << QVariant(12500.5) << true;
        QTest::addRow("at the bound") << QVariant(InputBounds::kMaxStoredAmount) << true;
    }

    void readerRefusesWhatIsNoFigure()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, usable);
        Row row;
        row.insert(QStringLiteral("id"), qint64(4));
        row.insert(QStringLiteral("total"), stored);
        QStringList bad;
        const double value = rows::amount(row, QStringLiteral("total"), bad);
        QCOMPARE(bad.isEmpty(), usable);
        if (!usable)
            QCOMPARE(value, 0.0);
        // The screens never show a figure past the program's bounds, whatever reaches them.
        QVERIFY(!Formatter::number(stored.toDouble()).contains(QStringLiteral("9,223,372")));
    }

    // Every value as the sqlite3 shell writes it, in every number column the screens sum or show.
    void servicesMarkAndLeaveOut_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("literal");
        const QStringList targets{"usd_rate", "tax_rate", "price", "subtotal", "total", "opening_cash"};
        // 1e999 is how the shell stores an infinity (a REAL); the last is a 64-bit integer.
        const QStringList literals{"'abc'", "''", "1e300", "1e999", "-1e999", "9223372036854775807"};
        for (const QString& target : targets)
            for (const QString& literal : literals)
                QTest::addRow("%s = %s", qPrintable(target), qPrintable(literal)) << target << literal;
    }

    void servicesMarkAndLeaveOut()
    {
        QFETCH(QString, target);
        QFETCH(QString, literal);
        TempDataFolder folder;
        Database& db = folder.seededDatabase();
        const Trade t = fillTrade(db);
        const qint64 itemId =
            db.scalar(QStringLiteral("SELECT id FROM menu_items ORDER BY id LIMIT 1")).toLongLong();

        if (target == u"usd_rate" || target == u"tax_rate")
            db.execute(QStringLiteral("UPDATE shop SET %1 = %2").arg(target, literal));
        else if (target == u"price")
            db.execute(QStringLiteral("UPDATE menu_items SET price = %1 WHERE id = ?").arg(literal),
                       {itemId});
        else if (target == u"opening_cash")
            db.execute(QStringLiteral("UPDATE cash_sessions SET opening_cash = %1 WHERE id = ?").arg(literal),
                       {t.shift});
        else // an order's subtotal or total: one paid today and the open bill
            db.execute(QStringLiteral("UPDATE orders SET %1 = %2 WHERE id IN (?, ?)").arg(target, literal),
                       {t.badPaid, t.pending});

        // Start-up: the shop row loads, with defaults in place of what cannot be read.
        ShopSettingsService shop(db);
        shop.load();
        QVERIFY(shop.settings().has_value());
        const bool shopBad = target == u"usd_rate" || target == u"tax_rate";
        QCOMPARE(shop.settings()->badValues.contains(target), shopBad);
        if (shopBad) {
            QCOMPARE(shop.settings()->usdRate, 0);
            QCOMPARE(shop.settings()->taxRate, 0.0);
        }

        // The owner's item list: the item is there, its price marked.
        const QList<MenuItem> items = MenuService(db).fetchItems();
        const auto item = std::find_if(items.cbegin(), items.cend(),
                                       [&](const MenuItem& i) { return i.id == QString::number(itemId); });
        QVERIFY(item != items.cend());
        QCOMPARE(item->badValues.contains(QStringLiteral("price")), target == u"price");

        // The report and the dashboard: the bad total is left out and counted.
        const bool totalBad = target == u"total";
        const QDate today = localNow().date();
        const QList<ReportRow> report = SalesReport::paidOrders(
            db, SalesReport::resolve(RangeOption::Today, QDateTime(today, QTime(12, 0))));
        QCOMPARE(report.size(), 2);
        QCOMPARE(SalesReport::sum(report), totalBad ? 1000.0 : 3000.0);
        QCOMPARE(SalesReport::leftOut(report), totalBad ? 1 : 0);
        const DashboardData dashboard = OrderService(db).fetchDashboard();
        QCOMPARE(dashboard.todaySales, totalBad ? 1000.0 : 3000.0);
        QCOMPARE(dashboard.leftOut, totalBad ? 1 : 0);
        for (const Order& order : dashboard.recentOrders)
            QVERIFY(order.total >= 0 && order.total <= InputBounds::kMaxStoredAmount);

        // The table's bill opens; a total that cannot be read is not asked for.
        const QList<Order> bill = TableOverview::pendingOfTable(db, t.tableId);
        QCOMPARE(bill.size(), 1);
        QCOMPARE(bill.constFirst().totalBad(), totalBad);
        QCOMPARE(bill.constFirst().badValues.contains(QStringLiteral("subtotal")), target == u"subtotal");
        const BillBalance balance = OrderService(db).balance({t.pending});
        QCOMPARE(balance.leftOut, totalBad ? 1 : 0);
        QCOMPARE(balance.due > 0, !totalBad);
        const QList<TableInfo> cards = TableOverview::load(db);
        const auto card =
            std::find_if(cards.cbegin(), cards.cend(), [&](const TableInfo& c) { return c.id == t.tableId; });
        QVERIFY(card != cards.cend());
        QCOMPARE(card->leftOut, totalBad ? 1 : 0);

        // The shift history: the shift is listed, its bad opening cash left out of the drawer.
        const QList<ShiftSummary> shifts = ShiftService(db).history(
            SalesReport::resolve(RangeOption::Today, QDateTime(today, QTime(12, 0))));
        QCOMPARE(shifts.size(), 1);
        const bool cashBad = target == u"opening_cash";
        QCOMPARE(shifts.constFirst().leftOut.contains(QStringLiteral("opening_cash")), cashBad);
        QCOMPARE(shifts.constFirst().shift.openingCash, cashBad ? 0.0 : 500.0);
    }
};

QTEST_GUILESS_MAIN(BadValuesTest)
#include "bad_values_test.moc"
