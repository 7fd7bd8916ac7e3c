// The order-taking screen from outside: layout at its widths, the menu grid, the cart panel and
// its dialogs, and sending a table's order to the kitchen.
#include "sales_screen_helpers.h"
#include "services/readable_errors.h"

#include <QtQml/QQmlExtensionPlugin>

// Drives the order-taking screen through its visible controls and checks what a cashier would see,
// along with the cart, the message bar and the stored orders. A SalesRun holds the seeded database
// and the running app; openCashierScreen brings up the screen, for a walk-in or for a table, and
// the tests then tap controls found by their accessible names. Some steps go straight to the
// view-model by method name, to set up a state quickly. Whatever the screen reads on opening, such
// as extra menu items or VAT, has to be set before it is opened.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

class CashierScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test; the slots ending in _data feed the test of the
    // same name, one run for each row.
    void initTestCase() { prepareScreens(); }
    void menuAndCartSideBySideAboveSevenHundred_data();
    void menuAndCartSideBySideAboveSevenHundred();
    void gridColumnsFollowItsWidth_data();
    void gridColumnsFollowItsWidth();
    void tapsOnCardsFillTheCart();
    void failedLoadShowsTheErrorPanelOnlyWithoutItems();
    void discountDialog_data();
    void discountDialog();
    void noteIsTrimmedAndLimited();
    void tableModeKeepsItsTableAfterClearing();
    void walkInIsTakeAwayUntilATableIsChosen_data();
    void walkInIsTakeAwayUntilATableIsChosen();
    void sendingTwiceStoresOneOrderAndReportsTheKitchen();
    void failedStoreKeepsTheCart();
    void everyControlHasAnAccessibleName();
    void twelveItemsFitWithoutScrolling_data();
    void twelveItemsFitWithoutScrolling();
    void screenshots_data();
    void screenshots();
};

// The two rows sit on either side of the limit: 701 is the first width with the cart beside the
// menu, and 700 itself still stacks them.
void CashierScreenTest::menuAndCartSideBySideAboveSevenHundred_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::addRow("701") << 701 << true;
    QTest::addRow("700") << 700 << false;
}

void CashierScreenTest::menuAndCartSideBySideAboveSevenHundred()
{
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    SalesRun run(QSize(width, 700));
    QVERIFY(openCashierScreen(run.app));
    QQuickItem* grid = run.app.find(QStringLiteral("menuGrid"));
    QQuickItem* panel = run.app.find(QStringLiteral("cartPanel"));
    QVERIFY(grid && panel);
    if (sideBySide) {
        QCOMPARE(panel->y(), 0.0);
        // Strictly greater, because the divider takes some room between the two.
        QVERIFY(panel->x() > grid->width());
        // Seven shares to the menu, three to the cart.
        QVERIFY(qAbs(grid->width() / (grid->width() + panel->width()) - 0.7) < 0.01);
    } else {
        // Stacked, both take the full width and share the height five to three, so the grid gets
        // 5/8 = 0.625 of the two together. The divider is left out of the sum, and the tolerance
        // allows for whole pixels.
        QCOMPARE(panel->x(), 0.0);
        QCOMPARE(panel->width(), grid->width());
        QVERIFY(panel->y() > grid->height());
        QVERIFY(qAbs(grid->height() / (grid->height() + panel->height()) - 5.0 / 8) < 0.01);
    }
}

void CashierScreenTest::gridColumnsFollowItsWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("columns");
    // Side by side the grid gets 70 % of what the divider leaves; stacked it gets the full width.
    // Columns are as many 150-pixel cards as fit beside each other.
    QTest::addRow("grid 901") << 1288 << 901 << 5;
    QTest::addRow("grid 900") << 1287 << 900 << 5;
    QTest::addRow("grid 601") << 601 << 601 << 3;
    QTest::addRow("grid 600") << 600 << 600 << 3;
}

void CashierScreenTest::gridColumnsFollowItsWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, gridWidth);
    QFETCH(int, columns);
    SalesRun run(QSize(windowWidth, 900));
    QVERIFY(openCashierScreen(run.app));
    QQuickItem* grid = run.app.find(QStringLiteral("menuGrid"));
    // The width is checked first, so a change in the layout shows up here and not as a puzzling
    // column count.
    QCOMPARE(int(grid->width()), gridWidth);
    // Count the cards on the first row as a person would see them.
    QSet<int> firstRow;
    const QList<QQuickItem*> cards = allNamed(run.app, QStringLiteral("menuItemCard"));
    // Cards whose top lies within 100 pixels of the grid's top belong to the first row. Collecting
    // their left edges in a set counts distinct columns.
    for (QQuickItem* item : cards)
        if (item->mapToScene({0, 0}).y() < grid->mapToScene({0, 0}).y() + 100)
            firstRow << int(item->mapToScene({0, 0}).x());
    // The menu has just 4 cards, so a grid of 5 columns can show only 4 in its first row. The
    // property proves the column count, and the smaller of the two numbers is what can be seen.
    QCOMPARE(grid->property("columns").toInt(), columns);
    QCOMPARE(firstRow.size(), std::min(columns, int(cards.size())));
}

void CashierScreenTest::tapsOnCardsFillTheCart()
{
    SalesRun run;
    QVERIFY(openCashierScreen(run.app));
    QVERIFY(showsText(run.app, QStringLiteral("ເລືອກອາຫານ\nເພື່ອເພີ່ມໃນຕະກ້າ")));
    QVERIFY(showsText(run.app, QStringLiteral("0 ລາຍການ")));
    // An empty cart offers neither clearing nor a discount, while the pay button is there but
    // disabled. Tests that need those controls therefore add an item first.
    QVERIFY(!control(run.app, QStringLiteral("ລ້າງຕະກ້າ")));
    QVERIFY(!control(run.app, QStringLiteral("ເພີ່ມສ່ວນຫຼຸດ")));
    QVERIFY(!control(run.app, QStringLiteral("ຊຳລະເງິນ"))->isEnabled());

    // The sold-out item keeps its card, but two taps on it must leave the cart empty.
    run.addToCart(QStringLiteral("ນ້ຳສົ້ມ"), 2); // sold out
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 0);
    run.addToCart(QStringLiteral("ກາເຟ"), 2);
    run.addToCart(QStringLiteral("ຊາ"));
    // Rows are lines and itemCount is units: two coffees and a tea make 2 rows and a count of 3.
    QTRY_COMPARE(allNamed(run.app, QStringLiteral("cartItemRow")).size(), 2);
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 3);
    QVERIFY(control(run.app, QStringLiteral("3 ລາຍການ")));
    QVERIFY(showsText(run.app, QStringLiteral("62,500 ກີບ")));

    // The food chip shows only fried rice; "ທັງໝົດ" brings everything back.
    tap(run.app, QStringLiteral("ອາຫານ"));
    QTRY_COMPARE(allNamed(run.app, QStringLiteral("menuItemCard")).size(), 1);
    tap(run.app, QStringLiteral("ທັງໝົດ"));
    QTRY_COMPARE(allNamed(run.app, QStringLiteral("menuItemCard")).size(), 4);

    // Minus on the last unit of tea removes its line; the review sheet follows the cart.
    tap(run.app, QStringLiteral("ລົດ ຊາ"));
    QTRY_COMPARE(allNamed(run.app, QStringLiteral("cartItemRow")).size(), 1);
    // This control carries the unit count as its name, so after the tea is gone it is found under
    // 2 and no longer under 3. Tapping it opens the review sheet.
    tap(run.app, QStringLiteral("2 ລາຍການ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("orderReviewSheet")));
    QTRY_VERIFY(allNamed(run.app, QStringLiteral("reviewRow")).size() == 1);
    QTest::qWait(400); // the sheet slides in
    // The cart panel has a minus button with the same name, so the search is limited to the sheet.
    // The button is looked up again on each pass because the first click changes the cart behind
    // it. Two coffees go from 2 to 1 to 0.
    for (int i = 0; i < 2; ++i)
        run.app.click(
            control(run.app, QStringLiteral("ລົດ ກາເຟ"), run.app.find(QStringLiteral("orderReviewSheet"))));
    QTRY_VERIFY(showsText(run.app, QStringLiteral("ບໍ່ມີລາຍການ")));
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 0);
}

// A failed load has two outcomes, depending on whether the screen already has a menu: with one it
// keeps it quietly, without one it shows the error panel.
void CashierScreenTest::failedLoadShowsTheErrorPanelOnlyWithoutItems()
{
    SalesRun run;
    QVERIFY(openCashierScreen(run.app));
    QCOMPARE(allNamed(run.app, QStringLiteral("menuItemCard")).size(), 4);

    // A reload that fails keeps the menu on screen and says nothing.
    run.fixture.db.execute(QStringLiteral("ALTER TABLE menu_items RENAME TO menu_items_away"));
    tap(run.app, QStringLiteral("ໂຫລດໃໝ່"));
    QVERIFY(!run.app.find(QStringLiteral("errorView")));
    QCOMPARE(allNamed(run.app, QStringLiteral("menuItemCard")).size(), 4);
    QVERIFY(run.message().isEmpty());
    run.app.click(QStringLiteral("backButton"));
    // The old screen has to be gone before the next one is opened, or the lookup could find the
    // one that still holds its menu.
    QTRY_VERIFY(!run.app.find(QStringLiteral("cashierScreen")));

    // A screen that never loaded shows the error panel; its retry loads the menu.
    QVERIFY(openCashierScreen(run.app));
    QTRY_VERIFY(run.app.find(QStringLiteral("errorView")));
    QVERIFY(showsText(run.app, QStringLiteral("no such table: menu_items")));
    // Restored before the retry, so that the button alone is enough to bring the four cards back.
    run.fixture.db.execute(QStringLiteral("ALTER TABLE menu_items_away RENAME TO menu_items"));
    tap(run.app, QStringLiteral("ລອງໃຫມ່"));
    QTRY_VERIFY(!run.app.find(QStringLiteral("errorView")));
    QCOMPARE(allNamed(run.app, QStringLiteral("menuItemCard")).size(), 4);
}

void CashierScreenTest::discountDialog_data()
{
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("total");

    // Cart: 2 × coffee + tea = 62,500.
    QTest::addRow("percent 150 takes everything") << true << "150" << 0.0;
    QTest::addRow("percent 10") << true << "10" << 56250.0;
    QTest::addRow("amount 5000") << false << "5000" << 57500.0;
    QTest::addRow("amount with comma is no discount") << false << "5,000" << 62500.0;
    QTest::addRow("letters are no discount") << false << "abc" << 62500.0;
    QTest::addRow("empty is no discount") << true << "" << 62500.0;
}

void CashierScreenTest::discountDialog()
{
    QFETCH(bool, percent);
    QFETCH(QString, typed);
    QFETCH(double, total);
    SalesRun run;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"), 2);
    run.addToCart(QStringLiteral("ຊາ"));
    // An earlier discount is replaced by whatever the dialog confirms.
    QMetaObject::invokeMethod(run.screenModel(), "applyDiscount", Q_ARG(QString, QStringLiteral("1000")),
                              Q_ARG(bool, false));
    tap(run.app, QStringLiteral("ແກ້ໄຂສ່ວນຫຼຸດ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("discountField")));
    // It always opens on the amount side with an empty field.
    QCOMPARE(run.app.text(QStringLiteral("discountField")), QString());
    // Amount is the side shown first, so only the percent rows have to switch.
    if (percent)
        tap(run.app, QStringLiteral("ເປີເຊັນ (%)"));
    run.app.setText(QStringLiteral("discountField"), typed);
    tap(run.app, QStringLiteral("ຢືນຢັນ"));
    QVERIFY(popupsGone(run.app));
    QCOMPARE(run.cart()->property("total").toDouble(), total);
    // The expected total decides which look is right: the subtotal line and the "edit" button
    // appear only while a discount is in force.
    const bool discounted = total < 62500;
    QCOMPARE(showsText(run.app, QStringLiteral("ລວມຍ່ອຍ:")), discounted);
    QCOMPARE(control(run.app, discounted ? QStringLiteral("ແກ້ໄຂສ່ວນຫຼຸດ") : QStringLiteral("ເພີ່ມສ່ວນຫຼຸດ")) !=
                 nullptr,
             true);
    if (discounted) {
        // The red cross removes it again.
        tap(run.app, QStringLiteral("ລຶບສ່ວນຫຼຸດ"));
        // Back to the full price of the cart, 62,500, not to the earlier discount of 1,000.
        QCOMPARE(run.cart()->property("total").toDouble(), 62500.0);
        QVERIFY(!showsText(run.app, QStringLiteral("ລວມຍ່ອຍ:")));
    }
}

void CashierScreenTest::noteIsTrimmedAndLimited()
{
    SalesRun run;
    QVERIFY(openCashierScreen(run.app));
    run.addToCart(QStringLiteral("ກາເຟ"));
    // The control's name holds the current note, or the hint when there is none, followed by the
    // item. Finding it under a given name is therefore also the check of what the line shows.
    tap(run.app, QStringLiteral("ໝາຍເຫດ: ເພີ່ມໝາຍເຫດ... (ກາເຟ)"));
    QTRY_VERIFY(run.app.find(QStringLiteral("noteField")));
    QCOMPARE(run.app.find(QStringLiteral("noteField"))->property("maximumLength").toInt(), 50);
    // Spaces at both ends are cut off, but those between words would stay.
    run.app.setText(QStringLiteral("noteField"), QStringLiteral("  ບໍ່ໃສ່ນ້ຳຕານ  "));
    tap(run.app, QStringLiteral("ບັນທຶກ"));
    QVERIFY(popupsGone(run.app));
    QVERIFY(control(run.app, QStringLiteral("ໝາຍເຫດ: ບໍ່ໃສ່ນ້ຳຕານ (ກາເຟ)")));

    // Only spaces: the line shows the hint again.
    tap(run.app, QStringLiteral("ໝາຍເຫດ: ບໍ່ໃສ່ນ້ຳຕານ (ກາເຟ)"));
    // The dialog opens with the note as it was stored, so the trimmed text is what comes back.
    QTRY_COMPARE(run.app.text(QStringLiteral("noteField")), QStringLiteral("ບໍ່ໃສ່ນ້ຳຕານ"));
    run.app.setText(QStringLiteral("noteField"), QStringLiteral("   "));
    tap(run.app, QStringLiteral("ບັນທຶກ"));
    QTRY_VERIFY(control(run.app, QStringLiteral("ໝາຍເຫດ: ເພີ່ມໝາຍເຫດ... (ກາເຟ)")));
}

void CashierScreenTest::tableModeKeepsItsTableAfterClearing()
{
    SalesRun run;
    // Opened for a table, the screen is a step in that table's visit: it offers a way back and no
    // sign-out, the reverse of the walk-in test below.
    QVERIFY(openCashierScreen(run.app, run.tables[1], QStringLiteral("2")));
    QCOMPARE(run.app.text(QStringLiteral("screenTitle")), QStringLiteral("ໂຕະ 2 — ເພີ່ມລາຍການ"));
    QVERIFY(!control(run.app, QStringLiteral("ອອກຈາກລະບົບ")));
    QVERIFY(control(run.app, QStringLiteral("ກັບຄືນ")));
    run.addToCart(QStringLiteral("ກາເຟ"));
    tap(run.app, QStringLiteral("ລ້າງຕະກ້າ"));
    // The first tap only asks; this one is the answer in the dialog, under a shorter name.
    tap(run.app, QStringLiteral("ລ້າງ"));
    QVERIFY(popupsGone(run.app));
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 0);
    QCOMPARE(run.app.text(QStringLiteral("cartTableNumber")), QStringLiteral("2"));
    // A later send still goes to table 2.
    run.addToCart(QStringLiteral("ເຂົ້າຜັດ"));
    // Set up before the send, since storing the order is followed by printing it.
    SalesPrinters printers;
    tap(run.app, QStringLiteral("ສ່ົງໄປຄົວ"));
    // A successful send closes the screen by itself, which also tells the test that the order has
    // been stored.
    QTRY_VERIFY(!run.app.find(QStringLiteral("cashierScreen")));
    // The database starts without orders, so the one row found is the order just sent. It must
    // carry the id of table 2, although the cart was cleared in between.
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT table_id FROM orders")).toLongLong(),
             run.tables[1]);
}

void CashierScreenTest::walkInIsTakeAwayUntilATableIsChosen_data()
{
    QTest::addColumn<int>("tables");
    QTest::addRow("three tables") << 3;
    QTest::addRow("no tables") << 0;
}

void CashierScreenTest::walkInIsTakeAwayUntilATableIsChosen()
{
    QFETCH(int, tables);
    SalesRun run(QSize(1280, 800), tables);
    QVERIFY(openCashierScreen(run.app));
    QCOMPARE(run.app.text(QStringLiteral("screenTitle")), QStringLiteral("My Restaurant"));
    QVERIFY(control(run.app, QStringLiteral("ອອກຈາກລະບົບ")));
    // Take-away, no table, whether or not there are tables to choose from.
    QVERIFY(control(run.app, QStringLiteral("ໂຕະ: ກັບບ້ານ")));
    // The cart holds a dash for its table number until a table is chosen, with the same result for
    // three tables and for none.
    QCOMPARE(run.cart()->property("tableNumber").toString(), QStringLiteral("\u2014"));
}

void CashierScreenTest::sendingTwiceStoresOneOrderAndReportsTheKitchen()
{
    SalesRun run;
    // The kitchen printer refuses its job, so the order can be stored but not printed.
    SalesPrinters printers(SalesPrinters::Kitchen::Refusing);
    QVERIFY(openCashierScreen(run.app, run.tables[0], QStringLiteral("1")));
    run.addToCart(QStringLiteral("ກາເຟ"), 2);
    run.addToCart(QStringLiteral("ຊາ"));
    QQuickItem* send = control(run.app, QStringLiteral("ສ່ົງໄປຄົວ"));
    QVERIFY(send);
    // Both clicks go to the same button, found once, with no wait between them. The second must be
    // ignored while the first send is under way, or the kitchen would get the order twice.
    run.app.click(send);
    run.app.click(send);
    // Longer than the usual five seconds, because the screen closes only after the refused print
    // has been given up.
    QTRY_VERIFY_WITH_TIMEOUT(!run.app.find(QStringLiteral("cashierScreen")), 10000);
    QCOMPARE(run.orderCount(), 1);
    QCOMPARE(run.fixture.db.scalar(QStringLiteral("SELECT status FROM orders")).toString(),
             QStringLiteral("pending"));
    // The order is safe in the database, so this is a warning and not an error. It names the
    // kitchen as the place that failed and must not blame the front counter.
    QCOMPARE(run.messageKind(), QStringLiteral("warning"));
    QVERIFY2(run.message().startsWith(QStringLiteral("⚠ Order ບັນທຶກສຳເລັດ ແຕ່ພິມບໍ່ໄດ້ — ຄົວ: ")),
             qPrintable(run.message()));
    QVERIFY(!run.message().contains(QStringLiteral("ໜ້າຮ້ານ")));
}

void CashierScreenTest::failedStoreKeepsTheCart()
{
    SalesRun run;
    QVERIFY(openCashierScreen(run.app, run.tables[0], QStringLiteral("1")));
    run.addToCart(QStringLiteral("ກາເຟ"));
    // The trigger makes SQLite refuse every new order with this text, while reading still works,
    // so the screen opens and fills as usual and only the store fails.
    run.fixture.db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON orders "
                                          "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    tap(run.app, QStringLiteral("ສ່ົງໄປຄົວ"));
    QTRY_COMPARE(run.messageKind(), QStringLiteral("error"));
    QCOMPARE(run.message(), ReadableErrors::kDiskFull); // in words, not SQLite's
    // After the error the cashier can simply try again: the screen stays open, the cart keeps its
    // item, the button is enabled, and no half-stored order is left.
    QVERIFY(run.app.find(QStringLiteral("cashierScreen")));
    QCOMPARE(run.cart()->property("itemCount").toLongLong(), 1);
    QVERIFY(control(run.app, QStringLiteral("ສ່ົງໄປຄົວ"))->isEnabled());
    QCOMPARE(run.orderCount(), 0);
}

void CashierScreenTest::everyControlHasAnAccessibleName()
{
    SalesRun run(QSize(1024, 768));
    QVERIFY(openCashierScreen(run.app));
    // With an empty cart the discount button is missing and the pay button is disabled, so neither
    // dialog could be opened.
    run.addToCart(QStringLiteral("ກາເຟ"));
    // Collects the names anew on each call, so it covers whatever is open at that moment. The
    // label goes into the failure message to tell the three states apart.
    const auto check = [&](const char* where) {
        const QStringList names = run.app.accessibleNames();
        for (const QString& name : names)
            QVERIFY2(!name.startsWith(u'['),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(where), name)));
    };
    check("screen");
    tap(run.app, QStringLiteral("ເພີ່ມສ່ວນຫຼຸດ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("discountField")));
    check("discount");
    QTest::keyClick(run.app.window(), Qt::Key_Escape);
    QVERIFY(popupsGone(run.app));
    tap(run.app, QStringLiteral("ຊຳລະເງິນ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("cashField")));
    check("payment");
}

namespace {
// A café's menu of 16: the four the sales menu has and twelve more, some with long names.
void addTwelveItems(SalesRun& run)
{
    MenuService menu(run.fixture.db);
    const QStringList names = {
        QStringLiteral("ກາເຟເຢັນ"),  QStringLiteral("ຊາຂຽວນົມສົດ"),   QStringLiteral("ໂກໂກ້"),
        QStringLiteral("ນ້ຳໝາກພ້າວ"), QStringLiteral("ສະມູດຕີ້ໝາກມ່ວງ"), QStringLiteral("ນ້ຳດື່ມ"),
        QStringLiteral("ເຝີ"),       QStringLiteral("ເຂົ້າປຽກເສັ້ນ"),   QStringLiteral("ລາບໄກ່"),
        QStringLiteral("ຕຳໝາກຫຸ່ງ"),  QStringLiteral("ເຂົ້າຈີ່ປາເຕ້"),    QStringLiteral("ປີ້ງໄກ່")};
    // The first six names go to drinks and the other six to food. Prices rise by 5,000 from 15,000
    // to 70,000 for the last item, so the cards also carry amounts of ordinary length.
    for (int i = 0; i < names.size(); ++i)
        menu.createItem(QString::number(i < 6 ? run.menu.drinks : run.menu.food), std::nullopt,
                        QStringLiteral("Item %1").arg(i), names[i], QStringLiteral("kitchen"),
                        15000 + 5000 * i);
}
} // namespace

// Both larger windows must show the whole menu of 4 + 12 = 16 items at once. At 800x600 six whole
// cards are enough.
void CashierScreenTest::twelveItemsFitWithoutScrolling_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("atLeast");
    QTest::addRow("1366x768") << QSize(1366, 768) << 16;
    QTest::addRow("1024x768") << QSize(1024, 768) << 16;
    QTest::addRow("800x600") << QSize(800, 600) << 6;
}

void CashierScreenTest::twelveItemsFitWithoutScrolling()
{
    QFETCH(QSize, size);
    QFETCH(int, atLeast);
    SalesRun run(size);
    // Added before the screen opens, since that is when it loads the menu.
    addTwelveItems(run);
    QVERIFY(openCashierScreen(run.app));
    QQuickItem* grid = run.app.find(QStringLiteral("menuItems"));
    QVERIFY(grid);
    QTRY_COMPARE(allNamed(run.app, QStringLiteral("menuItemCard")).size() >= 4, true);
    int whole = 0;
    for (QQuickItem* card : allNamed(run.app, QStringLiteral("menuItemCard"))) {
        // The card's corners are turned into the grid's coordinates, so a card scrolled or cut off
        // at the edge can be told from a whole one. Half a pixel of tolerance allows for
        // fractional sizes.
        const QRectF box = card->mapRectToItem(grid, QRectF(0, 0, card->width(), card->height()));
        if (box.top() >= 0 && box.bottom() <= grid->height() + 0.5 && box.right() <= grid->width() + 0.5)
            ++whole;
    }
    // Reports the number found, which shows how far a layout change has missed the target.
    QVERIFY2(whole >= atLeast, qPrintable(QStringLiteral("%1 whole cards").arg(whole)));
    run.app.shoot(QStringLiteral("cashier-16-items-") +
                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

void CashierScreenTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("1280x800") << QSize(1280, 800);
    QTest::addRow("1024x768") << QSize(1024, 768);
    QTest::addRow("800x600") << QSize(800, 600);
}

void CashierScreenTest::screenshots()
{
    // True both when the variable is unset and when it is set to nothing.
    if (qEnvironmentVariableIsEmpty("ZOLVO_SCREENSHOT_DIR"))
        QSKIP("screenshots only when ZOLVO_SCREENSHOT_DIR is set");
    QFETCH(QSize, size);
    const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    SalesRun run(size);
    // VAT is switched on before the screen opens, so the pictures include it.
    run.setVat(true);
    QVERIFY(openCashierScreen(run.app));
    // Through the view-model: on small windows some cards start below the fold.
    for (const QString& id : {run.menu.coffee, run.menu.coffee, run.menu.tea, run.menu.rice})
        QMetaObject::invokeMethod(run.screenModel(), "addItem", Q_ARG(QString, id));
    QMetaObject::invokeMethod(run.screenModel(), "saveNote", Q_ARG(QString, run.menu.coffee),
                              Q_ARG(QString, QStringLiteral("ບໍ່ໃສ່ນ້ຳຕານ")));
    QMetaObject::invokeMethod(run.screenModel(), "applyDiscount", Q_ARG(QString, QStringLiteral("10")),
                              Q_ARG(bool, true));
    run.app.shoot(QStringLiteral("cashier-menu-") + tag);
    tap(run.app, QStringLiteral("4 ລາຍການ"));
    // Lets the sheet finish sliding in, or the picture would catch it halfway.
    QTest::qWait(500);
    run.app.shoot(QStringLiteral("cashier-review-") + tag);
    QTest::keyClick(run.app.window(), Qt::Key_Escape);
    // The pay button is tapped only after the sheet has gone and no longer covers it.
    QVERIFY(popupsGone(run.app));
    tap(run.app, QStringLiteral("ຊຳລະເງິນ"));
    QTRY_VERIFY(run.app.find(QStringLiteral("cashField")));
    run.app.setText(QStringLiteral("cashField"), QStringLiteral("150,000"));
    run.app.shoot(QStringLiteral("payment-cash-") + tag);
    tap(run.app, QStringLiteral("ສະແກນ QR"));
    run.app.shoot(QStringLiteral("payment-qr-") + tag);
    tap(run.app, QStringLiteral("ໂອນທະນາຄານ"));
    run.app.shoot(QStringLiteral("payment-bank-") + tag);
}

// As the test class is declared in this .cpp, moc's code for it is included at the very end.
QTEST_MAIN(CashierScreenTest)
#include "cashier_screen_test.moc"
