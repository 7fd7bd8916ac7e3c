// Print jobs end to end up to the machine's edge: preferences and routing, texts, the change, the
// protocol choice, a fake kitchen printer on 127.0.0.1 and a stand-in `lp` for the receipt printer.

#include "platform/cups_spooler.h"
#include "print_test_helpers.h"
#include "printing/print_samples.h"
#include "printing/raw_spool_job.h"
#include "printing/receipt_renderer.h"
#include "printing/ticket_renderer.h"
#include "services/print_service.h"
#include "test_env.h"
#include "utils/await_task.h"
#include "utils/fonts.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace zolvo;
using namespace zolvo::testing;
using namespace std::chrono_literals;

namespace {

// The tests compare these texts whole with a result's message, the prefix included, so a change of
// wording in the service has to be made here too.
const QString kNoPrinter = QStringLiteral("Exception: ກະລຸນາເລືອກເຄື່ອງພິມໃນການຕັ້ງຄ່າກ່ອນ");
const QString kKitchenDone = QStringLiteral("ພິມໃບສ່ົງຄົວສຳເລັດ");
// The added words in brackets let a test tell a ticket printed on the receipt printer from one
// that reached the kitchen printer.
const QString kKitchenOnCounter = QStringLiteral("ພິມໃບສ່ົງຄົວສຳເລັດ (ໃຊ້ເຄື່ອງໜ້າຮ້ານ)");

// Both name fields get the same text. Quantity and price are fixed at 2 × 25,000, so tests vary
// only the name, the station and the cancelled mark.
OrderItem line(const QString& name, const QString& station, bool cancelled = false)
{
    OrderItem item;
    item.nameLaoSnapshot = name;
    item.nameSnapshot = name;
    item.quantity = 2;
    item.priceSnapshot = 25000;
    item.station = station;
    item.isCancelled = cancelled;
    return item;
}

// The total is always 150,000, whatever lines are passed in. The change expected in the tests is
// worked out from this figure, not from the sum of the lines.
Order order(QList<OrderItem> items)
{
    Order o;
    o.id = QStringLiteral("12");
    o.orderNumber = QStringLiteral("ORD-0012");
    o.tableNumber = QStringLiteral("3");
    o.total = 150000;
    o.createdAt = QDateTime(QDate(2026, 3, 14), QTime(12, 30));
    o.items = std::move(items);
    return o;
}

// Runs a print task until it settles and returns its result. A task that throws becomes a failed
// result starting with "THREW ", which can't be confused with the "Exception: " texts the service
// puts into its own results.
PrintResult run(QCoro::Task<PrintResult> task)
{
    PrintResult result;
    const Settled settled = settle(std::move(task), &result);
    if (settled.failed())
        return {false, QStringLiteral("THREW ") + settled.message, std::nullopt};
    return result;
}

ShopSettings shop(int paper, bool vat)
{
    ShopSettings settings;
    settings.shopName = QStringLiteral("Shop");
    settings.paperWidth = paper;
    settings.vatEnabled = vat;
    return settings;
}

// An empty cash value means that no cash was entered, which is different from 0. The paper width
// is 80 mm unless a test asks for another.
PrintResult receipt(const PrintService& service, const Order& o, std::optional<double> cash, bool vat,
                    int paper = 80)
{
    return run(service.printReceipt(o, shop(paper, vat), {.cashReceived = cash}));
}

// Reads an ESC/POS raster job back into the picture it prints (black dots black).
QImage decodeEscpos(const QByteArray& stream)
{
    // A job must open with the printer reset and end with the 7-byte feed and cut; otherwise the
    // result is a null picture, which callers see as a mismatch. The tail's length is given
    // because its last byte is zero.
    if (!stream.startsWith("\x1B\x40") || !stream.endsWith(QByteArray("\x1B\x64\x02\x1D\x56\x41\x00", 7)))
        return {};
    qsizetype pos = 2;
    QList<QByteArray> rows;
    int widthBytes = 0;
    // The picture may come in several raster bands. Each has an 8-byte header followed by width ×
    // height bytes, and the loop stacks their rows until no further band begins.
    while (stream.mid(pos, 4) == QByteArray("\x1D\x76\x30\x00", 4)) {
        const auto byte = [&](qsizetype at) { return int(quint8(stream.at(at))); };
        // Both sizes are stored low byte first: the bytes 0x2C 0x01 mean 0x012C, which is 300. The
        // width counts bytes of eight dots, the height counts rows.
        widthBytes = byte(pos + 4) | byte(pos + 5) << 8;
        const int height = byte(pos + 6) | byte(pos + 7) << 8;
        pos += 8;
        for (int y = 0; y < height; ++y, pos += widthBytes)
            rows << stream.mid(pos, widthBytes);
    }
    // After the last band exactly the tail must be left. Stray bytes between or after the bands,
    // or a band with too little data, put the position elsewhere and the job is rejected.
    if (pos != stream.size() - 7)
        return {};
    // The format is fixed at RGB888, so tests convert the rendered picture to it before they
    // compare the two.
    QImage image(widthBytes * 8, int(rows.size()), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The highest bit is the leftmost dot. For x = 10 this reads byte 1 with the mask 0x80
            // >> 2 = 0x20.
            const bool black = quint8(rows[y].at(x / 8)) & (0x80 >> (x % 8));
            image.setPixelColor(x, y, black ? Qt::black : Qt::white);
        }
    return image;
}

// The program's own drawing, noting the thread of every printout it draws.
struct DrawingProbe
{
    // Printouts are drawn on another thread than the one that reads the list, so both sides take
    // the mutex.
    struct Seen
    {
        QMutex mutex;
        QList<QThread*> threads;
    };
    // Shared ownership lets the drawing functions keep the record alive through their own copies,
    // even if a job outlasts the probe.
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();

    PrintDrawing drawing() const
    {
        const PrintDrawing real = PrintDrawing::standard();
        const auto note = [seen = seen] {
            const QMutexLocker lock(&seen->mutex);
            seen->threads << QThread::currentThread();
        };
        // The comma operator runs note() first and then returns the real drawing, so a printout is
        // recorded even if its drawing throws, and the picture itself is unchanged.
        return {[real, note](const ReceiptInput& in) { return note(), real.receipt(in); },
                [real, note](const QList<OrderItem>& l, const Order& o) {
                    return note(), real.kitchenTicket(l, o);
                },
                [real, note](const QList<OrderItem>& l, const Order& o) {
                    return note(), real.counterTicket(l, o);
                }};
    }
    // Returns a copy made under the lock, so the caller can look at it while a drawing thread adds
    // to the original.
    QList<QThread*> threads() const
    {
        const QMutexLocker lock(&seen->mutex);
        return seen->threads;
    }
};

// The kinds of job that end at the receipt printer, used as rows of the test that watches where
// and when printouts are drawn.
enum class Job
{
    Receipt,
    Bill,
    CounterTicket,
    KitchenTicketOnReceiptPrinter,
    TestReceipt,
};

// The order has one line for each station, so neither kind of ticket is skipped as empty.
PrintResult print(const PrintService& service, Job job)
{
    const Order o = order({line("A", "kitchen"), line("B", "counter")});
    switch (job) {
    case Job::Receipt:
        return run(service.printReceipt(o, shop(80, false), {.cashReceived = 200000}));
    case Job::Bill:
        return run(service.printReceipt(o, std::nullopt, {.cashReceived = std::nullopt, .notYetPaid = true}));
    case Job::CounterTicket:
        return run(service.printCounterTicket(o));
    case Job::KitchenTicketOnReceiptPrinter:
        // This reaches the receipt printer only while no kitchen printer is enabled, which is the
        // default after init() has cleared the settings.
        return run(service.printKitchenTicket(o));
    case Job::TestReceipt:
        return run(service.printTestReceipt(shop(58, true)));
    }
    return {};
}

} // namespace

// Each test starts from cleared settings, a fresh data folder and fresh fake spooler programs. The
// service reads its printer from the user's settings, so a test can choose one after the service
// has been built.
class PrintServiceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<FakeSpoolerPrograms> m_fakes;
    std::shared_ptr<const platform::Spooler> m_spooler = std::make_shared<platform::CupsSpooler>();
    std::unique_ptr<PrintService> m_service;

    const PrintService& service() const { return *m_service; }
    // Loads, changes and saves, so the kitchen fields keep their values. An empty protocol leaves
    // the stored one in place, which is "escpos" unless a test has set another.
    void choosePrinter(const QString& name, const QString& protocol = {})
    {
        PrinterSettings settings = PrinterSettings::load();
        settings.receiptPrinterName = name;
        if (!protocol.isEmpty())
            settings.protocol = protocol;
        settings.save();
    }
    static void useKitchenPrinter(bool enabled, const QString& host, int port)
    {
        PrinterSettings settings = PrinterSettings::load();
        settings.kitchenEnabled = enabled;
        settings.kitchenHost = host;
        settings.kitchenPort = port;
        settings.save();
    }
    // Without a run to read this gives no bytes, which decodeEscpos turns into a null picture, so
    // a job that was never sent fails the comparison that follows.
    QByteArray onlySpooledJob() const
    {
        const QString run = m_fakes->onlyRun();
        return run.isEmpty() ? QByteArray() : m_fakes->data(run);
    }

private slots:
    void initTestCase()
    {
        // Test mode and the names below decide where QSettings and the standard folders live. They
        // are set before the first QSettings object is made, so that clearing the settings can't
        // touch those of the real program.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZolvoPrintServiceTest"));
        QCoreApplication::setApplicationName(QStringLiteral("print_service_test"));
        // The renderers draw text, and the expected pictures are drawn in this same process, so
        // the fonts have to be registered before any test runs.
        QVERIFY(registerEmbeddedFonts());
    }
    void init()
    {
        // Cleared both before and after each test: a run that was broken off leaves its settings
        // behind, and they would otherwise choose a printer for the next run.
        QSettings().clear();
        m_data = std::make_unique<TempDataFolder>();
        m_fakes = std::make_unique<FakeSpoolerPrograms>();
        m_service = std::make_unique<PrintService>(m_spooler, PrinterPreferences::userStore());
    }
    void cleanup()
    {
        // Taken down in reverse order of creation, so the service is gone before the fake programs
        // and the data folder it works with.
        m_service.reset();
        m_fakes.reset();
        m_data.reset();
        QSettings().clear();
    }

    void printerSettingsDefaultsTrimAndRemoval()
    {
        QCOMPARE(PrinterSettings::load(), (PrinterSettings{.receiptPrinterName = QString(),
                                                           .protocol = QStringLiteral("escpos"),
                                                           .kitchenEnabled = false,
                                                           .kitchenHost = QString(),
                                                           .kitchenPort = 9100}));
        // Every field differs from its default, so a field that is not stored or not loaded shows
        // up. The host carries spaces and a tab to show the trimming.
        const PrinterSettings chosen{.receiptPrinterName = QStringLiteral("XP-80C"),
                                     .protocol = QStringLiteral("tspl"),
                                     .kitchenEnabled = true,
                                     .kitchenHost = QStringLiteral("  127.0.0.1 \t"),
                                     .kitchenPort = 9101};
        chosen.save();
        PrinterSettings expected = chosen;
        expected.kitchenHost = QStringLiteral("127.0.0.1");
        QCOMPARE(PrinterSettings::load(), expected);
        // Reads the raw key to show that the host is trimmed when saving, not only when loading.
        QCOMPARE(QSettings().value(QStringLiteral("kitchen_printer_ip")).toString(),
                 QStringLiteral("127.0.0.1"));

        // Choosing no printer forgets the key rather than storing an empty name.
        expected.receiptPrinterName.clear();
        expected.save();
        QVERIFY(!QSettings().contains(QStringLiteral("receipt_printer_name")));
        QCOMPARE(PrinterSettings::load(), expected);
    }

    void withoutPrinterEveryReceiptPrinterJobFails()
    {
        // With a live line for each station neither ticket is empty, so the failure can only come
        // from the missing printer and not from the quiet success of an empty ticket.
        const Order o = order({line("A", "kitchen"), line("B", "counter")});
        QCOMPARE(receipt(service(), o, std::nullopt, false).message, kNoPrinter);
        QCOMPARE(run(service().printCounterTicket(o)).message, kNoPrinter);
        QCOMPARE(run(service().printKitchenTicket(o)).message, kNoPrinter);
        const PrintResult test = run(service().printTestReceipt(std::nullopt));
        QCOMPARE(test.success, false);
        QCOMPARE(test.message, kNoPrinter);
        choosePrinter(QString()); // an empty name is no choice either
        QCOMPARE(run(service().printCounterTicket(o)).message, kNoPrinter);
        // No spooler program was started for any of these jobs, so the refusal comes before lp is
        // called.
        QCOMPARE(m_fakes->runs(), QStringList());
    }

    // The kitchen ticket reaches the network printer as ESC/POS that prints exactly the rendered
    // ticket, even with no receipt printer chosen.
    void kitchenTicketOverTcpPrintsTheRenderedTicket()
    {
        FakeNetworkPrinter printer;
        useKitchenPrinter(true, QStringLiteral("127.0.0.1"), printer.port());
        // A counter line and a cancelled kitchen line are mixed in among the two live kitchen
        // lines, so the ticket has something to leave out.
        const Order o = order({line("ເຂົ້າຜັດ", "kitchen"), line("ກາເຟ", "counter"), line("X", "kitchen", true),
                               line("ຕຳໝາກຫຸ່ງ", "kitchen")});

        const PrintResult result = run(service().printKitchenTicket(o));

        QCOMPARE(result.message, kKitchenDone);
        QVERIFY(result.success);
        // The connection must have closed before the bytes are read; until then the job may have
        // arrived only in part.
        QVERIFY(printer.waitForClosed());
        const QImage printed = decodeEscpos(printer.received().first());
        const QImage rendered = renderKitchenTicket(stationLines(o, "kitchen"), o).image;
        QVERIFY(!printed.isNull());
        QCOMPARE(printed.size(), rendered.size());
        QVERIFY(printed == rendered.convertToFormat(QImage::Format_RGB888));
        QCOMPARE(m_fakes->runs(), QStringList());
    }

    void kitchenTicketsFollowTheKitchenScreenChoice_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("printed");
        QTest::addRow("printed only") << "print" << 1;
        QTest::addRow("kitchen screen only") << "display" << 0;
        QTest::addRow("both") << "both" << 1;
        // An unrecognised stored value counts as printing, so a damaged setting can't silently
        // stop the kitchen's tickets.
        QTest::addRow("unknown value prints") << "screen" << 1;
    }
    void kitchenTicketsFollowTheKitchenScreenChoice()
    {
        QFETCH(QString, mode);
        QFETCH(int, printed);
        FakeNetworkPrinter printer;
        useKitchenPrinter(true, QStringLiteral("127.0.0.1"), printer.port());
        QSettings().setValue(PrinterSettings::kKitchenTicketsKey, mode);
        const Order o = order({line("ເຂົ້າຜັດ", "kitchen")});

        const TicketResults results = awaitTask(service().printTickets(o));

        // Shown on the screen only is no failure: the cashier is not told to check a printer.
        QVERIFY(results.kitchen.success);
        // A printed ticket can be awaited, but a missing one gives no signal. The 200 ms leave a
        // stray connection time to show up before the count is checked.
        if (printed)
            QVERIFY(printer.waitForClosed());
        else
            QTest::qWait(200);
        QCOMPARE(printer.received().size(), printed);
    }

    void kitchenTicketFallsBackToReceiptPrinter_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("host");
        QTest::addRow("disabled") << false << "127.0.0.1";
        // A host of spaces alone is trimmed to nothing, so an enabled kitchen printer without an
        // address is treated like a disabled one.
        QTest::addRow("enabled, empty host") << true << "   ";
    }
    void kitchenTicketFallsBackToReceiptPrinter()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, host);
        useKitchenPrinter(enabled, host, 9);
        choosePrinter(QStringLiteral("Counter XP"));
        const Order o = order({line("ເຂົ້າຜັດ", "kitchen")});

        const PrintResult result = run(service().printKitchenTicket(o));

        QCOMPARE(result.message, kKitchenOnCounter);
        const QImage printed = decodeEscpos(onlySpooledJob());
        QVERIFY(
            printed ==
            renderKitchenTicket(stationLines(o, "kitchen"), o).image.convertToFormat(QImage::Format_RGB888));
        // The printer's name contains a space and must still arrive as one argument after -d.
        QCOMPARE(m_fakes->arguments(m_fakes->onlyRun()).mid(0, 2), (QStringList{"-d", "Counter XP"}));
    }

    // Jobs follow the preferences they were given, not the user's store, and a save through them
    // applies to the next job.
    void jobsUseTheInjectedPreferences()
    {
        choosePrinter(QStringLiteral("Stored printer"));
        PrinterSettings settings;
        settings.receiptPrinterName = QStringLiteral("Given printer");
        const std::shared_ptr<PrinterPreferences> preferences = PrinterPreferences::fixed(settings);
        const PrintService given(m_spooler, preferences);
        const Order o = order({line("ກາເຟ", "counter")});

        QVERIFY(run(given.printCounterTicket(o)).success);
        QCOMPARE(m_fakes->arguments(m_fakes->onlyRun()).mid(0, 2), (QStringList{"-d", "Given printer"}));

        FakeNetworkPrinter kitchen;
        settings.kitchenEnabled = true;
        settings.kitchenHost = QStringLiteral(" 127.0.0.1 ");
        settings.kitchenPort = kitchen.port();
        // The service already exists at this point, so the next job succeeds only if it reads the
        // preferences again rather than keeping those it was built with.
        preferences->save(settings);
        QCOMPARE(run(given.printKitchenTicket(order({line("ເຂົ້າຜັດ", "kitchen")}))).message, kKitchenDone);
        QVERIFY(kitchen.waitForClosed());
        // Still the one run from the counter ticket: the kitchen ticket went over the network and
        // left lp alone.
        QCOMPARE(m_fakes->runs().size(), 1);
        QCOMPARE(PrinterSettings::load().receiptPrinterName,
                 QStringLiteral("Stored printer")); // nothing stored
    }

    // Every job for the receipt printer checks that one is chosen before it draws anything (a long
    // receipt costs nothing when it cannot print), and a job that prints is drawn off the window's
    // thread, so the window stays responsive while it is drawn.
    void printoutsAreDrawnOffTheWindowThreadOnlyWhenAPrinterIsChosen_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addRow("receipt") << Job::Receipt;
        QTest::addRow("bill") << Job::Bill;
        QTest::addRow("counter ticket") << Job::CounterTicket;
        QTest::addRow("kitchen ticket on the receipt printer") << Job::KitchenTicketOnReceiptPrinter;
        QTest::addRow("test receipt") << Job::TestReceipt;
    }
    void printoutsAreDrawnOffTheWindowThreadOnlyWhenAPrinterIsChosen()
    {
        QFETCH(Job, job);
        const DrawingProbe probe;
        const PrintService probed(m_spooler, PrinterPreferences::userStore(), {}, probe.drawing());

        // The refusal is tried first, while the thread list is still empty, so a drawing made
        // before the printer check would be caught here.
        const PrintResult refused = print(probed, job);
        QCOMPARE(refused.success, false);
        QCOMPARE(refused.message, kNoPrinter);
        QCOMPARE(probe.threads(), QList<QThread*>());
        QCOMPARE(m_fakes->runs(), QStringList());

        // The same service then sees the new choice. Exactly one drawing must follow, since a
        // second would mean wasted work on each job.
        choosePrinter(QStringLiteral("XP-80C"));
        const PrintResult printed = print(probed, job);
        QVERIFY2(printed.success, qPrintable(printed.message));
        QCOMPARE(probe.threads().size(), 1);
        QVERIFY(probe.threads().first() != QThread::currentThread());
        QVERIFY(!onlySpooledJob().isEmpty());
    }

    void ticketsWithNothingToPrintSucceedQuietly()
    {
        choosePrinter(QStringLiteral("P"));
        const PrintResult kitchen = run(service().printKitchenTicket(order({line("A", "counter")})));
        QCOMPARE(kitchen.success, true);
        QCOMPARE(kitchen.message, QStringLiteral("ບໍ່ມີລາຍການຄົວ"));
        // The only counter line is cancelled, so it counts as absent and there is nothing to
        // print, even though a printer is chosen.
        const PrintResult counter =
            run(service().printCounterTicket(order({line("A", "kitchen"), line("B", "counter", true)})));
        QCOMPARE(counter.success, true);
        QCOMPARE(counter.message, QStringLiteral("ບໍ່ມີລາຍການໜ້າຮ້ານ"));
        QCOMPARE(m_fakes->runs(), QStringList());
    }

    void successTexts()
    {
        choosePrinter(QStringLiteral("P"));
        const Order o = order({line("A", "kitchen"), line("B", "counter")});
        QCOMPARE(receipt(service(), o, std::nullopt, false).message, QStringLiteral("ພິມໃບບິນສຳເລັດ"));
        QCOMPARE(run(service().printCounterTicket(o)).message, QStringLiteral("ພິມໃບສັ່ງໜ້າຮ້ານສຳເລັດ"));
        QCOMPARE(run(service().printTestReceipt(shop(58, true))).message, QStringLiteral("ພິມທົດສອບສຳເລັດ"));
    }

    // The shop row's values land where the receipt prints them (the two rates included); without
    // a shop row the receipt is the program's own, on 80 mm paper without VAT, rates or pictures.
    void receiptPrintsTheShopValues_data()
    {
        QTest::addColumn<bool>("withShop");
        QTest::addRow("shop row") << true;
        QTest::addRow("no shop row") << false;
    }
    void receiptPrintsTheShopValues()
    {
        QFETCH(bool, withShop);
        choosePrinter(QStringLiteral("P"));
        Order o = order({line("ເຂົ້າຜັດ", "kitchen"), line("X", "counter", true)});
        o.paymentMethod = QStringLiteral("cash");
        o.paidByName = QStringLiteral("ນ້ອຍ");
        ShopSettings row = shop(58, true);
        row.phone = QStringLiteral("020 5555 1234");
        row.whatsapp = QStringLiteral("020 7777 8888");
        row.usdRate = 21000;
        row.thbRate = 600;

        const PrintResult result = run(service().printReceipt(o, withShop ? std::optional(row) : std::nullopt,
                                                              {.cashReceived = 200000.0, .reprint = true}));

        QVERIFY2(result.success, qPrintable(result.message));
        // With the shop row VAT applies: 150,000 + 15,000 = 165,000, and 200,000 leaves 35,000.
        // Without it nothing is added and 50,000 is left.
        QCOMPARE(result.change, std::optional(withShop ? 35000.0 : 50000.0));
        ReceiptInput expected;
        expected.shopName = withShop ? QStringLiteral("Shop") : QStringLiteral("Zolvo Lite");
        expected.paperWidth = withShop ? 58 : 80;
        expected.vatEnabled = withShop;
        expected.usdRate = withShop ? 21000 : 0;
        expected.thbRate = withShop ? 600 : 0;
        expected.phone = withShop ? *row.phone : QString();
        expected.whatsapp = withShop ? *row.whatsapp : QString();
        expected.cashReceived = 200000;
        expected.change = *result.change;
        expected.cashierName = QStringLiteral("ນ້ອຍ");
        expected.dateText = QStringLiteral("14/03/2026  12:30");
        // Only the first line is expected, as the second is cancelled and must not appear on the
        // receipt.
        expected.lines = {o.items[0]};
        expected.orderNumber = o.orderNumber;
        expected.paymentMethod = QStringLiteral("cash");
        expected.tableNumber = o.tableNumber;
        expected.total = 150000;
        expected.isReprint = true;
        const QImage printed = decodeEscpos(onlySpooledJob());
        QVERIFY(!printed.isNull());
        // Comparing whole pictures checks every value at once: a wrong, missing or misplaced one
        // changes the dots. A failure doesn't say which field it was.
        QVERIFY(printed == renderReceipt(expected).image.convertToFormat(QImage::Format_RGB888));
    }

    void receiptChange_data()
    {
        QTest::addColumn<bool>("vat");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("change"); // 0 = no change in the result
        QTest::addRow("VAT off") << false << 200000.0 << 50000.0;
        QTest::addRow("VAT on") << true << 200000.0 << 35000.0;
        // 160,000 is above the bare total of 150,000 but below the 165,000 due with VAT, so
        // working from the total would wrongly report 10,000.
        QTest::addRow("VAT on, just short of change") << true << 160000.0 << 0.0;
        QTest::addRow("VAT off, cash below total") << false << 100000.0 << 0.0;
        // The cash is cut to 150,000 before the total is taken off, so the 0.9 leaves no change.
        QTest::addRow("fractions cut") << false << 150000.9 << 0.0;
    }
    void receiptChange()
    {
        QFETCH(bool, vat);
        QFETCH(double, cash);
        QFETCH(double, change);
        choosePrinter(QStringLiteral("P"));
        const PrintResult result = receipt(service(), order({line("A", "kitchen")}), cash, vat);
        QVERIFY2(result.success, qPrintable(result.message));
        // No change is an empty value, not 0, so the caller can tell whether there is an amount to
        // show.
        QCOMPARE(result.change.has_value(), change > 0);
        if (change > 0)
            QCOMPARE(*result.change, change);
        QCOMPARE(receipt(service(), order({line("A", "kitchen")}), std::nullopt, vat).change.has_value(),
                 false);
    }

    // "escpos" prints raster; anything else prints TSPL, whose label width is the receipt paper for
    // receipts and always 80 mm for tickets.
    void protocolChoosesTheEncoder_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QByteArray>("start");
        // The length is given because the last of the six bytes is zero and would otherwise be
        // lost from the expected start.
        QTest::addRow("escpos receipt") << "escpos"
                                        << "receipt" << QByteArray("\x1B\x40\x1D\x76\x30\x00", 6);
        QTest::addRow("tspl receipt 58") << "tspl"
                                         << "receipt" << QByteArray("SIZE 58 mm, ");
        // "windows" is no encoder of its own; like any value other than "escpos" it ends up as
        // TSPL.
        QTest::addRow("windows receipt 58") << "windows"
                                            << "receipt" << QByteArray("SIZE 58 mm, ");
        QTest::addRow("tspl counter ticket") << "tspl"
                                             << "counter" << QByteArray("SIZE 80 mm, ");
    }
    void protocolChoosesTheEncoder()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, job);
        QFETCH(QByteArray, start);
        choosePrinter(QStringLiteral("P"), protocol);
        const Order o = order({line("A", "counter")});
        // The receipt is asked for on 58 mm paper, which is where the TSPL rows get their label
        // width. The counter ticket is given no shop settings.
        const PrintResult result = job == "receipt" ? receipt(service(), o, std::nullopt, false, 58)
                                                    : run(service().printCounterTicket(o));
        QVERIFY2(result.success, qPrintable(result.message));
        QVERIFY(onlySpooledJob().startsWith(start));
    }

    void spoolerFailureBecomesTheMessage()
    {
        choosePrinter(QStringLiteral("Gone"));
        m_fakes->answer(1, QString(), QStringLiteral("lp: Error - The printer or class does not exist."));
        const PrintResult result = run(service().printCounterTicket(order({line("A", "counter")})));
        QCOMPARE(result.success, false);
        // The spooler's own text is kept whole behind the prefix, so the cashier can read the
        // actual cause.
        QCOMPARE(result.message,
                 QStringLiteral("Exception: Print failed: lp: Error - The printer or class does not exist."));
    }

    // A hung spooler ends the job at the bound with a clear failure instead of holding the screen.
    void hungSpoolerFailsTheJobAtTheBound()
    {
        choosePrinter(QStringLiteral("P"));
        FakeSpoolerPrograms::hang(30);
        // The fake hangs far longer than the 300 ms allowed, so the job can end early only through
        // the bound. The message shows that bound in seconds, as 0.3.
        const PrintService bounded(m_spooler, PrinterPreferences::userStore(), {.spoolJob = 300ms});

        const PrintResult result = run(bounded.printCounterTicket(order({line("A", "counter")})));

        QCOMPARE(result.success, false);
        QCOMPARE(
            result.message,
            QStringLiteral("Exception: Print failed: lp did not finish within 0.3 s; the job was stopped"));
        // The failure must also leave an error log for today, since the message on the screen soon
        // disappears.
        QVERIFY(QFile::exists(printErrorLogPath(QDate::currentDate())));
    }

    void unreachableKitchenPrinterFailsTheJob()
    {
        QTcpServer closed;
        // Port 0 lets the system pick a free port. Closing the server again leaves a port where
        // nothing listens, so connecting fails at once instead of waiting for a timeout.
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        useKitchenPrinter(true, QStringLiteral("127.0.0.1"), port);
        // A receipt printer is chosen on purpose: falling back to it would be possible here, and
        // the last check shows that it doesn't happen after a network failure.
        choosePrinter(QStringLiteral("P"));

        const PrintResult result = run(service().printKitchenTicket(order({line("A", "kitchen")})));

        QCOMPARE(result.success, false);
        QVERIFY2(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(port)),
                 qPrintable(result.message));
        // Network failures arrive without the prefix that spooler failures carry, so the two kinds
        // of message aren't built alike.
        QVERIFY(!result.message.startsWith(QStringLiteral("Exception: ")));
        QCOMPARE(m_fakes->runs(), QStringList()); // no second attempt on the receipt printer
    }

    // The send bound reaches the kitchen job: once it has run out the job fails naming the printer.
    // (A printer that never reads is shown against the transport with a stream larger than the
    // kernel's socket buffers; a real ticket fits in them on loopback.)
    void kitchenSendBoundGovernsTheJob()
    {
        FakeNetworkPrinter printer;
        useKitchenPrinter(true, QStringLiteral("127.0.0.1"), printer.port());
        // With a bound of 0 ms the time is already used up when sending starts, so the test needs
        // no slow printer and doesn't depend on timing.
        const PrintService impatient(m_spooler, PrinterPreferences::userStore(), {.kitchenSend = 0ms});

        const PrintResult result = run(impatient.printKitchenTicket(order({line("A", "kitchen")})));

        QCOMPARE(result.success, false);
        QVERIFY2(result.message.contains(QStringLiteral("127.0.0.1:%1").arg(printer.port())) &&
                     result.message.contains(QStringLiteral("did not finish")),
                 qPrintable(result.message));
    }
};

// Drawing text into pictures needs a QGuiApplication, so the variant without a GUI wouldn't do
// here.
QTEST_MAIN(PrintServiceTest)
#include "print_service_test.moc"
