// CSV export: both layouts byte for byte, the text rules, file names, and writes that fail
// without harming the file that was there.
#include "db/database.h"
#include "db/database_connector.h"
#include "file_size_limit.h"
#include "report_fixture.h"
#include "sales_fixture.h"
#include "services/export_service.h"
#include "services/order_service.h"
#include "test_env.h"
#include "utils/errors.h"
#include "without_file_override.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sys/resource.h>
#include <unistd.h>

using namespace zolvo;
using namespace zolvo::testing;
using Layout = ExportService::Layout;

namespace {
// The UTF-8 byte order mark. It stands once, before the first row, so each expected file text
// below starts with it.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// One local calendar day, from midnight to the next midnight. The end belongs to the following
// day, yet a file name made from this period shows the same day twice. The fixed 86400 seconds
// rely on a zone without clock changes, which initTestCase pins.
ReportPeriod day(const QDate& date)
{
    const QDateTime start(date, QTime(0, 0), Qt::LocalTime);
    return {start, start.addSecs(86400)};
}

// The marker text keeps an unreadable file from comparing equal to an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The file closes when this returns, so the bytes are on their way out of Qt's buffer before the
// code under test opens the same path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// QCoro::waitFor never returns from a task that throws; this one answers the error's text.
QCoro::Task<QString> failureOf(QCoro::Task<QString> task)
{
    // The task is a by-value parameter and so lives in this coroutine's frame, which keeps it
    // alive across the suspension.
    try {
        co_await std::move(task);
    } catch (const Error& e) {
        co_return e.message();
    }
    // Empty text means that the task did not throw. Callers look for a fixed beginning in the
    // message, so an unexpected success fails there.
    co_return QString();
}

// Hidden and system files are asked for too, since a temporary file with a leading dot would
// otherwise go unnoticed.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
} // namespace

// A slot ending in _data fills a table, and the slot of the same name runs once per row. The tests
// build their own database or folder, so they share no state and can run alone or in any order.
class ExportServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Periods and expected times are in local time. When this check fails, QtTest runs none of the
    // tests, which is clearer than a series of shifted days and hours.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Vientiane")); }
    void layoutsMatchTheGoldenFiles_data();
    void layoutsMatchTheGoldenFiles();
    void pythonCsvReadsBackTheSameCells_data();
    void pythonCsvReadsBackTheSameCells();
    void emptyPeriodGivesTheHeaderAlone_data();
    void emptyPeriodGivesTheHeaderAlone();
    void fieldsAreQuotedOnlyWhenNeeded_data();
    void fieldsAreQuotedOnlyWhenNeeded();
    void realNumbersAreShortestWithADecimal_data();
    void realNumbersAreShortestWithADecimal();
    void formulaTextsGetAQuoteOnlyInTextColumns_data();
    void formulaTextsGetAQuoteOnlyInTextColumns();
    void fileNamesNameTheFirstAndLastDay_data();
    void fileNamesNameTheFirstAndLastDay();
    void writeFailingMidwayKeepsTheEarlierFile_data();
    void writeFailingMidwayKeepsTheEarlierFile();
    void readOnlyFolderFailsAndKeepsTheEarlierFile();
    void exportToFileWritesOnAWorkerAndReportsFailures();
    void voidListNamesWhatWhoAndWhy();
};

// The layout travels as an int and is cast back after QFETCH. The Python test reuses these rows,
// so a row added here runs there as well, and it needs a golden file.
void ExportServiceTest::layoutsMatchTheGoldenFiles_data()
{
    QTest::addColumn<int>("layout");
    QTest::addRow("orders") << int(Layout::Orders);
    QTest::addRow("order lines") << int(Layout::OrderItems);
}

void ExportServiceTest::layoutsMatchTheGoldenFiles()
{
    QFETCH(int, layout);
    ReportDatabase fixture;
    const ReportPeriod period = day(kReportDay);
    // The golden file is looked up under the suggested export name, so a change to the naming
    // means renaming the golden files too.
    const QString name = ExportService::suggestedFileName(Layout(layout), period);
    const QString golden = QFINDTESTDATA(QStringLiteral("core/golden/") + name);
    QVERIFY2(!golden.isEmpty(), qPrintable(name));

    const QByteArray bytes = ExportService::csv(fixture.db(), Layout(layout), period);
    // Two routes must give the same bytes: csv() straight from the database, and rows() passed
    // through encode(). Tests that compare cells from rows() depend on this.
    QCOMPARE(ExportService::encode(ExportService::rows(fixture.db(), Layout(layout), period)), bytes);

    const QByteArray expected = readAll(golden);
    // Written before the comparison, because QCOMPARE leaves the function when it fails.
    if (bytes != expected)
        writeBytes(golden + QStringLiteral(".fail"), bytes); // for a person to diff against the golden one
    QCOMPARE(bytes, expected);
}

void ExportServiceTest::pythonCsvReadsBackTheSameCells_data()
{
    layoutsMatchTheGoldenFiles_data();
}

// Reads the export with a parser that shares no code with the writer, so a quoting mistake made
// consistently on our side would still show.
void ExportServiceTest::pythonCsvReadsBackTheSameCells()
{
    QFETCH(int, layout);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    ReportDatabase fixture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    // The cells before encoding are the expectation; the file is written from the same database
    // and the same day.
    const QList<QStringList> rows = ExportService::rows(fixture.db(), Layout(layout), day(kReportDay));
    ExportService::writeFile(path, ExportService::csv(fixture.db(), Layout(layout), day(kReportDay)));

    QProcess process;
    // utf-8-sig drops the byte order mark, which would otherwise stick to the first header cell.
    // newline='' leaves line breaks to the csv module, so a break inside quotes survives. JSON
    // escapes the Lao letters to ASCII, so the encoding of the child's output does not matter.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n"),
                           path});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonArray read = QJsonDocument::fromJson(process.readAllStandardOutput()).array();

    // The counts come first: the loop runs over our rows and would not notice an extra row read by
    // Python.
    QCOMPARE(read.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Row 0 is the header, so the column names are compared as well.
        QStringList cells;
        for (const QJsonValue& cell : read.at(r).toArray())
            cells << cell.toString();
        QCOMPARE(cells, rows.at(r));
    }
}

void ExportServiceTest::emptyPeriodGivesTheHeaderAlone_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QByteArray>("expected");
    // The expected bytes stop at the last column name: no line break follows the header.
    QTest::addRow("orders") << int(Layout::Orders)
                            << kBom + "ID,Order Number,Table,Status,Subtotal,Discount,Total,Payment Method,"
                                      "Created At,Paid At,Created By,Paid By";
    QTest::addRow("order lines") << int(Layout::OrderItems)
                                 << kBom +
                                        "Order Number,Paid At,Name,Name (Lao),Unit Price,Quantity,Subtotal,"
                                        "Station,Cancelled,Note";
    // The void list has no row among the golden files, so its header is pinned here.
    QTest::addRow("voids") << int(Layout::Voids)
                           << kBom + "Voided At,Order Number,Table,Item,Quantity,Amount,Reason,Voided By";
}

void ExportServiceTest::emptyPeriodGivesTheHeaderAlone()
{
    QFETCH(int, layout);
    QFETCH(QByteArray, expected);
    ReportDatabase fixture;
    // The day before the fixture's day has one paid order; two days before has none.
    const QByteArray bytes = ExportService::csv(fixture.db(), Layout(layout), day(kReportDay.addDays(-2)));
    QCOMPARE(bytes, expected);
}

void ExportServiceTest::fieldsAreQuotedOnlyWhenNeeded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::addRow("plain") << QStringLiteral("Lao Coffee") << QByteArray("Lao Coffee");
    // The field is UTF-16 in memory and the expectation is raw bytes, so this row also checks that
    // the output is UTF-8.
    QTest::addRow("Lao text bare") << QStringLiteral("ກາເຟລາວ") << QByteArray("ກາເຟລາວ");
    // A null string leaves nothing between the commas, not a pair of quotes.
    QTest::addRow("empty bare") << QString() << QByteArray("");
    QTest::addRow("comma") << QStringLiteral("a,b") << QByteArray("\"a,b\"");
    // Each inner quote is doubled and one pair goes around the field: the 8 characters of say "hi"
    // become 12.
    QTest::addRow("quote doubled") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::addRow("line feed") << QStringLiteral("a\nb") << QByteArray("\"a\nb\"");
    // A lone carriage return needs quotes as well, because rows are separated by a carriage return
    // and a line feed.
    QTest::addRow("carriage return") << QStringLiteral("a\rb") << QByteArray("\"a\rb\"");
    // Blanks at the ends are kept as they are; neither they nor a semicolon lead to quotes.
    QTest::addRow("semicolon and blanks bare") << QStringLiteral(" a; b ") << QByteArray(" a; b ");
}

void ExportServiceTest::fieldsAreQuotedOnlyWhenNeeded()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, written);
    // First the field stands between two others, then alone on two rows. The second form shows the
    // row separator and that nothing follows the last row: for the empty field the whole file is
    // the mark and one separator.
    QCOMPARE(ExportService::encode({{QStringLiteral("x"), field, QStringLiteral("y")}}),
             kBom + "x," + written + ",y");
    QCOMPARE(ExportService::encode({{field}, {field}}), kBom + written + "\r\n" + written);
}

// The text has the fewest digits that still read back as the same double, and at least one
// decimal, so a whole 25000 becomes 25000.0.
void ExportServiceTest::realNumbersAreShortestWithADecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addRow("whole kip") << 25000.0 << QStringLiteral("25000.0");
    QTest::addRow("half") << 12.5 << QStringLiteral("12.5");
    QTest::addRow("zero") << 0.0 << QStringLiteral("0.0");
    // A shortest-digits format may switch to an exponent such as 1.2e+06; the export must not.
    QTest::addRow("millions stay in plain digits") << 1200000.0 << QStringLiteral("1200000.0");
    QTest::addRow("tenth") << 0.1 << QStringLiteral("0.1");
    // 0.1 + 0.2 is not the double nearest to 0.3, so writing 0.3 would read back as another
    // number. All 17 digits are needed.
    QTest::addRow("sum with binary noise") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
    QTest::addRow("negative") << -500.0 << QStringLiteral("-500.0");
    QTest::addRow("third") << 100000.0 / 3 << QStringLiteral("33333.333333333336");
}

void ExportServiceTest::realNumbersAreShortestWithADecimal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ExportService::realText(value), text);
    // Checks the expectation itself: a text in the table that does not read back to its value is a
    // wrong row.
    QCOMPARE(text.toDouble(), value);
}

// The first character decides. With =, +, -, @, a tab or a carriage return in front, a spreadsheet
// may take the cell for a formula, and an apostrophe is put before it. The same sign after a
// letter or a blank changes nothing.
void ExportServiceTest::formulaTextsGetAQuoteOnlyInTextColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::addRow("equals") << QStringLiteral("=SUM(A1)") << QStringLiteral("'=SUM(A1)");
    QTest::addRow("plus") << QStringLiteral("+1 bottle") << QStringLiteral("'+1 bottle");
    QTest::addRow("minus") << QStringLiteral("-Spicy") << QStringLiteral("'-Spicy");
    QTest::addRow("at") << QStringLiteral("@boss") << QStringLiteral("'@boss");
    QTest::addRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::addRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("'\r=1");
    QTest::addRow("later equals untouched") << QStringLiteral("a=b") << QStringLiteral("a=b");
    QTest::addRow("leading blank untouched") << QStringLiteral(" =1") << QStringLiteral(" =1");
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("Lao") << QStringLiteral("ຄຳ") << QStringLiteral("ຄຳ");
}

void ExportServiceTest::formulaTextsGetAQuoteOnlyInTextColumns()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(ExportService::safeText(text), safe);

    // In the files: names, notes, table numbers and user names are guarded; amounts, codes and
    // times keep their exact text even when they start with "-".
    ReportDatabase fixture;
    // Set by SQL and not through the services, since those replace line breaks in names and the
    // carriage return row would never reach the export.
    fixture.db().execute(QStringLiteral("UPDATE tables SET number = ? WHERE id = 101"), {text});
    fixture.db().execute(QStringLiteral("UPDATE users SET name = ? WHERE id = 101"), {text});
    fixture.db().execute(
        QStringLiteral("UPDATE order_items SET name_snapshot = ?, name_lao_snapshot = ?, note = ? "
                       "WHERE order_id = 4"),
        {text, text, text});
    // A negative amount starts with the same "-" that gets a text guarded. Its columns must still
    // read -500.0, without the apostrophe, to remain numbers.
    fixture.db().execute(QStringLiteral("UPDATE orders SET discount = -500, total = -500 WHERE id = 4"));
    const QList<QStringList> orders = ExportService::orderRows(fixture.db(), day(kReportDay));
    // Index 0 is the header, so this is the second order of the day. The ID check that follows
    // fails if the fixture's order of rows changes.
    const QStringList order4 = orders.at(2);
    QCOMPARE(order4.at(0), QStringLiteral("4"));
    QCOMPARE(order4.at(2), safe); // Table
    QCOMPARE(order4.at(5), QStringLiteral("-500.0"));
    QCOMPARE(order4.at(6), QStringLiteral("-500.0"));
    QCOMPARE(order4.at(10), safe); // Created By
    QCOMPARE(order4.at(11), safe); // Paid By
    const QStringList line = ExportService::orderItemRows(fixture.db(), day(kReportDay)).at(2);
    // Ties the row to its order number before the columns Name, Name (Lao) and Note are read at 2,
    // 3 and 9.
    QCOMPARE(line.at(0), QStringLiteral("20250305-0003"));
    QCOMPARE(line.at(2), safe);
    QCOMPARE(line.at(3), safe);
    QCOMPARE(line.at(9), safe);
}

// All rows are worked out from 5 March 2024, the day set in the test. An invalid date stands for
// no custom bound.
void ExportServiceTest::fileNamesNameTheFirstAndLastDay_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QDate>("customStart");
    QTest::addColumn<QDate>("customEnd");
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("items");
    const QDate none;
    QTest::addRow("today") << int(RangeOption::Today) << none << none
                           << QStringLiteral("orders_20240305_to_20240305.csv")
                           << QStringLiteral("order_items_20240305_to_20240305.csv");
    QTest::addRow("yesterday") << int(RangeOption::Yesterday) << none << none
                               << QStringLiteral("orders_20240304_to_20240304.csv")
                               << QStringLiteral("order_items_20240304_to_20240304.csv");
    // Today counts as one of the seven: 28 and 29 February, then 1 to 5 March.
    QTest::addRow("7 days across February's leap day")
        << int(RangeOption::Last7) << none << none << QStringLiteral("orders_20240228_to_20240305.csv")
        << QStringLiteral("order_items_20240228_to_20240305.csv");
    // 25 days from 5 to 29 February and 5 in March make 30.
    QTest::addRow("30 days across the leap day")
        << int(RangeOption::Last30) << none << none << QStringLiteral("orders_20240205_to_20240305.csv")
        << QStringLiteral("order_items_20240205_to_20240305.csv");
    // Both chosen days belong to the period, so the name ends with 2 January and not with the day
    // before or after.
    QTest::addRow("custom across the new year")
        << int(RangeOption::Custom) << QDate(2023, 12, 30) << QDate(2024, 1, 2)
        << QStringLiteral("orders_20231230_to_20240102.csv")
        << QStringLiteral("order_items_20231230_to_20240102.csv");
}

void ExportServiceTest::fileNamesNameTheFirstAndLastDay()
{
    QFETCH(int, option);
    QFETCH(QDate, customStart);
    QFETCH(QDate, customEnd);
    QFETCH(QString, orders);
    QFETCH(QString, items);
    const QDateTime now(QDate(2024, 3, 5), QTime(17, 45), Qt::LocalTime);
    // An invalid QDate becomes nullopt, so the preset ranges are resolved without custom days.
    const ReportPeriod period = SalesReport::resolve(
        RangeOption(option), now, customStart.isValid() ? std::optional(customStart) : std::nullopt,
        customEnd.isValid() ? std::optional(customEnd) : std::nullopt);
    QCOMPARE(ExportService::suggestedFileName(Layout::Orders, period), orders);
    QCOMPARE(ExportService::suggestedFileName(Layout::OrderItems, period), items);
}

void ExportServiceTest::writeFailingMidwayKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("rows");
    QTest::addRow("large export") << 5000;
    // Small enough to sit in a write buffer until the very end, where a full disk is easiest to
    // miss and an empty file is left reported as saved.
    QTest::addRow("small export") << 3;
}

void ExportServiceTest::writeFailingMidwayKeepsTheEarlierFile()
{
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orders.csv"));
    // Ten bytes, the mark and seven letters, which makes this file easy to tell from the new one.
    const QByteArray earlier = ExportService::encode({{QStringLiteral("earlier")}});
    writeBytes(path, earlier);
    QList<QStringList> lines;
    // The note holds a comma and is therefore quoted. A row with a one-digit number takes 44
    // bytes, of which the Lao name is 21.
    for (int i = 0; i < rows; ++i)
        lines.append({QString::number(i), QStringLiteral("ກາເຟລາວ"), QStringLiteral("less sugar, no ice")});
    const QByteArray bytes = ExportService::encode(lines);
    // The small export is 139 bytes against room for 16; the large one is about 244,000 against
    // 16,384. Both must outgrow their limit, in one case at the first bytes and in the other well
    // into the file.
    const rlim_t room = rows > 100 ? 16 * 1024 : 16;
    // Guards the test itself: if the rows were ever shortened to fit, the write would succeed and
    // no failure would be tested.
    QVERIFY(rlim_t(bytes.size()) > room);

    // Stays empty when nothing is thrown, which the check on its beginning then reports. An error
    // of another type is not caught and fails the test.
    QString message;
    {
        // Limited to this block, so that the limit is gone before the second write of the same
        // bytes, which has to succeed.
        FileSizeLimit limit(room);
        try {
            ExportService::writeFile(path, bytes);
        } catch (const StateError& e) {
            message = e.message();
        }
    }
    QVERIFY2(message.startsWith(QStringLiteral("ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: ")), qPrintable(message));
    QCOMPARE(readAll(path), earlier);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("orders.csv")}); // no half-written leftovers

    ExportService::writeFile(path, bytes); // and with room it replaces the file whole
    QCOMPARE(readAll(path), bytes);
}

void ExportServiceTest::readOnlyFolderFailsAndKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("orders.csv"));
    const QByteArray earlier = ExportService::encode({{QStringLiteral("earlier")}});
    writeBytes(path, earlier);
    // Only the folder loses its write permission; the file in it stays writable. A version of
    // writeFile that wrote straight into the existing file would succeed here and fail the checks
    // below.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QString message;
    {
        // Permission bits do not stop an administrator, so under such an account the write would
        // go through unless that power is given up for this block.
        WithoutFileOverride asCashier;
        if (!asCashier.active()) {
            // Restored before the skip, because QSKIP leaves the function and the temporary folder
            // could not delete what is inside a locked one.
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("cannot give up the administrator's file override");
        }
        try {
            ExportService::writeFile(path, ExportService::encode({{QStringLiteral("new")}}));
        } catch (const StateError& e) {
            message = e.message();
        }
    }
    // Comes before the checks for the same reason: a failing check returns at once.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(message.startsWith(QStringLiteral("ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: ")), qPrintable(message));
    QCOMPARE(readAll(path), earlier);
}

void ExportServiceTest::exportToFileWritesOnAWorkerAndReportsFailures()
{
    ReportDatabase fixture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines")); // taken as given: no extension added
    const ReportPeriod period = day(kReportDay);

    // The export gets a connector and not the open database. What it writes must equal csv() run
    // here on the fixture's own connection.
    const QString saved = QCoro::waitFor(
        ExportService::exportToFile(Layout::OrderItems, connectorFor(fixture.db()), period, path));
    QCOMPARE(saved, path);
    QCOMPARE(readAll(path), ExportService::csv(fixture.db(), Layout::OrderItems, period));

    // The folder "gone" is never created, so the file cannot be opened for writing. The export has
    // to report that and not create the path.
    const QString missingFolder = dir.filePath(QStringLiteral("gone/orders.csv"));
    const QString message = QCoro::waitFor(failureOf(
        ExportService::exportToFile(Layout::Orders, connectorFor(fixture.db()), period, missingFolder)));
    QVERIFY2(message.startsWith(QStringLiteral("ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: ")), qPrintable(message));
    QVERIFY(!QFileInfo::exists(missingFolder));
}

void ExportServiceTest::voidListNamesWhatWhoAndWhy()
{
    ReportDatabase fixture;
    // Two lines, of which only the first is voided: the list must show that one and leave out the
    // other.
    const QList<CartItem> cart{
        cartLine(menuItem(QStringLiteral("laap"), QStringLiteral("Laap"), 25000, QStringLiteral("kitchen")),
                 2),
        cartLine(menuItem(QStringLiteral("beer"), QStringLiteral("Beer"), 10000, QStringLiteral("counter")),
                 1)};
    QString number;
    {
        // Puts the void on the report day and fixes the time expected in the first cell. The clock
        // lasts for this block only.
        FixedClock clock(QDateTime(kReportDay, QTime(20, 15), Qt::LocalTime));
        OrderService orders(fixture.db());
        const Order order = orders.createOrder(cart, std::nullopt, std::nullopt, 101, 0);
        number = order.orderNumber;
        // A reason a spreadsheet would take for a formula keeps its text.
        orders.voidOrderItem(order.items.at(0).id->toLongLong(), QStringLiteral("=ສັ່ງຜິດ"), 101);
    }
    // Read from the database, so the test does not repeat the fixture's user name.
    const QString owner =
        fixture.db().scalar(QStringLiteral("SELECT name FROM users WHERE id = 101")).toString();
    const QList<QStringList> rows = ExportService::rows(fixture.db(), Layout::Voids, day(kReportDay));
    // The header and one void. A day without voids gives 1, as checked at the end.
    QCOMPARE(rows.size(), 2);
    // The amount is for the whole line, 2 times 25000. The table cell is empty, and the reason
    // gets the apostrophe because it starts with "=".
    QCOMPARE(rows.at(1), (QStringList{QStringLiteral("%1 20:15:00").arg(kReportDay.toString(Qt::ISODate)),
                                      number, QString(), QStringLiteral("Laap (ລາວ)"), QStringLiteral("2"),
                                      QStringLiteral("50000.0"), QStringLiteral("'=ສັ່ງຜິດ"), owner}));
    QCOMPARE(ExportService::suggestedFileName(Layout::Voids, day(kReportDay)),
             QStringLiteral("voids_%1_to_%1.csv").arg(kReportDay.toString(QStringLiteral("yyyyMMdd"))));
    // Another day's list is empty.
    QCOMPARE(ExportService::rows(fixture.db(), Layout::Voids, day(kReportDay.addDays(1))).size(), 1);
}

QTEST_GUILESS_MAIN(ExportServiceTest)
#include "export_service_test.moc"
