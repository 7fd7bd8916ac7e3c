// The settings page's printer card against a real CUPS: the test starts its own scheduler with a
// raw queue whose device is a fake printer on 127.0.0.1, lists the installed printers through the
// card and sends the test receipt to the queue.
#include "../core/print_test_helpers.h"
#include "app_context.h"
#include "app_fixture.h"
#include "db/database_helper.h"
#include "local_cups.h"
#include "platform/cups_spooler.h"
#include "services/printer_settings.h"
#include "services/readable_errors.h"
#include "viewmodels/settings_printer_view_model.h"
#include "viewmodels/settings_view_model.h"

#include <QSettings>
#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
const QString kQueue = QStringLiteral("Zolvo_Settings_Test");

AppContext::Options withSpooler(const QString& path, std::shared_ptr<const platform::Spooler> spooler)
{
    AppContext::Options options(path);
    options.spooler = std::move(spooler);
    return options;
}
} // namespace

class SettingsPrintingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalCups> m_cups;
    std::unique_ptr<FakeNetworkPrinter> m_printer;
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<AppContext> m_context;

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<LocalCups>();
        QString whyNot;
        if (!m_cups->start(&whyNot))
            QSKIP(qPrintable(whyNot));
        m_printer = std::make_unique<FakeNetworkPrinter>();
        QString output;
        QVERIFY2(m_cups->addRawQueue(kQueue, m_printer->port(), &output), qPrintable(output));
    }
    void cleanupTestCase()
    {
        m_printer.reset();
        m_cups.reset();
    }
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        m_context = std::make_unique<AppContext>(
            withSpooler(m_fixture->folder.databasePath(), std::make_shared<platform::CupsSpooler>()));
        m_context->shopSettings().load();
    }
    void cleanup()
    {
        m_context.reset();
        m_fixture.reset();
    }

    void installedQueuesAreListedAndAGoneOneIsNamed()
    {
        QSettings().setValue(PrinterSettings::kReceiptPrinterKey, QStringLiteral("Removed_Queue"));
        SettingsPrinterViewModel card;
        card.setContext(m_context.get());
        QTRY_VERIFY_WITH_TIMEOUT(!card.loadingPrinters(), 15000);
        QVERIFY2(card.printers().contains(kQueue), qPrintable(card.printers().join(u',')));
        QCOMPARE(card.missingPrinter(), QStringLiteral("Removed_Queue"));
        QCOMPARE(card.selectedPrinter(), QString());
    }

    // The paper width just tapped, not yet saved, already reaches the printer.
    void testPrintUsesTheUnsavedPaperWidth()
    {
        SettingsViewModel shop;
        shop.setContext(m_context.get());
        SettingsPrinterViewModel card;
        card.setShopForm(&shop);
        card.setContext(m_context.get());
        QTRY_VERIFY_WITH_TIMEOUT(!card.loadingPrinters(), 15000);
        QCOMPARE(m_context->shopSettings().settings()->paperWidth, 80);

        shop.setPaperWidth(58);
        card.choosePrinter(kQueue);
        const qsizetype before = m_printer->received().size();
        card.testPrint();
        QVERIFY(card.testPrinting());
        QVERIFY(!card.canTestPrint());
        QTRY_VERIFY_WITH_TIMEOUT(!card.testPrinting(), 30000);
        QCOMPARE(m_context->messages().kind(), QStringLiteral("success"));
        QCOMPARE(m_context->messages().text(), QStringLiteral("ພິມທົດສອບສຳເລັດ"));
        QVERIFY2(m_printer->waitForClosed(int(before) + 1), qPrintable(m_cups->errorLog().right(2000)));
        QCOMPARE(rasterWidthDots(m_printer->received().last()), 384);
        // The test saved the printer choice, not the shop.
        QCOMPARE(QSettings().value(PrinterSettings::kReceiptPrinterKey).toString(), kQueue);
        QCOMPARE(m_context->shopSettings().settings()->paperWidth, 80);
    }

    // A queue the spooler does not know: the print job's own failure, in red.
    void failedTestPrintSaysWhyInRed()
    {
        SettingsPrinterViewModel card;
        card.setContext(m_context.get());
        QTRY_VERIFY_WITH_TIMEOUT(!card.loadingPrinters(), 15000);
        card.choosePrinter(QStringLiteral("No_Such_Queue"));
        card.testPrint();
        QTRY_VERIFY_WITH_TIMEOUT(!card.testPrinting(), 30000);
        QCOMPARE(m_context->messages().kind(), QStringLiteral("error"));
        // Said in Lao, with what to check; the spooler's own words go to the log.
        QCOMPARE(m_context->messages().text(), ReadableErrors::kPrintFailed);
        QVERIFY(card.canTestPrint()); // the button is free again
    }
};

QTEST_MAIN(SettingsPrintingTest)
#include "settings_printing_test.moc"
