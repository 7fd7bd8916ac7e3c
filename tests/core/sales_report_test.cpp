// Sales report: period bounds, which paid orders a period lists, and the texts of a row.
#include "db/database.h"
#include "report_fixture.h"
#include "services/sales_report.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Defaults to midnight, so a period bound can be written as a bare date. Local time is stated
// because days are cut at local midnight.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Keeps the order of the rows, so comparing the result with a list checks sorting as well as
// selection.
QStringList numbers(const QList<ReportRow>& rows)
{
    QStringList out;
    for (const ReportRow& row : rows)
        out << row.orderNumber;
    return out;
}
} // namespace

// The tests follow the report's own path: an option name becomes a RangeOption, resolve turns it
// into a period, paidOrders lists that period's rows, and sum, subtitle and orderDetail work on
// the outcome. Slots that need stored orders construct their own ReportDatabase, so the UPDATE in
// the last one is made through its own fixture.
class SalesReportTest : public QObject
{
    Q_OBJECT

private slots:
    void periodsAreHalfOpenLocalDays_data();
    void periodsAreHalfOpenLocalDays();
    void ordersCountOnTheDayTheyWerePaid_data();
    void ordersCountOnTheDayTheyWerePaid();
    void rowsCarryTheStoredValues();
    void subtitleLeavesOutEmptyParts_data();
    void subtitleLeavesOutEmptyParts();
    void detailKeepsCancelledLinesAndStoredTotals();
};

// The expected end is the midnight after the last day and does not belong to the period. Adjacent
// periods therefore share a bound without sharing an order: yesterday ends at 10 March 00:00,
// exactly where today starts.
void SalesReportTest::periodsAreHalfOpenLocalDays_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("customStart");
    QTest::addColumn<QDate>("customEnd");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // An invalid QDate marks a date that was not picked; the test turns it into nullopt.
    const QDate none;
    const QDateTime afternoon = at(2024, 3, 10, 15, 42, 7);
    QTest::addRow("today") << "today" << afternoon << none << none << at(2024, 3, 10) << at(2024, 3, 11);
    // The first second of a day already belongs to that day.
    QTest::addRow("today just after midnight")
        << "today" << at(2024, 3, 10, 0, 0, 0) << none << none << at(2024, 3, 10) << at(2024, 3, 11);
    QTest::addRow("today just before midnight")
        << "today" << at(2024, 3, 10, 23, 59, 59) << none << none << at(2024, 3, 10) << at(2024, 3, 11);
    QTest::addRow("yesterday") << "yesterday" << afternoon << none << none << at(2024, 3, 9)
                               << at(2024, 3, 10);
    // Today is one of the seven days: 4 to 10 March, with the end at 11 March.
    QTest::addRow("7 days on 10 March")
        << "last7" << afternoon << none << none << at(2024, 3, 4) << at(2024, 3, 11);
    // 10 to 29 February is 20 days and 1 to 10 March another 10, which makes 30. Without the leap
    // day the start would fall on 9 February.
    QTest::addRow("30 days on 10 March across the leap day")
        << "last30" << afternoon << none << none << at(2024, 2, 10) << at(2024, 3, 11);
    // The picked end date is inclusive, so the bound moves one day on: 29 February gives 1 March,
    // and 2 January in the next row gives 3 January.
    QTest::addRow("custom same day") << "custom" << afternoon << QDate(2024, 2, 29) << QDate(2024, 2, 29)
                                     << at(2024, 2, 29) << at(2024, 3, 1);
    QTest::addRow("custom across the new year") << "custom" << afternoon << QDate(2023, 12, 30)
                                                << QDate(2024, 1, 2) << at(2023, 12, 30) << at(2024, 1, 3);
    QTest::addRow("custom never picked is today")
        << "custom" << afternoon << none << none << at(2024, 3, 10) << at(2024, 3, 11);
}

void SalesReportTest::periodsAreHalfOpenLocalDays()
{
    QFETCH(QString, option);
    QFETCH(QDateTime, now);
    QFETCH(QDate, customStart);
    QFETCH(QDate, customEnd);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    const auto parsed = SalesReport::optionFromName(option);
    QVERIFY(parsed);
    // Converting the parsed option back must return the same name, so both directions of the
    // mapping have to be changed together.
    QCOMPARE(SalesReport::optionName(*parsed), option);
    // Custom dates are passed for the other options as well; there they are nullopt.
    const ReportPeriod period =
        SalesReport::resolve(*parsed, now, customStart.isValid() ? std::optional(customStart) : std::nullopt,
                             customEnd.isValid() ? std::optional(customEnd) : std::nullopt);
    QCOMPARE(period.start, start);
    QCOMPARE(period.end, end);
}

// The lists run from the highest order number down, and the sums name their terms so that a
// difference can be traced to an order. Today's come to 1276025; the 7 days add yesterday's 30000
// and reach 1306025.
void SalesReportTest::ordersCountOnTheDayTheyWerePaid_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<double>("sum");
    // Created on the 4th at 23:50 and paid at 00:00:00 on the 5th: the 5th's, not the 4th's.
    // Paid at 00:00:00 on the 6th: not the 5th's. Pending and cancelled orders never count.
    QTest::addRow("today") << "today"
                           << QStringList{"20250305-0004", "20250305-0003", "20250305-0002", "20250305-0001",
                                          "20250304-0007"}
                           << 9000.0 + 1200000 + 24987.5 + 42000 + 37.5;
    QTest::addRow("yesterday") << "yesterday" << QStringList{"20250304-0006"} << 30000.0;
    QTest::addRow("7 days") << "last7" << QStringList{"20250305-0004", "20250305-0003", "20250305-0002",
                                                      "20250305-0001", "20250304-0007", "20250304-0006"}
                            << 9000.0 + 1200000 + 24987.5 + 42000 + 37.5 + 30000;
}

void SalesReportTest::ordersCountOnTheDayTheyWerePaid()
{
    QFETCH(QString, option);
    QFETCH(QStringList, orders);
    QFETCH(double, sum);
    ReportDatabase fixture;
    // Fixes the clock at 18:00 on the fixture's report day, so the result does not depend on when
    // the test runs.
    const QDateTime now(kReportDay, QTime(18, 0), Qt::LocalTime);
    // The parsed option is dereferenced without a check, so the names in the table must be ones
    // optionFromName knows.
    const QList<ReportRow> rows = SalesReport::paidOrders(
        fixture.db(), SalesReport::resolve(*SalesReport::optionFromName(option), now));
    QCOMPARE(numbers(rows), orders);
    QCOMPARE(SalesReport::sum(rows), sum);
}

void SalesReportTest::rowsCarryTheStoredValues()
{
    ReportDatabase fixture;
    const QList<ReportRow> rows = SalesReport::paidOrders(
        fixture.db(),
        SalesReport::resolve(RangeOption::Today, QDateTime(kReportDay, QTime(12, 0), Qt::LocalTime)));
    QCOMPARE(rows.size(), 5);
    // Picked by position: index 2 is order 20250305-0002 and index 3 is 20250305-0001 in the list
    // the previous test expects. A change to the sorting breaks these lookups too.
    const ReportRow& noTable = rows.at(2);
    QCOMPARE(noTable.id, 2);
    QCOMPARE(noTable.status, QStringLiteral("paid"));
    QCOMPARE(noTable.subtotal, 25000.0);
    QCOMPARE(noTable.discount, 12.5);
    // The discount is already taken off: 25000 − 12.5 = 24987.5.
    QCOMPARE(noTable.total, 24987.5);
    // Both times stay text in the stored format; they are not parsed into QDateTime.
    QCOMPARE(noTable.createdAt, QStringLiteral("2025-03-05 10:00:00"));
    QCOMPARE(noTable.paidAt, QStringLiteral("2025-03-05 10:30:00"));
    // Missing values must remain empty optionals, because subtitle uses that to drop a part.
    QVERIFY(!noTable.tableNumber && !noTable.paidByName && !noTable.paymentMethod);
    const ReportRow& withTable = rows.at(3);
    // Wrapping the expected text in an optional gives both sides one type, and an empty value then
    // fails the comparison instead of being dereferenced.
    QCOMPARE(withTable.tableNumber, std::optional<QString>(QStringLiteral("5")));
    QCOMPARE(withTable.paidByName, std::optional<QString>(QStringLiteral("Noy")));
    QCOMPARE(withTable.paymentMethod, std::optional<QString>(QStringLiteral("cash")));
}

// Parts appear as table, method, payer, paid time. An absent part has to take its separator with
// it, so no row may begin with a dot or show two in a row.
void SalesReportTest::subtitleLeavesOutEmptyParts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("subtitle");
    const QString none; // null: absent
    QTest::addRow("everything") << "5"
                                << "cash"
                                << "Noy"
                                << QStringLiteral("ໂຕະ 5  ·  ເງິນສົດ  ·  ໂດຍ Noy  ·  2025-03-05 09:05:00");
    QTest::addRow("only paid at") << none << none << none << QStringLiteral("2025-03-05 09:05:00");
    QTest::addRow("qr, no table") << none << "qr"
                                  << "ຄຳ" << QStringLiteral("QR  ·  ໂດຍ ຄຳ  ·  2025-03-05 09:05:00");
    // The table text is shown as stored, even when it looks like a formula, while the known method
    // code is replaced by its Lao label.
    QTest::addRow("bank transfer, no payer")
        << "=1+1"
        << "bank_transfer" << none << QStringLiteral("ໂຕະ =1+1  ·  ໂອນທະນາຄານ  ·  2025-03-05 09:05:00");
    // A code without a label is displayed as it is rather than dropped.
    QTest::addRow("unknown code unchanged")
        << none << "crypto" << none << QStringLiteral("crypto  ·  2025-03-05 09:05:00");
}

void SalesReportTest::subtitleLeavesOutEmptyParts()
{
    QFETCH(QString, table);
    QFETCH(QString, method);
    QFETCH(QString, payer);
    QFETCH(QString, subtitle);
    // Tests isNull, not isEmpty: an empty but non-null string in the table would become a present,
    // empty value.
    const auto optional = [](const QString& s) {
        return s.isNull() ? std::nullopt : std::optional<QString>(s);
    };
    ReportRow row;
    row.paidAt = QStringLiteral("2025-03-05 09:05:00");
    row.tableNumber = optional(table);
    row.paymentMethod = optional(method);
    row.paidByName = optional(payer);
    QCOMPARE(SalesReport::subtitle(row), subtitle);
}

// The cancelled line must stay in the detail, flagged, so that the reader can see it; it accounts
// for one of the two lines.
void SalesReportTest::detailKeepsCancelledLinesAndStoredTotals()
{
    ReportDatabase fixture;
    // The stored amounts win over anything recomputed from the lines.
    fixture.db().execute(
        QStringLiteral("UPDATE orders SET subtotal = 41000, discount = 1000, total = 40000 WHERE id = 1"));
    const std::optional<ReportDetail> detail = SalesReport::orderDetail(fixture.db(), 1);
    // Stops the test here if the order is not found, before the optional is dereferenced below.
    QVERIFY(detail);
    QCOMPARE(detail->orderNumber, QStringLiteral("20250305-0001"));
    QCOMPARE(detail->subtotal, 41000.0);
    QCOMPARE(detail->discount, 1000.0);
    QCOMPARE(detail->total, 40000.0);
    QCOMPARE(detail->lines.size(), 2);
    QCOMPARE(detail->lines.at(0).nameLaoSnapshot, QStringLiteral("ກາເຟລາວ"));
    QVERIFY(!detail->lines.at(0).isCancelled);
    QCOMPARE(detail->lines.at(1).nameLaoSnapshot, QStringLiteral("Iced Tea")); // no Lao name: the plain one
    QVERIFY(detail->lines.at(1).isCancelled);

    // An unknown id gives an empty optional, not an exception or a blank detail.
    QVERIFY(!SalesReport::orderDetail(fixture.db(), 999));
}

// Runs with a QCoreApplication but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(SalesReportTest)
#include "sales_report_test.moc"
