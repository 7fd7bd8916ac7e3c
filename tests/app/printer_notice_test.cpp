// A missing receipt printer is said once, with a way to the printer settings, not after every sale.
#include "sales_screen_helpers.h"
#include "services/print_service.h"
#include "viewmodels/message_center.h"

#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Follows the warning about a missing receipt printer from MessageCenter to the screen. The first
// test feeds a bare MessageCenter with warning texts and checks how it rewrites them: a full
// notice at first, a plain success for repeats, and the notice again after printerChosen(). The
// other two run the program, where the same notice gives a cashier a hint and the owner a button
// that leads to the printer settings.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The two constants are the pieces of a print warning as MessageCenter gets it: a lead saying that
// the order was stored but not printed, then a station name with the error text.
const QString kNoPrinter = QStringLiteral("Exception: ") + PrintService::kNoPrinterMessage;
const QString kStored = QStringLiteral("⚠ Order ບັນທຶກສຳເລັດ ແຕ່ພິມບໍ່ໄດ້ — ");

// What the message bar reads on screen; "" while it is hidden.
QString messageShown(const RunningApp& app)
{
    return app.find(QStringLiteral("messageBar")) ? app.text(QStringLiteral("messageText")) : QString();
}
} // namespace

class PrinterNoticeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void toldOnceUntilAPrinterIsChosen();
    void cashierIsToldOnceOverSeveralOrders();
    void ownerGoesToThePrinterSettings();
};

void PrinterNoticeTest::toldOnceUntilAPrinterIsChosen()
{
    MessageCenter center;
    // Counter and kitchen both fail for want of a printer, joined by " / ". This must become one
    // notice, not two.
    const QString both =
        kStored + QStringLiteral("ໜ້າຮ້ານ: ") + kNoPrinter + QStringLiteral(" / ຄົວ: ") + kNoPrinter;
    center.showWarning(both);
    QCOMPARE(center.text(), MessageCenter::kNoPrinterNotice);
    QCOMPARE(center.action(), MessageCenter::kPrinterSettingsAction);
    QCOMPARE(center.kind(), QStringLiteral("warning"));

    center.showWarning(both);
    // The order was stored, so the repeat turns from a warning into a success and loses its
    // action.
    QCOMPARE(center.text(), MessageCenter::kStoredWithoutPrinter);
    QCOMPARE(center.kind(), QStringLiteral("success"));
    QCOMPARE(center.action(), QString());

    // Another failure in the same sale is still told, without the printer part.
    const QString kitchenDown = QStringLiteral("ຄົວ: ເຊື່ອມຕໍ່ເຄື່ອງພິມຄົວບໍ່ໄດ້");
    // The parts are judged one by one: the counter's missing printer is dropped as already told,
    // while the kitchen's connection error stays behind the same lead.
    center.showWarning(kStored + QStringLiteral("ໜ້າຮ້ານ: ") + kNoPrinter + QStringLiteral(" / ") +
                       kitchenDown);
    QCOMPARE(center.text(), kStored + kitchenDown);
    QCOMPARE(center.kind(), QStringLiteral("warning"));

    // Other warnings pass as they are.
    center.showWarning(QStringLiteral("ສຳຮອງຂໍ້ມູນບໍ່ສຳເລັດ"));
    QCOMPARE(center.text(), QStringLiteral("ສຳຮອງຂໍ້ມູນບໍ່ສຳເລັດ"));

    // A printer chosen (and gone again): told once more.
    center.printerChosen();
    center.showWarning(both);
    QCOMPARE(center.text(), MessageCenter::kNoPrinterNotice);
}

void PrinterNoticeTest::cashierIsToldOnceOverSeveralOrders()
{
    SalesRun run; // the cashier, no receipt printer chosen
    QStringList shown;
    for (int order = 0; order < 3; ++order) {
        // A new table for each round; the three rounds use up the three tables that SalesRun
        // creates by default.
        QVERIFY(openCashierScreen(run.app, run.tables[order], QString::number(order + 1)));
        run.addToCart(QStringLiteral("ກາເຟ"));
        tap(run.app, QStringLiteral("ສ່ົງໄປຄົວ"));
        // Sending a table's order closes the order-taking screen, so its absence shows that the
        // order went through.
        QTRY_VERIFY_WITH_TIMEOUT(!run.app.find(QStringLiteral("cashierScreen")), 10000);
        QTRY_VERIFY(run.app.messages().shown());
        shown << messageShown(run.app);
        if (order == 0) {
            run.app.shoot(QStringLiteral("no-printer-cashier"));
            // A cashier cannot choose one: told whom to ask, no button.
            QVERIFY(shown.last().contains(run.app.messages().cashierActionHint()));
            QVERIFY(!run.app.find(QStringLiteral("messageActionButton")));
        }
    }
    QCOMPARE(run.orderCount(), 3);
    // Only the start is compared, since the hint for cashiers is part of the same text.
    QVERIFY2(shown.at(0).startsWith(MessageCenter::kNoPrinterNotice), qPrintable(shown.at(0)));
    // filter() matches parts of a string, so this finds the raw printer error anywhere in the
    // three messages.
    QCOMPARE(shown.filter(PrintService::kNoPrinterMessage).size(), 0);
    QCOMPARE(shown.filter(MessageCenter::kNoPrinterNotice).size(), 1);
    QCOMPARE(shown.at(1), MessageCenter::kStoredWithoutPrinter);
    QCOMPARE(shown.at(2), MessageCenter::kStoredWithoutPrinter);
}

void PrinterNoticeTest::ownerGoesToThePrinterSettings()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    QTRY_COMPARE(app.page(), QStringLiteral("owner"));
    app.click(QStringLiteral("openCashierButton"));
    QTRY_VERIFY(app.find(QStringLiteral("cashierMainScreen")));
    // Handed straight to the program's message center; no sale is needed to see what the owner
    // gets.
    app.messages().showWarning(kStored + QStringLiteral("ໜ້າຮ້ານ: ") + kNoPrinter);
    QTRY_VERIFY(app.find(QStringLiteral("messageActionButton")));
    QCOMPARE(messageShown(app), MessageCenter::kNoPrinterNotice);
    app.shoot(QStringLiteral("no-printer-owner"));
    app.click(QStringLiteral("messageActionButton"));
    QTRY_VERIFY(app.find(QStringLiteral("printingCard")));
    // The action leaves the cashier screens for the settings and closes the message as well.
    QTRY_VERIFY(!app.find(QStringLiteral("cashierMainScreen")));
    QVERIFY(!app.messages().shown());
    // The printer card is in view.
    QQuickItem* card = app.find(QStringLiteral("printingCard"));
    QQuickItem* content = app.find(QStringLiteral("settingsContent"));
    // The card's top edge, measured in the settings area, must lie above its middle. The check is
    // repeated because the page may still be scrolling.
    QTRY_VERIFY(card->mapToItem(content, QPointF(0, 0)).y() < content->height() / 2);
    app.shoot(QStringLiteral("no-printer-owner-settings"));
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(PrinterNoticeTest)
#include "printer_notice_test.moc"
