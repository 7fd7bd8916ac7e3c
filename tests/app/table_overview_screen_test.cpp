// The cashier's table overview through the real window: the empty, free, occupied and error
// states, the refresh timer, the table order dialog opened from a card, and keyboard use.
#include "app_fixture.h"
#include "app_harness.h"
#include "db/database.h"
#include "model_checks.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/tables_service.h"

#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be named in the program like this, or the linker may drop
// it and the module cannot be loaded at run time.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The grid is present only while there are cards to show: the tests expect it to be absent in both
// the empty and the error state.
const QString kCards = QStringLiteral("tableGrid");

// Leaves the app on the table overview, signed in as the cashier. By default a failing QVERIFY
// returns from this helper only, so the calling test carries on to its own next check. Rows that
// the first read should show must be in the database before this call.
void signIn(RunningApp& app)
{
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("noy"), kCashierPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableOverviewScreen")) != nullptr; }));
}

// The page on top of the window's root stack once it has stopped moving: the shell, or a
// screen opened over it.
QObject* topPage(const RunningApp& app)
{
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    // Null covers both a missing stack and a running transition, so callers poll with QTRY and
    // test the result before reading a property from it.
    if (!stack || stack->property("busy").toBool())
        return nullptr;
    return stack->property("currentItem").value<QObject*>();
}

// Returns null when the overview screen is not found, so the caller must verify the pointer. The
// model goes through checkModels on each call, null included.
QObject* overviewModel(const RunningApp& app)
{
    QQuickItem* screen = app.find(QStringLiteral("tableOverviewScreen"));
    QObject* model = screen ? screen->property("viewModel").value<QObject*>() : nullptr;
    checkModels(model);
    return model;
}

// Writes an order straight through the service, without touching the window, so an overview
// already on screen learns of it only at its next read. Each cart line adds one to the card's
// count and one price to its amount: 3 lines at 20000 give 3 items and 60,000.
Order orderOn(Database& db, qint64 tableId, int lines, double price = 20000)
{
    // Menu ids cycle through 1, 2 and 3 while the names keep counting, so a fourth line has id 1
    // again but is called Dish 3.
    QList<CartItem> cart;
    for (int i = 0; i < lines; ++i)
        cart << cartLine(menuItem(QString::number(i % 3 + 1), QStringLiteral("Dish %1").arg(i), price), 1);
    return OrderService(db).createOrder(cart, std::nullopt, tableId, 2, 0);
}
} // namespace

// Each test builds its own ScreenFixture and then its RunningApp. Keep that order: locals are
// destroyed in reverse, so the app is gone before the database it was showing.
class TableOverviewScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test function.
    void initTestCase() { prepareScreens(); }
    void noTablesSaysSo();
    void freeAndOccupiedCards();
    void dialogPaysAndFreesTheTable();
    void failingReadShowsTheErrorUntilTheNextGoodOne();
    void timerRefreshesUnderTheDialog();
    void keyboardOpensAndClosesTheDialog();
    void addItemsAndWalkInOpenTheOrderTakingScreen();
    void pullingTheGridDownReloads();
    void mergeThenMoveATable();
};

void TableOverviewScreenTest::mergeThenMoveATable()
{
    ScreenFixture fixture;
    // Table 1 owes 2 x 20000 = 40,000 and table 2 owes 30,000, while table 3 stays free. That
    // gives the chooser one table to merge from and at least one to move to.
    orderOn(fixture.db, 1, 2, 20000);
    orderOn(fixture.db, 2, 1, 30000);
    RunningApp app;
    signIn(app);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_1")));
    app.click(QStringLiteral("tableCard_1"));
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderMoveButton")));
    // The button can be found while the dialog is still opening, so the pause lets the dialog
    // settle before the click.
    QTest::qWait(300);
    app.click(QStringLiteral("tableOrderMoveButton"));
    // The chooser offers occupied tables as mergeFrom_ and free ones as moveTo_. The table whose
    // dialog is open must appear under neither.
    QTRY_VERIFY(app.find(QStringLiteral("mergeFrom_2")));
    QVERIFY(app.find(QStringLiteral("moveTo_3")));
    QVERIFY(!app.find(QStringLiteral("moveTo_1")) && !app.find(QStringLiteral("mergeFrom_1")));
    app.shoot(QStringLiteral("dialog-move-1280"));
    app.resize(QSize(800, 600));
    QTest::qWait(300);
    app.shoot(QStringLiteral("dialog-move-800"));

    // Table 2's guests join table 1: one bill over both.
    app.click(QStringLiteral("mergeFrom_2"));
    // 40,000 + 30,000. The dialog stays open on table 1 after a merge, which is why the amount can
    // be read here and the move button used again below.
    QTRY_COMPARE(app.text(QStringLiteral("tableOrderAmountDue")), QStringLiteral("70,000 ກີບ"));
    QCOMPARE(app.text(QStringLiteral("messageText")), QStringLiteral("✓ ລວມໂຕະ 2 ເຂົ້າມາແລ້ວ"));

    // Then the whole party moves to table 3; the kitchen is not asked again.
    QTest::qWait(800); // the table chooser's closing transition
    app.click(QStringLiteral("tableOrderMoveButton"));
    QTRY_VERIFY(app.find(QStringLiteral("moveTo_3")));
    QVERIFY(app.find(QStringLiteral("moveTo_2"))); // free again since the merge
    app.click(QStringLiteral("moveTo_3"));
    // Unlike a merge, a move closes the table's dialog, as table 1 no longer has an order to show.
    QTRY_VERIFY(!app.find(QStringLiteral("tableOrderMoveButton")));
    QTRY_COMPARE(
        RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_3"))),
        (QStringList{QStringLiteral("ໂຕະ 3"), QStringLiteral("3 ລາຍການ"), QStringLiteral("70,000 ກີບ")}));
    // The second text of a card is its state: an item count when occupied, the word for free
    // otherwise.
    for (const QString& free : {QStringLiteral("tableCard_1"), QStringLiteral("tableCard_2")})
        QCOMPARE(RunningApp::visibleTexts(app.find(free)).value(1), QStringLiteral("ວ່າງ"));
    // Any order left on table 1 or 2 would add its number to the list, so the plain "3" proves
    // that the orders of both tables were moved, not just the totals on the cards.
    QCOMPARE(
        fixture.db.scalar(QStringLiteral("SELECT group_concat(DISTINCT table_id) FROM orders")).toString(),
        QStringLiteral("3"));
}

void TableOverviewScreenTest::noTablesSaysSo()
{
    ScreenFixture fixture;
    // The tables are switched off rather than deleted, so this also checks that inactive ones
    // count as no tables. Both statements run before the app starts, so its first read already
    // sees them.
    fixture.db.execute(QStringLiteral("UPDATE tables SET is_active = 0"));
    fixture.db.execute(QStringLiteral("DELETE FROM shop"));
    RunningApp app;
    signIn(app);
    // With no shop row the title falls back to the product name; freeAndOccupiedCards checks the
    // stored name.
    QCOMPARE(app.text(QStringLiteral("shopTitle")), QStringLiteral("Zolvo Lite"));
    QTRY_VERIFY(app.find(QStringLiteral("noTablesText")));
    QCOMPARE(app.text(QStringLiteral("noTablesText")),
             QStringLiteral("ຍັງບໍ່ມີໂຕະ.\nກະລຸນາສ້າງໂຕະໃນໜ້າ \"ຈັດການໂຕະ\" ຂອງເຈົ້າຂອງ."));
    // These two checks do not wait, so they must follow the wait for the empty text, which shows
    // that loading is over.
    QVERIFY(!app.find(kCards));
    QVERIFY(!app.find(QStringLiteral("tablesLoading")));
}

void TableOverviewScreenTest::freeAndOccupiedCards()
{
    ScreenFixture fixture;
    // Leaves a gap in the numbering, so the loop below skips 4 and still finds table 5 under its
    // own number.
    TablesService(fixture.db).remove(4);
    RunningApp app;
    signIn(app);
    QTRY_VERIFY(app.find(kCards));
    for (const QString& n :
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")})
        QCOMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_") + n)),
                 (QStringList{QStringLiteral("ໂຕະ ") + n, QStringLiteral("ວ່າງ")}));
    QCOMPARE(app.text(QStringLiteral("shopTitle")), QStringLiteral("My Restaurant"));
    QCOMPARE(app.text(QStringLiteral("signedInName")), QStringLiteral("NOY"));
    app.shoot(QStringLiteral("overview-free-1280"));

    const Order order = orderOn(fixture.db, 5, 3, 20000);
    // Cancelled lines must leave both figures: 3 lines at 20000 less one give 2 items and 40,000.
    // The id is dereferenced, so createOrder has to return its items with their ids filled in.
    OrderService(fixture.db).cancelOrderItem(order.items[0].id->toLongLong());
    // The order was written behind the screen's back, and the periodic refresh is 10 seconds
    // apart, so the test asks for a read itself.
    app.click(QStringLiteral("reloadButton"));
    QTRY_COMPARE(
        RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_5"))),
        (QStringList{QStringLiteral("ໂຕະ 5"), QStringLiteral("2 ລາຍການ"), QStringLiteral("40,000 ກີບ")}));
    const QStringList names = app.accessibleNames();
    QVERIFY2(!names.join(u'|').contains(u'['), qPrintable(names.join(u'|')));
    for (const QString& name :
         {QStringLiteral("ໂຫລດໃໝ່"), QStringLiteral("ຮັບເງິນ (Walk-in)"), QStringLiteral("ອອກຈາກລະບົບ"),
          QStringLiteral("ໂຕະ 1, ວ່າງ"), QStringLiteral("ໂຕະ 5, 2 ລາຍການ, 40,000 ກີບ")})
        QVERIFY2(names.contains(name), qPrintable(name));
    // Cards are at most 200 px wide, about 1.05 : 1, with 12 px between them.
    QQuickItem* first = app.find(QStringLiteral("tableCard_1"));
    QQuickItem* second = app.find(QStringLiteral("tableCard_2"));
    QVERIFY(first->width() <= 200.0 && first->width() > 150.0);
    // A card 200 px wide should be about 190.5 px high. The tolerance leaves room for whole-pixel
    // rounding: 200 / 190 is 1.053 and passes, 200 / 193 is 1.036 and does not.
    QVERIFY(qAbs(first->width() / first->height() - 1.05) < 0.01);
    // Tables 1 and 2 must sit side by side for this to measure the gap: with a first card 200 px
    // wide at x = 0, the second starts at 212.
    QCOMPARE(second->x() - first->x() - first->width(), 12.0);
    app.shoot(QStringLiteral("overview-occupied-1280"));
    app.resize(QSize(800, 600));
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_5")));
    app.shoot(QStringLiteral("overview-occupied-800"));

    app.click(QStringLiteral("signOutButton"));
    QTRY_VERIFY(app.find(QStringLiteral("loginScreen")));
}

void TableOverviewScreenTest::dialogPaysAndFreesTheTable()
{
    ScreenFixture fixture;
    // The order is kept because its id is needed for the payment check at the end. Both lines cost
    // 30000, so it does not matter which of them the cancel clicks below hit.
    const Order order = orderOn(fixture.db, 2, 2, 30000);
    RunningApp app;
    signIn(app);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_2")));
    app.click(QStringLiteral("tableCard_2"));
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderPayButton")));
    QCOMPARE(app.text(QStringLiteral("tableOrderAmountDue")), QStringLiteral("60,000 ກີບ"));
    const QStringList names = app.accessibleNames();
    for (const QString& name : {QStringLiteral("ຍົກເລີກ Dish 0 (ລາວ)"), QStringLiteral("ພິມໃບບິນ (ບໍ່ທັນຊຳລະ)"),
                                QStringLiteral("ຊຳລະເງິນ"), QStringLiteral("ເພີ່ມລາຍການ"), QStringLiteral("ປິດ")})
        QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" not in ") + names.join(u'|')));
    QVERIFY2(!names.join(u'|').contains(u'['), qPrintable(names.join(u'|')));

    // Cancelling a line already sent asks first; "ຍົກເລີກ" keeps it, and the buttons stay put.
    app.click(QStringLiteral("tableOrderCancelLine"));
    QTRY_VERIFY(app.find(QStringLiteral("confirmCancelButton")));
    app.shoot(QStringLiteral("dialog-cancel-line-1280"));
    app.click(QStringLiteral("confirmCancelButton"));
    QTRY_VERIFY(!app.find(QStringLiteral("confirmCancelButton")));
    // Backing out of the question must not have written anything.
    QCOMPARE(
        fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_items WHERE is_cancelled = 1")).toInt(),
        0);
    // The question's closing transition keeps the dialog under it from input for a moment.
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderCancelLine"))->isEnabled());
    QTest::qWait(400);
    // Taken in scene coordinates before the bill gets shorter and compared after the cancellation,
    // so a pay button that shifts with the list fails the test.
    const qreal payY = app.find(QStringLiteral("tableOrderPayButton"))->mapToScene({0, 0}).y();
    app.click(QStringLiteral("tableOrderCancelLine"));
    QTRY_VERIFY(app.find(QStringLiteral("confirmActionButton")));
    QVERIFY(!app.find(QStringLiteral("confirmActionButton"))->isEnabled()); // a reason first
    app.click(QStringLiteral("voidReason_1"));
    QTRY_VERIFY(app.find(QStringLiteral("confirmActionButton"))->isEnabled());
    app.shoot(QStringLiteral("dialog-void-reason-1280"));
    app.click(QStringLiteral("confirmActionButton"));
    QTRY_COMPARE(app.text(QStringLiteral("tableOrderAmountDue")), QStringLiteral("30,000 ກີບ"));
    QCOMPARE(app.find(QStringLiteral("tableOrderPayButton"))->mapToScene({0, 0}).y(), payY);
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT reason FROM order_voids")).toString(),
             QStringLiteral("ສັ່ງຜິດ"));
    app.shoot(QStringLiteral("dialog-1280"));

    // The till's one payment dialog, over the table's dialog.
    QTest::qWait(400); // the question's closing transition
    app.click(QStringLiteral("tableOrderPayButton"));
    QTRY_VERIFY(app.find(QStringLiteral("cashField")));
    QCOMPARE(app.text(QStringLiteral("payAmountDue")), QStringLiteral("30,000 ກີບ"));
    // Typed with its thousands separator, which the field has to accept: 100,000 - 30,000 leaves
    // 70,000 in change.
    app.setText(QStringLiteral("cashField"), QStringLiteral("100,000"));
    QCOMPARE(app.text(QStringLiteral("payChange")), QStringLiteral("70,000 ກີບ"));
    app.shoot(QStringLiteral("payment-cash-1280"));
    app.click(QStringLiteral("method_qr"));
    QTRY_VERIFY(!app.find(QStringLiteral("cashField")));
    app.resize(QSize(800, 600));
    app.click(QStringLiteral("method_cash"));
    QTRY_COMPARE(app.text(QStringLiteral("cashField")), QStringLiteral("100,000")); // kept across methods
    app.shoot(QStringLiteral("payment-cash-800"));
    app.click(QStringLiteral("method_qr"));
    // The method selected last is the one that counts: the cash amount typed earlier is still
    // remembered, yet the order must be stored as paid by qr.
    app.click(QStringLiteral("confirmButton"));
    QTRY_VERIFY(!app.find(QStringLiteral("tableOrderDialog")) &&
                !app.find(QStringLiteral("tableOrderPayButton")));
    QTRY_COMPARE(app.text(QStringLiteral("messageText")), QStringLiteral("✓ ຊຳລະສຳເລັດ"));
    QTRY_COMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_2"))),
                 (QStringList{QStringLiteral("ໂຕະ 2"), QStringLiteral("ວ່າງ")}));
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT payment_method FROM orders WHERE id = ?"), {order.id})
                 .toString(),
             QStringLiteral("qr"));
}

void TableOverviewScreenTest::failingReadShowsTheErrorUntilTheNextGoodOne()
{
    ScreenFixture fixture;
    orderOn(fixture.db, 1, 1);
    RunningApp app;
    signIn(app);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_1")));

    // Renaming the table makes the overview's query fail while its rows are kept, so renaming it
    // back is enough for card 1 to return. The error text is expected to carry the missing table's
    // name.
    fixture.db.executeScript(QStringLiteral("ALTER TABLE order_items RENAME TO order_items_away"));
    app.click(QStringLiteral("reloadButton"));
    QTRY_VERIFY(app.find(QStringLiteral("errorText")));
    // A failed read replaces the cards instead of leaving old figures on screen.
    QVERIFY(!app.find(kCards));
    QVERIFY(app.text(QStringLiteral("errorText")).contains(QStringLiteral("order_items")));
    QVERIFY(!app.text(QStringLiteral("errorText")).contains(QStringLiteral("Exception: ")));
    app.shoot(QStringLiteral("overview-error-1280"));
    app.resize(QSize(800, 600));
    app.shoot(QStringLiteral("overview-error-800"));
    app.click(QStringLiteral("retryButton"));
    QVERIFY(app.find(QStringLiteral("errorText"))); // still failing

    fixture.db.executeScript(QStringLiteral("ALTER TABLE order_items_away RENAME TO order_items"));
    app.click(QStringLiteral("retryButton"));
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_1")));
    QVERIFY(!app.find(QStringLiteral("errorText")));
}

void TableOverviewScreenTest::timerRefreshesUnderTheDialog()
{
    ScreenFixture fixture;
    orderOn(fixture.db, 3, 1);
    RunningApp app;
    signIn(app);
    QObject* vm = overviewModel(app);
    QVERIFY(vm);
    QCOMPARE(vm->property("refreshIntervalMs").toInt(), 10000);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_3")));
    app.click(QStringLiteral("tableCard_3"));
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderPayButton")));

    // The default of 10 seconds is longer than the 5 seconds QTRY waits, so the interval is
    // shortened. This happens with the dialog already open, and nothing clicks reload, so only the
    // timer can bring table 1's new order to its card.
    vm->setProperty("refreshIntervalMs", 100);
    orderOn(fixture.db, 1, 4);
    QTRY_COMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_1"))).value(1),
                 QStringLiteral("4 ລາຍການ"));
    QVERIFY(app.find(QStringLiteral("tableOrderPayButton"))); // the dialog stayed open meanwhile
}

void TableOverviewScreenTest::keyboardOpensAndClosesTheDialog()
{
    ScreenFixture fixture;
    orderOn(fixture.db, 1, 2);
    RunningApp app;
    signIn(app);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_1")));
    QQuickItem* card = app.find(QStringLiteral("tableCard_1"));
    // The tab reason makes the focus count as keyboard focus, which is what Qt Quick Controls uses
    // to decide on showing a focus ring.
    card->forceActiveFocus(Qt::TabFocusReason);
    app.shoot(QStringLiteral("overview-keyboard-focus"));
    QTest::keyClick(app.window(), Qt::Key_Return);
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderPayButton")));
    // Tab walks the dialog's controls with a visible ring; Enter presses the focused one.
    QTest::keyClick(app.window(), Qt::Key_Tab);
    app.shoot(QStringLiteral("dialog-keyboard-focus"));
    QQuickItem* pay = app.find(QStringLiteral("tableOrderPayButton"));
    // Focus is set directly so that the test does not depend on how many controls Tab passes
    // before the pay button.
    pay->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(app.window(), Qt::Key_Return);
    // The payment dialog opens with the cash field in focus: Enter there pays the exact amount.
    QTRY_VERIFY(app.find(QStringLiteral("cashField")) &&
                app.find(QStringLiteral("cashField"))->hasActiveFocus());
    QTest::keyClick(app.window(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("changeAmount")), 10000);
    QCOMPARE(app.text(QStringLiteral("changeAmount")), QStringLiteral("0 ກີບ"));
    QTRY_VERIFY(!app.find(QStringLiteral("tableOrderPayButton")));
    // The query needs no WHERE because this is still the only order; the one for table 3 is added
    // later.
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT status FROM orders")).toString(),
             QStringLiteral("paid"));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("changeAmount")));
    // An occupied table's dialog closes on Escape.
    orderOn(fixture.db, 3, 1);
    app.click(QStringLiteral("reloadButton"));
    // An occupied card has three texts and a free one two. Waiting for the third matters, since
    // activating a card that is still free would open the order-taking screen instead of the
    // dialog.
    QTRY_COMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_3"))).size(), 3);
    app.click(QStringLiteral("tableCard_3"));
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderPayButton")));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("tableOrderPayButton")));
    // A free table's card opens the order-taking screen for that table.
    QQuickItem* free = app.find(QStringLiteral("tableCard_2"));
    free->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(app.window(), Qt::Key_Return);
    QTRY_VERIFY(topPage(app) && topPage(app)->property("tableNumber").toString() == QLatin1String("2"));
}

void TableOverviewScreenTest::addItemsAndWalkInOpenTheOrderTakingScreen()
{
    ScreenFixture fixture;
    orderOn(fixture.db, 4, 1);
    RunningApp app;
    signIn(app);
    QTRY_VERIFY(app.find(QStringLiteral("tableCard_4")));
    QObject* shell = nullptr;
    // Remembers the page at the bottom of the stack, to tell later whether another one lies over
    // it. The inner parentheses mark the assignment as intended, and it is repeated until the
    // stack is at rest.
    QTRY_VERIFY((shell = topPage(app)));
    app.click(QStringLiteral("tableCard_4"));
    QTRY_VERIFY(app.find(QStringLiteral("tableOrderAddItemsButton")));
    app.click(QStringLiteral("tableOrderAddItemsButton"));
    QTRY_VERIFY(topPage(app) && topPage(app) != shell);
    QObject* cashier = topPage(app);
    QCOMPARE(cashier->property("tableNumber").toString(), QStringLiteral("4"));
    QCOMPARE(cashier->property("tableId").toLongLong(), 4);
    QTRY_VERIFY(!app.find(QStringLiteral("tableOrderDialog")));

    // What the order-taking screen sends adds to the card once it closes (1 + 3 units).
    orderOn(fixture.db, 4, 3);
    // Invoking closed by name stands in for the cashier finishing on that screen, here with true
    // because items were added; the walk-in below passes false.
    QVERIFY(QMetaObject::invokeMethod(cashier, "closed", Q_ARG(bool, true)));
    // The same page object must come back, not a rebuilt one.
    QTRY_COMPARE(topPage(app), shell);
    QTRY_COMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_4"))).value(1),
                 QStringLiteral("4 ລາຍການ"));

    app.click(QStringLiteral("walkInButton"));
    QTRY_VERIFY(topPage(app) && topPage(app) != shell);
    // A walk-in has no table, and QML may hand that over as undefined or as null, so both are
    // accepted.
    QVERIFY(!topPage(app)->property("tableId").isValid() || topPage(app)->property("tableId").isNull());
    QVERIFY(QMetaObject::invokeMethod(topPage(app), "closed", Q_ARG(bool, false)));
    QTRY_COMPARE(topPage(app), shell);
}

void TableOverviewScreenTest::pullingTheGridDownReloads()
{
    ScreenFixture fixture;
    RunningApp app;
    signIn(app);
    QQuickItem* grid = nullptr;
    QTRY_VERIFY((grid = app.find(kCards)));
    // Written after the grid has appeared, so card 1 can show it only after another read.
    orderOn(fixture.db, 1, 2);
    QPoint at = grid->mapToScene(QPointF(grid->width() / 2, 300)).toPoint();
    QTest::mousePress(app.window(), Qt::LeftButton, {}, at);
    // A grid takes a press for a drag only when it sees the pointer travel, so the pull is made of
    // 20 moves of 15 px, 300 px in all, with 16 ms before each.
    for (int i = 0; i < 20; ++i) {
        at.ry() += 15;
        QTest::mouseMove(app.window(), at, 16);
    }
    QTest::mouseRelease(app.window(), Qt::LeftButton, {}, at, 16);
    QTRY_COMPARE(RunningApp::visibleTexts(app.find(QStringLiteral("tableCard_1"))).value(1),
                 QStringLiteral("2 ລາຍການ"));
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TableOverviewScreenTest)
#include "table_overview_screen_test.moc"
