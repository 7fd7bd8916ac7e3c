// The X and Z reports on their way out: drawn like a receipt, spooled to the receipt printer
// (or refused in Lao without one), and written as CSV cells a spreadsheet reads safely.
#include "db/database.h"
#include "models/codes.h"
#include "platform/cups_spooler.h"
#include "print_test_helpers.h"
#include "printing/raster_encoder.h"
#include "printing/shift_report_renderer.h"
#include "sales_fixture.h"
#include "services/export_service.h"
#include "services/order_service.h"
#include "services/print_service.h"
#include "services/printer_settings.h"
#include "services/shift_export.h"
#include "services/shift_service.h"
#include "test_env.h"
#include "utils/fonts.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// One instant drives the frozen clock, the expected drawing and the CSV file name, so "Closed At",
// the spooled bytes and the name can be compared exactly.
const QDateTime kClose = localTime(2025, 3, 7, 22, 0);
constexpr qint64 kOwner = 1;

// An evening: 100,000 to start, a cash sale with change, a QR sale, a split bill, cash in and out,
// and a count 3,000 short.
ShiftSummary evening(Database& db, bool close)
{
    // The figures asserted further down all derive from these calls, so changing an amount here
    // means recomputing the expected rows and the history line.
    ShiftService shifts(db);
    OrderService orders(db);
    const qint64 shift = shifts.openShift(100000, kOwner).id;
    // Creates an order with a single line of quantity 1 and returns its id in a list, because
    // payOrders and payShare both take a list of orders.
    const auto sale = [&orders](double price) {
        const QList<CartItem> cart{cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Laap"), price), 1)};
        return QList<qint64>{orders.createOrder(cart, std::nullopt, std::nullopt, kOwner, 0).id.toLongLong()};
    };
    // 50,000 handed over for 45,000 gives 5,000 change. The cash share below gives another 10,000,
    // which makes the 15,000 in total.
    orders.payOrders(sale(45000), payment_method::kCash, kOwner, 50000.0);
    orders.payOrders(sale(20000), payment_method::kQr, kOwner);
    // One order settled in three shares of 30,000. Cash therefore nets 45,000 + 30,000 = 75,000,
    // QR 20,000 + 30,000 = 50,000 and bank transfer 30,000.
    const QList<qint64> bill = sale(90000);
    orders.payShare(bill, 30000, payment_method::kCash, kOwner, 40000.0);
    orders.payShare(bill, 30000, payment_method::kQr, kOwner);
    orders.payShare(bill, 30000, payment_method::kBankTransfer, kOwner);
    shifts.payIn(20000, QStringLiteral("ເງິນຍ່ອຍ"), kOwner);
    // The leading "=" is deliberate: the CSV test uses this reason to check that a formula is
    // neutralised. That test also expects this payout in the last row of the report.
    shifts.payOut(15000, QStringLiteral("=ຊື້ນ້ຳກ້ອນ"), kOwner);
    // An X report describes a shift that is still open, so this path returns the running summary
    // without a count.
    if (!close)
        return shifts.summary(shift);
    // 100,000 + 90,000 received − 15,000 change + 20,000 − 15,000 = 180,000 expected.
    return shifts.closeShift({shift, 177000, kOwner});
}

// Drives the print coroutine to its end. An exception that escapes becomes a failed result marked
// "THREW ", which keeps it apart from failures the service reports itself.
PrintResult run(QCoro::Task<PrintResult> task)
{
    PrintResult result;
    const Settled settled = settle(std::move(task), &result);
    if (settled.failed())
        return {false, QStringLiteral("THREW ") + settled.message, std::nullopt};
    return result;
}

// Finds the first row with this section and item. "<missing>" means no such row exists, while a
// row too short for the column yields an empty string, because QStringList::value never reads out
// of range.
QString cell(const QList<QStringList>& rows, const QString& section, const QString& item, int column)
{
    for (const QStringList& row : rows)
        if (row.value(0) == section && row.value(1) == item)
            return row.value(column);
    return QStringLiteral("<missing>");
}
} // namespace

class ShiftReportTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can build them afresh for every test and data row, and
    // cleanup() can destroy them in a chosen order.
    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<FakeSpoolerPrograms> m_fakes;
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Vientiane");
        QStandardPaths::setTestModeEnabled(true);
        // These names select the store that a default QSettings uses, so the clear() calls around
        // each test empty this test's own settings.
        QCoreApplication::setOrganizationName(QStringLiteral("ZolvoShiftReportTest"));
        QCoreApplication::setApplicationName(QStringLiteral("shift_report_test"));
        QVERIFY(registerEmbeddedFonts());
    }
    void init()
    {
        // A receipt printer name left over from an earlier row would let the row without a printer
        // print, so each run starts with empty settings.
        QSettings().clear();
        m_data = std::make_unique<TempDataFolder>();
        m_fakes = std::make_unique<FakeSpoolerPrograms>();
        m_clock = std::make_unique<FixedClock>(kClose);
    }
    void cleanup()
    {
        // Torn down in the reverse of the order in init(), with the settings cleared last.
        m_clock.reset();
        m_fakes.reset();
        m_data.reset();
        QSettings().clear();
    }

    void reportPrintsOnTheReceiptPrinter_data();
    void reportPrintsOnTheReceiptPrinter();
    void csvCellsAreTheFigures();
};

void ShiftReportTest::reportPrintsOnTheReceiptPrinter_data()
{
    // "closing" decides both whether the shift is really closed and which report is printed;
    // "printer" decides whether a receipt printer is configured first.
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("printer");
    QTest::addRow("X report") << false << true;
    QTest::addRow("Z report") << true << true;
    QTest::addRow("Z report without a printer") << true << false;
}

void ShiftReportTest::reportPrintsOnTheReceiptPrinter()
{
    QFETCH(bool, closing);
    QFETCH(bool, printer);
    Database& db = m_data->seededDatabase();
    const ShiftSummary summary = evening(db, closing);
    if (printer) {
        // Saved before the report is printed; the row that skips this step is the one that gets
        // refused.
        PrinterSettings settings = PrinterSettings::load();
        settings.receiptPrinterName = QStringLiteral("Counter");
        settings.save();
    }
    const PrintService service(std::make_shared<platform::CupsSpooler>(), PrinterPreferences::userStore());
    const PrintResult result = run(service.printShiftReport(summary, std::nullopt, closing));

    if (!printer) {
        // Said in Lao, and nothing reaches a spooler; the close itself is stored regardless.
        QCOMPARE(result.success, false);
        // The "Exception: " prefix, rather than run()'s "THREW ", shows that the service turned
        // the failure into a result instead of letting it escape.
        QCOMPARE(result.message, QStringLiteral("Exception: ") + PrintService::kNoPrinterMessage);
        QCOMPARE(m_fakes->runs(), QStringList());
        QVERIFY(!ShiftService(db).currentShift());
        return;
    }
    QVERIFY2(result.success, qPrintable(result.message));
    QCOMPARE(result.message,
             closing ? QStringLiteral("ພິມລາຍງານ Z ສຳເລັດ") : QStringLiteral("ພິມລາຍງານ X ສຳເລັດ"));
    // Exactly the drawing of the report, as ESC/POS raster for the receipt printer.
    ShiftReportInput input{summary, closing, PrintService::kDefaultShopName, 80, kClose};
    // The comparison below is byte for byte, so shop name, paper width and time must equal what
    // the service used for its own drawing.
    const PackedBitmap bitmap = shiftReportBitmap(input);
    QCOMPARE(bitmap.width, 576);
    QVERIFY(bitmap.blackPixels > 0);
    // The run is checked for emptiness before its data is looked up, so a missing print job fails
    // here rather than as a mismatch of bytes.
    const QString spooled = m_fakes->onlyRun();
    QVERIFY(!spooled.isEmpty());
    QCOMPARE(m_fakes->data(spooled), bitmapToEscposRaster(bitmap));

    // The Z report adds the count, its difference and a line to sign: it is the longer one.
    input.closing = !closing;
    // The same summary drawn as the other kind, so only the closing flag can change the height.
    const PackedBitmap other = shiftReportBitmap(input);
    QCOMPARE(closing ? bitmap.height > other.height : bitmap.height < other.height, true);
    // Writes the drawing as a PNG only when the variable names a folder. The folder must already
    // exist, since QFile does not create it.
    if (const QByteArray dir = qgetenv("ZOLVO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QFile png(QString::fromLocal8Bit(dir) +
                  (closing ? QStringLiteral("/z-report.png") : QStringLiteral("/x-report.png")));
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(encodePackedPng(bitmap));
    }
}

void ShiftReportTest::csvCellsAreTheFigures()
{
    Database& db = m_data->seededDatabase();
    const ShiftSummary z = evening(db, true);
    QCOMPARE(z.expectedCash, 180000.0);
    const QList<QStringList> rows = ShiftExport::reportRows(z, true);
    QCOMPARE(rows.constFirst(),
             (QStringList{QStringLiteral("Section"), QStringLiteral("Item"), QStringLiteral("Count"),
                          QStringLiteral("Amount"), QStringLiteral("Detail")}));
    // The number is the column in the header above: 2 is Count, 3 Amount, 4 Detail. The Total
    // count is 3, one per order, although the split bill brings the payments to five.
    const QList<std::tuple<QString, QString, int, QString>> expected{
        {QStringLiteral("Shift"), QStringLiteral("Report"), 4, QStringLiteral("Z")},
        {QStringLiteral("Shift"), QStringLiteral("Closed At"), 4, QStringLiteral("2025-03-07 22:00:00")},
        {QStringLiteral("Payments"), QStringLiteral("cash"), 2, QStringLiteral("2")},
        {QStringLiteral("Payments"), QStringLiteral("cash"), 3, QStringLiteral("75000.0")},
        {QStringLiteral("Payments"), QStringLiteral("qr"), 3, QStringLiteral("50000.0")},
        {QStringLiteral("Payments"), QStringLiteral("bank_transfer"), 3, QStringLiteral("30000.0")},
        {QStringLiteral("Payments"), QStringLiteral("Total"), 3, QStringLiteral("155000.0")},
        {QStringLiteral("Payments"), QStringLiteral("Total"), 2, QStringLiteral("3")},
        {QStringLiteral("Cash"), QStringLiteral("Starting Cash"), 3, QStringLiteral("100000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Cash Received"), 3, QStringLiteral("90000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Change Given"), 3, QStringLiteral("15000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Paid In"), 3, QStringLiteral("20000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Paid Out"), 3, QStringLiteral("15000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Expected Cash"), 3, QStringLiteral("180000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Counted Cash"), 3, QStringLiteral("177000.0")},
        {QStringLiteral("Cash"), QStringLiteral("Difference"), 3, QStringLiteral("-3000.0")},
    };
    for (const auto& [section, item, column, text] : expected)
        QCOMPARE(cell(rows, section, item, column), text);
    // A reason typed as a formula stays text in a spreadsheet.
    QCOMPARE(rows.constLast().value(0), QStringLiteral("Paid Out"));
    // The apostrophe in front of "=" makes it text. Only the start of the cell is compared, so
    // anything after the reason is left open.
    QVERIFY(rows.constLast().value(4).startsWith(QStringLiteral("'=ຊື້ນ້ຳກ້ອນ")));

    // The file is the rows as the other exports write them.
    const QString path = m_data->appData() + QStringLiteral("/z.csv");
    QString written;
    QVERIFY(!settle(ShiftExport::write(rows, path), &written).failed());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), ExportService::encode(rows));

    // The history lists the shift with its figures.
    const QList<QStringList> history = ShiftExport::historyRows({z});
    // A header row plus one row for the single shift.
    QCOMPARE(history.size(), 2);
    // Skips the first five cells and compares the money columns. Cash is net of change here:
    // 90,000 − 15,000 = 75,000.
    QCOMPARE(
        history.at(1).mid(5),
        (QStringList{QStringLiteral("100000.0"), QStringLiteral("75000.0"), QStringLiteral("50000.0"),
                     QStringLiteral("30000.0"), QStringLiteral("20000.0"), QStringLiteral("15000.0"),
                     QStringLiteral("180000.0"), QStringLiteral("177000.0"), QStringLiteral("-3000.0")}));
    // The shift id is 1 because each test opens its first shift in a new database; the time is the
    // close down to the minute.
    QCOMPARE(ShiftExport::reportFileName(z, true, kClose), QStringLiteral("shift_1_Z_20250307-2200.csv"));
}

QTEST_MAIN(ShiftReportTest)
#include "shift_report_test.moc"
