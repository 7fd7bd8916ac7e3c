// The cashier's sales report: periods, the detail, reprints and the CSV exports, through the
// view-model and through the real screen.
#include "../core/print_test_helpers.h"
#include "app_context.h"
#include "app_fixture.h"
#include "app_harness.h"
#include "model_checks.h"
#include "platform/spooler.h"
#include "report_fixture.h"
#include "services/export_service.h"
#include "services/order_service.h"
#include "services/print_service.h"
#include "services/printer_settings.h"
#include "services/shop_settings_service.h"
#include "utils/await_task.h"
#include "viewmodels/cashier_report_view_model.h"
#include "viewmodels/message_center.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>
#include <unistd.h>

// Checks the cashier's sales report at two levels. The view-model tests seed a database, build an
// AppContext on it, hand that to a CashierReportViewModel and read back its properties, messages
// and written files. The screen tests start a RunningApp on the same seed, sign in and work the
// real controls. ReportSetup supplies the data, a fixed clock and a spooler that copies print jobs
// to a file, and must outlive the context or app built from its options. The seed is edited before
// the context exists, except where a later load is meant to fail.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The clock stands at 18:00, yet the order paid at 23:59:59 on this day is expected under "today",
// so that period covers the whole calendar day and not just the hours up to now.
const QDateTime kEvening(kReportDay, QTime(18, 0), Qt::LocalTime);
const QString kSaveFailed = QStringLiteral("ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: ");

// A spooler road that hands every RAW job to `cp`, so the test can read what was printed.
class CopyingSpooler : public platform::Spooler
{
public:
    explicit CopyingSpooler(QString target) : m_target(std::move(target)) {}
    QCoro::Task<QStringList> installedPrinters() const override
    {
        // The one printer this spooler lists. The reprint test saves the same name as its receipt
        // printer, so the two have to change together.
        co_return QStringList{QStringLiteral("Counter")};
    }
    QByteArray helperFileContent() const override { return {}; }
    QString helperFileSuffix() const override { return {}; }
    platform::SpoolCommand jobCommand(const QString&, const QString& dataFile, const QString&) const override
    {
        // cp takes the data file as its source and m_target as its destination. Each job replaces
        // the one before it, so a test has to read a print before it starts the next.
        return {QStringLiteral("/bin/cp"), {dataFile, m_target}};
    }
    QCoro::Task<QString> probeSystemInfo() const override { co_return QStringLiteral("test"); }
    QString errorLogHead(const QString&, const QString&, const QString&) const override { return {}; }

private:
    QString m_target;
};

// The report's day of trade in a seeded data folder, with the clock on its evening.
struct ReportSetup
{
    ScreenFixture fixture;
    FixedClock clock{kEvening};
    // Holds the copied print job and deletes it when the setup goes. The job file does not exist
    // until something has been printed.
    QTemporaryDir printed;
    // The body runs after the members are built, so the clock already stands at kEvening while the
    // orders are written.
    ReportSetup() { fillReportFixture(fixture.db); }
    QString jobFile() const { return printed.filePath(QStringLiteral("job.bin")); }
    AppContext::Options options() const
    {
        // The context gets the path of the seeded database, not the fixture's own handle, so edits
        // made through fixture.db beforehand are part of what its first load reads.
        AppContext::Options options(fixture.folder.databasePath());
        options.spooler = std::make_shared<CopyingSpooler>(jobFile());
        return options;
    }
};

// Keeps the order of the rows, so a comparison also fails when the right orders come in the wrong
// sequence.
QStringList numbers(const CashierReportViewModel& vm)
{
    QStringList out;
    for (const ReportRow& row : vm.orders()->rows())
        out << row.orderNumber;
    return out;
}

// Returns a marker text when the file cannot be opened, so a missing file is not mistaken for an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Takes a freshly started app to the report screen, where the screen tests begin. The waits keep
// the event loop running until the next screen exists, since a lookup straight after the click
// could come too early.
void signInToReport(RunningApp& app)
{
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("noy"), kCashierPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierMainScreen")) != nullptr; }));
    // The report tab, by its caption in the rail or the bottom bar.
    QList<QQuickItem*> todo{app.window()->contentItem()};
    QQuickItem* tab = nullptr;
    // Searches breadth first: an item is taken from the front and its children join the back,
    // until the first visible button with the report caption turns up. Going by caption makes the
    // search work for both the rail and the bottom bar.
    while (!todo.isEmpty() && !tab) {
        QQuickItem* item = todo.takeFirst();
        if (item->isVisible() && item->inherits("QQuickAbstractButton") &&
            item->property("caption").toString() == QStringLiteral("ລາຍງານ"))
            tab = item;
        todo << item->childItems();
    }
    QVERIFY2(tab, "no report tab");
    app.click(tab);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierReportScreen")) != nullptr; }));
}

// Every visible item of a list, depth first.
QList<QQuickItem*> allNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    // An item under a hidden parent is not visible either, so a hidden root ends the search of its
    // whole branch.
    if (!root || !root->isVisible())
        return out;
    if (root->objectName() == name)
        out << root;
    for (QQuickItem* child : root->childItems())
        out << allNamed(child, name);
    return out;
}

// Gives the first visible match or null. The tests rely on the null as well, to wait until a
// dialog has gone.
QQuickItem* popupItem(RunningApp& app, const QString& name)
{
    // Dialogs and menus live in the window's overlay.
    for (QQuickItem* item : allNamed(app.window()->contentItem(), name))
        return item;
    return nullptr;
}

// Waits for a dialog or menu holding `name` to have opened, its fade-in included.
bool opened(RunningApp& app, const QString& name)
{
    if (!QTest::qWaitFor([&] { return popupItem(app, name) != nullptr; }))
        return false;
    // The item counts as visible while its popup is still fading in, so the wait above can end in
    // the middle of the transition. The fixed pause lets it finish before a test clicks or takes a
    // picture.
    QTest::qWait(400);
    return true;
}
} // namespace

class CashierReportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once, before the first test of the class.
    void initTestCase() { prepareScreens(); }

    // View-model
    void periodsListTheOrdersPaidInThem_data();
    void periodsListTheOrdersPaidInThem();
    void cancelledPickerBeforeAnyRangeShowsToday();
    void customRangeOfOneDay();
    void failedLoadKeepsTheLastRows();
    void detailShowsStoredTotals();
    void reprintWithoutShopSettingsUsesTheDefaults();
    void reprintFailureIsRedAndClearsTheMark();
    void exportSavesTheGoldenFileAndSaysWhere_data();
    void exportSavesTheGoldenFileAndSaysWhere();
    void existingFileIsReplacedOnlyAfterConfirmation();
    void failedExportIsRedAndKeepsTheEarlierFile();

    // Screen
    void screenShowsRowsSummaryAndDetail();
    void screenPickerAndExportMenu();
    void everyControlHasAnAccessibleName();
};

// The period goes by the time of payment, not by the date in the order number: 20250304-0007
// belongs to today although its number carries the day before. The last row is the sum of the
// first two: 1,276,025 + 30,000 = 1,306,025 kip, and 5 + 1 = 6 orders.
void CashierReportTest::periodsListTheOrdersPaidInThem_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("totalText");
    QTest::addRow("today") << "today"
                           << QStringList{"20250305-0004", "20250305-0003", "20250305-0002", "20250305-0001",
                                          "20250304-0007"}
                           << QStringLiteral("1,276,025 ກີບ");
    QTest::addRow("yesterday") << "yesterday" << QStringList{"20250304-0006"} << QStringLiteral("30,000 ກີບ");
    QTest::addRow("30 days") << "last30" << QStringList{"20250305-0004", "20250305-0003", "20250305-0002",
                                                        "20250305-0001", "20250304-0007", "20250304-0006"}
                             << QStringLiteral("1,306,025 ກີບ");
}

void CashierReportTest::periodsListTheOrdersPaidInThem()
{
    QFETCH(QString, period);
    QFETCH(QStringList, orders);
    QFETCH(QString, totalText);
    ReportSetup setup;
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    // Handing over the context already loads today's orders; no separate load() is needed, and
    // loading is over when the call returns.
    vm.setContext(&context);
    QCOMPARE(vm.period(), QStringLiteral("today")); // every visit starts at today
    QVERIFY(!vm.loading());

    // The rows are compared straight after this call with no wait between, so the load has to be
    // finished when selectPeriod returns.
    vm.selectPeriod(period);
    QCOMPARE(vm.period(), period);
    QCOMPARE(numbers(vm), orders);
    QCOMPARE(vm.count(), orders.size());
    QCOMPARE(vm.totalText(), totalText);
}

void CashierReportTest::cancelledPickerBeforeAnyRangeShowsToday()
{
    ReportSetup setup;
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);
    // Starting from yesterday's single order makes the 5 rows below proof of a new load; from
    // today they could simply be left over.
    vm.selectPeriod(QStringLiteral("yesterday"));
    QCOMPARE(vm.count(), 1);

    vm.selectPeriod(QStringLiteral("custom")); // what the screen does when the picker is cancelled
    QCOMPARE(vm.period(), QStringLiteral("custom"));
    QVERIFY(!vm.hasCustomRange());
    QCOMPARE(vm.count(), 5);
    QCOMPARE(vm.earliestPickableText(), QStringLiteral("2023-01-01"));
    // The last day that can be picked is the day of the fixed clock.
    QCOMPARE(vm.latestPickableText(), QStringLiteral("2025-03-05"));
}

void CashierReportTest::customRangeOfOneDay()
{
    ReportSetup setup;
    // Row 8 is order 20250304-0006, seeded with 30,000 kip. At 29999.9 a rounded total would still
    // read 30,000, so only cutting the fraction gives the 29,999 expected below.
    setup.fixture.db.execute(QStringLiteral("UPDATE orders SET total = 29999.9 WHERE id = 8"));
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);
    // The same day as start and end has to cover that whole day. The range is set first and takes
    // effect when "custom" is selected; 20250304-0007 stays out because it was paid on the 5th.
    vm.setCustomRange(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-04"));
    vm.selectPeriod(QStringLiteral("custom"));
    QCOMPARE(numbers(vm), QStringList{QStringLiteral("20250304-0006")});
    QCOMPARE(vm.customStartText(), QStringLiteral("2025-03-04"));
    QCOMPARE(vm.customEndText(), QStringLiteral("2025-03-04"));
    QCOMPARE(vm.totalText(), QStringLiteral("29,999 ກີບ")); // whole kip, the fraction cut off

    // A cancelled picker later keeps the range it had.
    vm.selectPeriod(QStringLiteral("custom"));
    QCOMPARE(numbers(vm), QStringList{QStringLiteral("20250304-0006")});
}

void CashierReportTest::failedLoadKeepsTheLastRows()
{
    ReportSetup setup;
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);
    QCOMPARE(vm.count(), 5);
    // Renamed only after the first load has filled the rows, so the next query fails while there
    // is something on display that must survive it.
    context.database().executeScript(QStringLiteral("ALTER TABLE orders RENAME TO orders_gone"));

    vm.load();
    QVERIFY(!vm.loading());
    QCOMPARE(vm.count(), 5);
    QCOMPARE(vm.totalText(), QStringLiteral("1,276,025 ກີບ"));
    // The failure shows in the message bar alone: rows and total stay, and the bar gives a reason
    // that mentions the orders table.
    QCOMPARE(context.messages().kind(), QStringLiteral("error"));
    QVERIFY2(context.messages().text().contains(QStringLiteral("orders")),
             qPrintable(context.messages().text()));
}

void CashierReportTest::detailShowsStoredTotals()
{
    ReportSetup setup;
    // Makes the stored total differ from the seeded 42,000, so the three figures can be told
    // apart: 42,000 - 2,000 = 40,000.
    setup.fixture.db.execute(QStringLiteral("UPDATE orders SET discount = 2000, total = 40000 WHERE id = 1"));
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);

    QVERIFY(vm.showOrderDetail(1));
    QCOMPARE(vm.detailTitle(), QStringLiteral("#20250305-0001"));
    QCOMPARE(vm.detailSubtotalText(), QStringLiteral("42,000 ກີບ"));
    QCOMPARE(vm.detailDiscountText(), QStringLiteral("2,000 ກີບ"));
    QCOMPARE(vm.detailTotalText(), QStringLiteral("40,000 ກີບ"));
    CashierReportLineModel* lines = vm.detailLines();
    QCOMPARE(lines->rowCount(), 2);
    // The cancelled line stays in the list with its full amount and is marked through
    // CancelledRole, which the screen test sees as struck-out text.
    const QModelIndex cancelled = lines->index(1);
    QCOMPARE(cancelled.data(CashierReportLineModel::TitleRole).toString(), QStringLiteral("Iced Tea"));
    QCOMPARE(cancelled.data(CashierReportLineModel::SubtitleRole).toString(),
             QStringLiteral("1 × 12,000 ກີບ"));
    QCOMPARE(cancelled.data(CashierReportLineModel::AmountTextRole).toString(), QStringLiteral("12,000 ກີບ"));
    QVERIFY(cancelled.data(CashierReportLineModel::CancelledRole).toBool());

    // Created after the first detail was shown, so it counts only signals from the failed lookup.
    QSignalSpy changed(&vm, &CashierReportViewModel::detailChanged);
    QVERIFY(!vm.showOrderDetail(999)); // gone: no dialog, nothing changed
    QCOMPARE(changed.count(), 0);
    QCOMPARE(vm.detailTitle(), QStringLiteral("#20250305-0001"));
}

void CashierReportTest::reprintWithoutShopSettingsUsesTheDefaults()
{
    ReportSetup setup;
    // With the shop's row deleted, load() leaves settings() empty, and the reprint has to fall
    // back on defaults. The check below makes sure of that state, or the test could pass on real
    // settings.
    setup.fixture.db.execute(QStringLiteral("DELETE FROM shop"));
    PrinterSettings preferences;
    preferences.receiptPrinterName = QStringLiteral("Counter");
    preferences.save();
    AppContext context(setup.options());
    context.shopSettings().load();
    QVERIFY(!context.shopSettings().settings());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);

    QSignalSpy mark(&vm, &CashierReportViewModel::reprintingIdChanged);
    // Calls the task itself and waits for it, so the mark, the message and the copied job are
    // final when the next line runs.
    awaitTask(vm.reprintAsync(1));
    QCOMPARE(mark.count(), 2); // set, then cleared
    QCOMPARE(vm.reprintingId(), -1);
    QCOMPARE(context.messages().kind(), QStringLiteral("success"));
    QCOMPARE(context.messages().text(), QStringLiteral("ພິມໃບບິນສຳເລັດ"));
    // Read now, because the two prints further down overwrite the same file.
    const QByteArray reprinted = readAll(setup.jobFile());
    QCOMPARE(rasterWidthDots(reprinted), 576); // 80 mm

    // Byte for byte the receipt of a shop called "Zolvo Lite" on 80 mm paper, with the mark.
    ShopSettings defaults;
    defaults.shopName = QStringLiteral("Zolvo Lite");
    ReceiptOptions options;
    // The reprint mark is part of the printed picture, so without this flag the bytes could not
    // match those of the view-model's reprint.
    options.reprint = true;
    const Order order = OrderService(context.database()).fetchOrderById(1);
    const PrintService& printer = context.printService();
    QVERIFY(awaitTask(printer.printReceipt(order, defaults, options)).success);
    QCOMPARE(readAll(setup.jobFile()), reprinted);
    // The counter-check: another shop name must change the bytes. It shows that the name reaches
    // the paper and that the file compared above was really written anew by the second print.
    defaults.shopName = QStringLiteral("Other");
    QVERIFY(awaitTask(printer.printReceipt(order, defaults, options)).success);
    QVERIFY(readAll(setup.jobFile()) != reprinted);
}

void CashierReportTest::reprintFailureIsRedAndClearsTheMark()
{
    ReportSetup setup; // no printer chosen
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);

    // With no printer chosen the job fails before anything is printed, and the reprint mark has to
    // be cleared on this path too, or the row would stay marked as printing.
    awaitTask(vm.reprintAsync(1));
    QCOMPARE(vm.reprintingId(), -1);
    QCOMPARE(context.messages().kind(), QStringLiteral("error"));
    QCOMPARE(context.messages().text(), PrintService::kNoPrinterMessage);

    awaitTask(vm.reprintAsync(999)); // the order is gone
    QCOMPARE(vm.reprintingId(), -1);
    QCOMPARE(context.messages().kind(), QStringLiteral("error"));
    // The text is for the cashier, so no technical prefix may be left in front of it.
    QVERIFY(!context.messages().text().contains(QStringLiteral("Exception: ")));
}

// The suggested name carries the first and last day of the period, which are the same for today.
// It doubles as the name of the golden file for that kind of export.
void CashierReportTest::exportSavesTheGoldenFileAndSaysWhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("suggested");
    QTest::addRow("orders") << "orders" << QStringLiteral("orders_20250305_to_20250305.csv");
    QTest::addRow("order lines") << "items" << QStringLiteral("order_items_20250305_to_20250305.csv");
}

void CashierReportTest::exportSavesTheGoldenFileAndSaysWhere()
{
    QFETCH(QString, kind);
    QFETCH(QString, suggested);
    ReportSetup setup;
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);
    QTemporaryDir out;

    // The signal carries the dialog's title first and the suggested file name second.
    QSignalSpy asked(&vm, &CashierReportViewModel::saveFileRequested);
    vm.requestExport(kind);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("ບັນທຶກ CSV"));
    QCOMPARE(asked.at(0).at(1).toString(), suggested);

    const QString path = out.filePath(QStringLiteral("report")); // no extension is added
    QSignalSpy exporting(&vm, &CashierReportViewModel::exportingChanged);
    // Takes only a path: which kind of export to write was remembered by requestExport above.
    // Calling it directly also goes past the overwrite question that chooseExportFile may ask.
    awaitTask(vm.saveExportAsync(path));
    // Once when the export starts and once when it ends.
    QCOMPARE(exporting.count(), 2);
    QVERIFY(!vm.exporting());
    // Compared byte for byte, so encoding, separators and line ends count as well as the values.
    QCOMPARE(readAll(path), readAll(QFINDTESTDATA(QStringLiteral("core/golden/") + suggested)));
    QCOMPARE(context.messages().kind(), QStringLiteral("success"));
    QCOMPARE(context.messages().text(), QStringLiteral("✓ ບັນທຶກໄປ: ") + path);

    // A cancelled save dialog writes and shows nothing.
    context.messages().dismiss();
    vm.requestExport(kind);
    vm.cancelExport();
    // A file chosen after the cancel has no export waiting for it and must be ignored. The path is
    // new, so no overwrite question could be what holds the write back.
    vm.chooseExportFile(QUrl::fromLocalFile(out.filePath(QStringLiteral("late.csv"))));
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("late.csv"))));
    QVERIFY(!context.messages().shown());
}

void CashierReportTest::existingFileIsReplacedOnlyAfterConfirmation()
{
    ReportSetup setup;
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("orders.csv"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    QSignalSpy question(&vm, &CashierReportViewModel::overwriteConfirmationRequested);
    vm.requestExport(QStringLiteral("orders"));
    vm.chooseExportFile(QUrl::fromLocalFile(path));
    QCOMPARE(question.count(), 1);
    // The question names the file alone, without its folder.
    QCOMPARE(question.at(0).at(0).toString(), QStringLiteral("orders.csv"));
    QCOMPARE(readAll(path), QByteArray("earlier"));
    vm.cancelExport(); // "ຍົກເລີກ"
    // Gives a write that was started by mistake the time to reach the file before it is read
    // again.
    QTest::qWait(50);
    QCOMPARE(readAll(path), QByteArray("earlier"));

    // The cancel ended the first export, so it has to be requested again before a file can be
    // chosen.
    vm.requestExport(QStringLiteral("orders"));
    vm.chooseExportFile(QUrl::fromLocalFile(path));
    QCOMPARE(question.count(), 2);
    vm.confirmOverwrite();
    // confirmOverwrite only starts the export, so the success message is the sign that the file is
    // complete.
    QVERIFY(QTest::qWaitFor([&] { return context.messages().kind() == QLatin1String("success"); }));
    QVERIFY(readAll(path).startsWith("\xEF\xBB\xBFID,Order Number"));
}

void CashierReportTest::failedExportIsRedAndKeepsTheEarlierFile()
{
    ReportSetup setup;
    AppContext context(setup.options());
    CashierReportViewModel vm;
    checkModels(&vm);
    vm.setContext(&context);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("orders.csv"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Reading and entering stay allowed, but no file can be created in the folder. The old file
    // itself is still writable, so the error expected below fits an export that writes a new file
    // and then swaps it in.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // A folder that does not exist: the worker's failure comes back as a red bar with the reason.
    vm.requestExport(QStringLiteral("orders"));
    // The export does not create missing folders; it fails and says so.
    awaitTask(vm.saveExportAsync(out.filePath(QStringLiteral("gone/orders.csv"))));
    QCOMPARE(context.messages().kind(), QStringLiteral("error"));
    QVERIFY2(context.messages().text().startsWith(kSaveFailed), qPrintable(context.messages().text()));
    QVERIFY(!vm.exporting());

    // A read-only folder (the write runs on a worker thread, which a capability drop on this
    // thread would not reach, so this one is only checked where the account itself is limited).
    if (geteuid() != 0) {
        context.messages().dismiss();
        vm.requestExport(QStringLiteral("orders"));
        awaitTask(vm.saveExportAsync(path));
        QCOMPARE(context.messages().kind(), QStringLiteral("error"));
        QVERIFY(context.messages().text().startsWith(kSaveFailed));
    }
    // Write permission has to come back, or the temporary folder could not delete what is inside.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readAll(path), QByteArray("earlier"));
}

void CashierReportTest::screenShowsRowsSummaryAndDetail()
{
    ReportSetup setup;
    RunningApp app(QSize(1280, 800), setup.options());
    QVERIFY(app.loaded());
    signInToReport(app);

    QCOMPARE(app.text(QStringLiteral("summaryCount")), QStringLiteral("5 ລາຍການ"));
    QCOMPARE(app.text(QStringLiteral("summaryTotal")), QStringLiteral("ລວມ: 1,276,025 ກີບ"));
    // The summary can be right before the list has created its rows, so the row itself is waited
    // for.
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("order_20250305-0002")) != nullptr; }));
    // No table, no payer, no method: the payment time alone.
    QQuickItem* bare = app.find(QStringLiteral("order_20250305-0002"));
    QCOMPARE(bare->property("subtitle").toString(), QStringLiteral("2025-03-05 10:30:00"));
    // Method, payer and payment time, joined by a dot; a part the order lacks is left out together
    // with its dot, as in the bare row above.
    QCOMPARE(app.find(QStringLiteral("order_20250305-0004"))->property("subtitle").toString(),
             QStringLiteral("crypto  ·  ໂດຍ Noy  ·  2025-03-05 23:59:59"));
    app.shoot(QStringLiteral("report-1280"));
    app.resize(QSize(800, 600));
    app.shoot(QStringLiteral("report-800"));
    app.resize(QSize(1280, 800));

    app.click(QStringLiteral("order_20250305-0001"));
    QVERIFY(opened(app, QStringLiteral("detailCloseButton")));
    QVERIFY(QTest::qWaitFor(
        [&] { return allNamed(app.window()->contentItem(), QStringLiteral("lineTitle")).size() == 2; }));
    const QList<QQuickItem*> titles = allNamed(app.window()->contentItem(), QStringLiteral("lineTitle"));
    // Only the cancelled second line is struck out.
    QVERIFY(!titles.at(0)->property("font").value<QFont>().strikeOut());
    QVERIFY(titles.at(1)->property("font").value<QFont>().strikeOut());
    QCOMPARE(titles.at(1)->property("text").toString(), QStringLiteral("Iced Tea"));
    // The seed is unedited here, so the total is the full 42,000 and not the 40,000 of the
    // view-model test.
    QCOMPARE(app.text(QStringLiteral("detailTotal")), QStringLiteral("42,000 ກີບ"));
    app.shoot(QStringLiteral("report-detail-1280"));
    app.resize(QSize(800, 600));
    app.shoot(QStringLiteral("report-detail-800"));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return popupItem(app, QStringLiteral("detailCloseButton")) == nullptr; }));

    // A chip reloads: yesterday has one order.
    app.click(QStringLiteral("chip_yesterday"));
    QVERIFY(QTest::qWaitFor(
        [&] { return app.text(QStringLiteral("summaryCount")) == QStringLiteral("1 ລາຍການ"); }));
}

void CashierReportTest::screenPickerAndExportMenu()
{
    ReportSetup setup;
    RunningApp app(QSize(1280, 800), setup.options());
    QVERIFY(app.loaded());
    signInToReport(app);

    app.click(QStringLiteral("chip_custom"));
    QVERIFY(opened(app, QStringLiteral("dayGrid")));
    QCOMPARE(app.text(QStringLiteral("monthTitle")), QStringLiteral("ມີນາ 2025"));
    // Two days are picked but never confirmed. Had the range taken effect, the count after Escape
    // would be 6, not 5: yesterday's order and today's five.
    app.click(QStringLiteral("day_20250304"));
    app.click(QStringLiteral("day_20250305"));
    app.shoot(QStringLiteral("report-picker-1280"));
    app.resize(QSize(800, 600));
    app.shoot(QStringLiteral("report-picker-800"));
    app.resize(QSize(1280, 800));
    // Days after today cannot be picked.
    QVERIFY(!app.find(QStringLiteral("day_20250306"))->isEnabled());
    // Escape cancels: "custom" is selected with today's orders.
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return popupItem(app, QStringLiteral("dayGrid")) == nullptr; }));
    QCOMPARE(app.find(QStringLiteral("chip_custom"))->property("selected").toBool(), true);
    QCOMPARE(app.text(QStringLiteral("summaryCount")), QStringLiteral("5 ລາຍການ"));

    // Picked with the keyboard: the grid has the focus, arrows move, Enter picks, OK confirms.
    app.click(QStringLiteral("chip_custom"));
    QVERIFY(opened(app, QStringLiteral("dayGrid")));
    // Key presses go to the item with the focus, so the first arrow would be lost if it came
    // before the grid has it.
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("dayGrid"))->hasActiveFocus(); }));
    // No range was kept from the cancelled round, so the grid starts on today, the 5th, and one
    // step left is the 4th.
    QTest::keyClick(app.window(), Qt::Key_Left); // 4 March
    QTest::keyClick(app.window(), Qt::Key_Return);
    QTest::keyClick(app.window(), Qt::Key_Return); // the same day again: a one-day range
    app.click(QStringLiteral("pickerOkButton"));
    QVERIFY(QTest::qWaitFor(
        [&] { return app.text(QStringLiteral("summaryCount")) == QStringLiteral("1 ລາຍການ"); }));
    QVERIFY(QTest::qWaitFor([&] { return popupItem(app, QStringLiteral("dayGrid")) == nullptr; }));
    QTest::qWait(200);

    app.click(QStringLiteral("exportButton"));
    // The menu lives in the overlay like the dialogs, so the same helpers find its entries.
    QVERIFY(opened(app, QStringLiteral("exportOrdersItem")));
    QCOMPARE(popupItem(app, QStringLiteral("exportOrdersItem"))->property("text").toString(),
             QStringLiteral("ລາຍການອໍເດີ"));
    QCOMPARE(popupItem(app, QStringLiteral("exportItemsItem"))->property("text").toString(),
             QStringLiteral("ລາຍລະອຽດແຕ່ລະລາຍການ"));
    app.shoot(QStringLiteral("report-export-menu-1280"));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    app.resize(QSize(800, 600));
    app.click(QStringLiteral("exportButton"));
    QVERIFY(opened(app, QStringLiteral("exportOrdersItem")));
    app.shoot(QStringLiteral("report-export-menu-800"));
    QTest::keyClick(app.window(), Qt::Key_Escape);
}

void CashierReportTest::everyControlHasAnAccessibleName()
{
    ReportSetup setup;
    RunningApp app(QSize(1280, 800), setup.options());
    QVERIFY(app.loaded());
    signInToReport(app);
    // Each order's reprint button exists only once the rows do, and its name is among those
    // expected below.
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("order_20250305-0001")) != nullptr; }));
    const QStringList names = app.accessibleNames();
    // A leading bracket is taken as the sign of a control without a name. The message joins the
    // whole list, so a failure shows which neighbours the control has.
    for (const QString& name : names)
        QVERIFY2(!name.startsWith(u'['), qPrintable(names.join(QStringLiteral(" | "))));
    for (const QString& expected : {QStringLiteral("ດາວໂຫລດ CSV"), QStringLiteral("ມື້ນີ້"),
                                    QStringLiteral("ກຳນົດ"), QStringLiteral("ພິມໃບບິນຄືນ")})
        QVERIFY2(names.contains(expected), qPrintable(expected));

    app.click(QStringLiteral("chip_custom"));
    QVERIFY(opened(app, QStringLiteral("dayGrid")));
    const QStringList pickerNames = app.accessibleNames();
    for (const QString& name : pickerNames)
        QVERIFY2(!name.startsWith(u'['), qPrintable(pickerNames.join(QStringLiteral(" | "))));
    // A day is read out as a full date, since a bare 5 would not tell the month.
    QVERIFY(pickerNames.contains(QStringLiteral("5 ມີນາ 2025")));
    QVERIFY(pickerNames.contains(QStringLiteral("ຕົກລົງ")));
}

// The class with Q_OBJECT is declared in this .cpp, so the code moc makes for it has to be
// included here, after the declaration.
QTEST_MAIN(CashierReportTest)
#include "cashier_report_test.moc"
