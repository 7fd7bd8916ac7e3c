// A number another tool wrote into the shop's file never stops the program or blanks a screen:
// the program starts and signs the owner in, and each screen's view-model loads with the bad row
// marked, left out of its sums and a warning to read.
#include "app_context.h"
#include "app_fixture.h"
#include "app_harness.h"
#include "utils/time_util.h"
#include "viewmodels/cashier_report_view_model.h"
#include "viewmodels/dashboard_view_model.h"
#include "viewmodels/menu_management_view_model.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/shift_history_view_model.h"
#include "viewmodels/table_order_dialog_view_model.h"

#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Runs one data-driven test over a single bad value at a time. Each run seeds a database, adds two
// paid orders and one open order, overwrites one column with SQL, and only then builds the window,
// so start-up itself reads the bad value. After the owner signs in, view-models created in the
// test load from the running program's context, and their sums, flags and notices are compared
// with what that one column should affect.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

// The fixture and the window are locals of the test function, so no bad value carries over from
// one data row to the next.
class BadValuesScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // The Quick Controls style has to be chosen before any engine loads QML that uses the
    // controls.
    void initTestCase() { prepareScreens(); }

    void screensLoadAndSayWhatWasLeftOut_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("literal");
        const QStringList targets{"usd_rate", "tax_rate", "price", "total", "opening_cash"};
        // Text, an infinity as the sqlite3 shell stores it, and a 64-bit integer.
        const QStringList literals{"'abc'", "1e999", "9223372036854775807"};
        // Crosses 5 targets with 3 literals into 15 rows, named for example "price = 1e999".
        for (const QString& target : targets)
            for (const QString& literal : literals)
                QTest::addRow("%s = %s", qPrintable(target), qPrintable(literal)) << target << literal;
    }

    void screensLoadAndSayWhatWasLeftOut()
    {
        QFETCH(QString, target);
        QFETCH(QString, literal);
        // Comes before RunningApp, which opens the database at the default path, and so also
        // outlives it.
        ScreenFixture fixture;
        Database& db = fixture.db;
        const QString now = localNowText();
        const qint64 tableId =
            db.scalar(QStringLiteral("SELECT id FROM tables ORDER BY id LIMIT 1")).toLongLong();
        const qint64 itemId =
            db.scalar(QStringLiteral("SELECT id FROM menu_items ORDER BY id LIMIT 1")).toLongLong();
        // B-1 is the paid order that the "total" case spoils; B-2 stays good, so a correct sum is
        // neither zero nor the full 3000.
        const qint64 paid =
            db.insert(QStringLiteral("INSERT INTO orders (order_number, status, subtotal, total, "
                                     "payment_method, created_at, paid_at) "
                                     "VALUES ('B-1', 'paid', 2000, 2000, 'cash', ?, ?)"),
                      {now, now});
        db.insert(QStringLiteral("INSERT INTO orders (order_number, status, subtotal, total, payment_method, "
                                 "created_at, paid_at) VALUES ('B-2', 'paid', 1000, 1000, 'cash', ?, ?)"),
                  {now, now});
        const qint64 open = db.insert(QStringLiteral("INSERT INTO orders (order_number, table_id, status, "
                                                     "subtotal, total, created_at) "
                                                     "VALUES ('B-3', ?, 'pending', 3000, 3000, ?)"),
                                      {tableId, now});
        db.execute(
            QStringLiteral("INSERT INTO order_items (order_id, name_snapshot, price_snapshot, quantity, "
                           "created_at) VALUES (?, 'Tea', 3000, 1, ?)"),
            {open, now});
        db.execute(QStringLiteral("UPDATE cash_sessions SET opened_at = ?, opening_cash = 500"), {now});

        // The literal is spliced into the SQL rather than bound: a bound string would reach SQLite
        // as text, so 1e999 would not be parsed as a number.
        if (target == u"usd_rate" || target == u"tax_rate")
            db.execute(QStringLiteral("UPDATE shop SET %1 = %2").arg(target, literal));
        else if (target == u"price")
            db.execute(QStringLiteral("UPDATE menu_items SET price = %1 WHERE id = ?").arg(literal),
                       {itemId});
        else if (target == u"total")
            db.execute(QStringLiteral("UPDATE orders SET total = %1 WHERE id IN (?, ?)").arg(literal),
                       {paid, open});
        else
            db.execute(QStringLiteral("UPDATE cash_sessions SET opening_cash = %1").arg(literal));

        // The program starts (no fatal screen) and the owner reaches the back office.
        RunningApp app;
        QVERIFY(app.loaded());
        QVERIFY(app.settle());
        app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
        QTRY_COMPARE(app.page(), QStringLiteral("owner"));
        const bool shopBad = target == u"usd_rate" || target == u"tax_rate";
        const bool totalBad = target == u"total";
        // text() returns "<missing>" when no visible item has the name, so a non-empty result
        // alone would not prove that the notice is on screen.
        if (shopBad || totalBad)
            QTRY_VERIFY(!app.text(QStringLiteral("leftOutNotice")).isEmpty() &&
                        app.text(QStringLiteral("leftOutNotice")) != QLatin1String("<missing>"));

        DashboardViewModel dashboard;
        dashboard.setContext(&app.context());
        QVERIFY(!dashboard.loading());
        QCOMPARE(dashboard.errorText(), QString());
        // Normally 2000 + 1000 = 3000; with B-1's total bad only B-2's 1000 remains. The pending
        // B-3 counts in neither case.
        QCOMPARE(dashboard.todaySalesText(), ScreenFormat::currency(totalBad ? 1000 : 3000));
        QCOMPARE(dashboard.leftOutText().isEmpty(), !shopBad && !totalBad);
        if (shopBad)
            QVERIFY(dashboard.leftOutText().contains(target));

        MenuManagementViewModel menu;
        menu.setContext(&app.context());
        // Kept in a local because the iterator found below points into this list.
        const QList<QVariantMap> items = menu.items()->rows();
        const auto item = std::find_if(items.cbegin(), items.cend(), [&](const QVariantMap& row) {
            return row.value(QStringLiteral("id")).toString() == QString::number(itemId);
        });
        QVERIFY(item != items.cend());
        // The bad price flags the item but does not drop it from the list.
        QCOMPARE(item->value(QStringLiteral("priceBad")).toBool(), target == u"price");
        QCOMPARE(item->value(QStringLiteral("subtitle")).toString().contains(QStringLiteral("⚠")),
                 target == u"price");

        TableOrderDialogViewModel bill;
        bill.setContext(&app.context());
        bill.open(tableId, QStringLiteral("1"));
        QVERIFY(!bill.loading());
        QVERIFY(bill.hasOrder());
        QCOMPARE(bill.leftOutText().isEmpty(), !totalBad);
        // With a bad total the order still opens, but shows nothing due, even though its 3000 item
        // line is intact.
        QCOMPARE(bill.amountDue() > 0, !totalBad);

        CashierReportViewModel report;
        report.setContext(&app.context());
        QVERIFY(!report.loading());
        QCOMPARE(report.leftOutText().isEmpty(), !totalBad);
        // 9223372036854775807 with thousands separators begins "9,223", so this catches the huge
        // integer leaking into the report's total.
        QVERIFY(!report.totalText().contains(QStringLiteral("9,223")));

        ShiftHistoryViewModel shifts;
        shifts.setContext(&app.context());
        shifts.load();
        QVERIFY(!shifts.loading());
        QCOMPARE(shifts.leftOutText().isEmpty(), target != u"opening_cash");
    }
};

QTEST_MAIN(BadValuesScreenTest)
#include "bad_values_screen_test.moc"
