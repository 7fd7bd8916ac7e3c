// The tables page's logic: numbers, labels, the in-use switch and deletion.
#include "back_office_fixture.h"
#include "back_office_screen.h"
#include "model_checks.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/readable_errors.h"
#include "services/tables_service.h"
#include "viewmodels/table_management_view_model.h"

#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Links the static QML plugin into this test; the two screen tests need its module.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The fixture's message() puts the kind in front of the text, so one comparison checks both. An
// empty string means that no message was shown.
const QString kError = QStringLiteral("error:");

// Finds a row by its exact number, as shown in the model. With no match the map is empty and reads
// as id 0, an empty label and inactive, so a test that expects such values has to make sure first
// that the row exists.
QVariantMap tableNumbered(TableManagementViewModel& vm, const QString& number)
{
    for (const QVariantMap& row : vm.tables()->rows())
        if (row.value(QStringLiteral("number")).toString() == number)
            return row;
    return {};
}
} // namespace

// The first five tests call the view model directly; the last two click through the real page.
// Each one builds its own BackOfficeFixture, so tables added or deleted in one do not reach the
// next.
class TableManagementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void numbersAreTrimmedAndRequired();
    void duplicateNumberIsSaidInLao();
    void emptyLabelKeepsTheStoredOne();
    void closedTablesStayListed();
    void pendingOrderKeepsTheTable();
    void tablesOnScreen();
    void duplicateNumberKeepsTheDialog_data();
    void duplicateNumberKeepsTheDialog();
};

void TableManagementTest::numbersAreTrimmedAndRequired()
{
    // Declared before the view model, so it is destroyed after it and the context stays valid for
    // as long as the view model uses it.
    BackOfficeFixture f;
    TableManagementViewModel vm;
    // Called before setContext(), while the models are still empty, so that their first filling
    // comes after it.
    checkModels(&vm);
    vm.setContext(f.context.get());
    // The fixture starts with five tables; the counts in this file build on that.
    QCOMPARE(vm.tables()->count(), 5);

    // An id of -1 asks for a new table. A number of blanks only counts as empty: the reason goes
    // to the form and nothing is stored.
    QVERIFY(!vm.saveTable(-1, QStringLiteral("   "), QStringLiteral("Garden"), true));
    QCOMPARE(vm.formError(), TableManagementViewModel::kNumberNeeded);
    QCOMPARE(vm.tables()->count(), 5);

    // " 12 " is stored as "12" and a blank label as an empty one. Success also clears the form
    // error left by the refused attempt above.
    QVERIFY(vm.saveTable(-1, QStringLiteral("  12 "), QStringLiteral("  "), true));
    QCOMPARE(vm.formError(), QString());
    QCOMPARE(f.message(), QString());
    const QVariantMap added = tableNumbered(vm, QStringLiteral("12"));
    // Without this the label check below would pass on a row that was not found, because an empty
    // map gives an empty label too.
    QVERIFY(!added.isEmpty());
    QCOMPARE(added.value(QStringLiteral("label")).toString(), QString());
    QVERIFY(added.value(QStringLiteral("isActive")).toBool());
}

void TableManagementTest::duplicateNumberIsSaidInLao()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    QVERIFY(!vm.saveTable(-1, QStringLiteral("3"), QStringLiteral("Again"), true));
    // The refusal appears in the form and not as a page message, and it is the readable text
    // instead of the database's own.
    QCOMPARE(vm.formError(), ReadableErrors::kDuplicateTableNumber);
    QCOMPARE(f.message(), QString());
    QCOMPARE(vm.tables()->count(), 5);
    // The existing table keeps its label, so the refused save did not overwrite it with "Again".
    QCOMPARE(tableNumbered(vm, QStringLiteral("3")).value(QStringLiteral("label")).toString(),
             QStringLiteral("Table 3"));
}

void TableManagementTest::emptyLabelKeepsTheStoredOne()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    // The row is held by its id because the next call changes the number it was found by.
    const int id = tableNumbered(vm, QStringLiteral("2")).value(QStringLiteral("id")).toInt();
    // For an existing table a blank label means no change: the number becomes "2A" while the label
    // stays "Table 2". A label with text replaces the stored one, trimmed, as the next call shows.
    vm.saveTable(id, QStringLiteral(" 2A "), QStringLiteral(" "), true);
    const QVariantMap row = tableNumbered(vm, QStringLiteral("2A"));
    QCOMPARE(row.value(QStringLiteral("label")).toString(), QStringLiteral("Table 2"));
    vm.saveTable(id, QStringLiteral("2A"), QStringLiteral(" Terrace "), true);
    QCOMPARE(tableNumbered(vm, QStringLiteral("2A")).value(QStringLiteral("label")).toString(),
             QStringLiteral("Terrace"));
}

void TableManagementTest::closedTablesStayListed()
{
    BackOfficeFixture f;
    TableManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    const int id = tableNumbered(vm, QStringLiteral("4")).value(QStringLiteral("id")).toInt();
    vm.saveTable(id, QStringLiteral("4"), QString(), false);
    // Closing a table takes it out of the active ones, 5 - 1 = 4, but not off this page, where it
    // can be opened again.
    QCOMPARE(vm.tables()->count(), 5);
    QVERIFY(!tableNumbered(vm, QStringLiteral("4")).value(QStringLiteral("isActive")).toBool());
    QCOMPARE(TablesService(f.db).fetchActive().size(), 4);
    vm.saveTable(id, QStringLiteral("4"), QString(), true);
    QVERIFY(tableNumbered(vm, QStringLiteral("4")).value(QStringLiteral("isActive")).toBool());
}

void TableManagementTest::pendingOrderKeepsTheTable()
{
    BackOfficeFixture f;
    OrderService orders(f.db);
    // An unpaid order on table 5 is what blocks both closing and deleting it below.
    const Order order = orders.createOrder(
        {cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 2)}, {}, 5, 1, 0);
    TableManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    const int id = tableNumbered(vm, QStringLiteral("5")).value(QStringLiteral("id")).toInt();

    // The two refusals take different ways: closing comes from the form, so its reason is the form
    // error, while deleting reports through the page message. Both name the table and the order
    // that holds it.
    QVERIFY(!vm.saveTable(id, QStringLiteral("5"), QString(), false));
    QCOMPARE(vm.formError(), TablesService::kCloseRefused.arg(QStringLiteral("5"), order.orderNumber));
    // Read back from the list: the refused switch must not have changed the stored state.
    QVERIFY(tableNumbered(vm, QStringLiteral("5")).value(QStringLiteral("isActive")).toBool());
    vm.deleteTable(id);
    QCOMPARE(f.message(), kError + TablesService::kDeleteRefused.arg(QStringLiteral("5"), order.orderNumber));
    QCOMPARE(vm.tables()->count(), 5);

    // Paid, the table goes; the order stays, without a table.
    orders.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1);
    // The earlier refusal would otherwise still be there and fail the check for an empty message.
    f.clearMessage();
    vm.deleteTable(id);
    QCOMPARE(f.message(), QString());
    QCOMPARE(vm.tables()->count(), 4);
    // Deleting the table must not take its paid order along; the order is still found and just has
    // no table number.
    QCOMPARE(orders.fetchOrderById(order.id.toLongLong()).tableNumber, QString());
}

void TableManagementTest::tablesOnScreen()
{
    BackOfficeFixture f;
    OrderService orders(f.db);
    const Order order = orders.createOrder(
        {cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 1)}, {}, 2, 1, 0);
    // The open order on table 2 and the closed table 4 are put in the database before the page
    // opens, so it shows them from its first load.
    f.db.execute(QStringLiteral("UPDATE tables SET is_active = 0 WHERE number = '4'"));
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("TableManagementScreen.qml"),
                          QStringLiteral("tableManagementScreen")));
    // Five cards although table 4 is closed; the text checked next marks it as such.
    QCOMPARE(allNamed(app, QStringLiteral("tableCard")).size(), 5);
    QVERIFY(showsText(app, QStringLiteral("(ປິດ)")));
    QVERIFY(showsText(app, QStringLiteral("Table 3")));
    // On a failure the names are printed, so the control lacking one can be found.
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.shoot(QStringLiteral("tables-1280"));

    // A new table from the add button; an empty number is refused inside the dialog.
    app.click(control(app, QStringLiteral("ເພີ່ມໂຕະ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableNumberField")) != nullptr; }));
    // A table that does not exist yet can be neither closed nor deleted, so the dialog offers
    // neither.
    QVERIFY(!app.find(QStringLiteral("tableActiveSwitch")));
    QVERIFY(!app.find(QStringLiteral("tableDeleteButton")));
    app.shoot(QStringLiteral("tables-add-dialog-1280"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(QTest::qWaitFor([&] {
        return app.text(QStringLiteral("tableDialogError")) == TableManagementViewModel::kNumberNeeded;
    }));
    QVERIFY(app.find(QStringLiteral("tableNumberField")));
    QCOMPARE(messageShown(app), QString());
    app.setText(QStringLiteral("tableNumberField"), QStringLiteral(" 9 "));
    app.setText(QStringLiteral("tableLabelField"), QStringLiteral("ສວນ"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    // The sixth card shows that the save is done and the list was read again. The table appears
    // under the typed label's page as table 9, with the blanks around the number gone.
    QVERIFY(QTest::qWaitFor([&] { return allNamed(app, QStringLiteral("tableCard")).size() == 6; }));
    QVERIFY(showsText(app, QStringLiteral("ໂຕະ 9")));
    // The closing dialog has to be gone before the next click, which is meant for the page under
    // it.
    QVERIFY(popupsGone(app));

    // Table 2 waits for payment: switching it off is refused, naming the table and the order.
    app.click(control(app, QStringLiteral("ໂຕະ 2")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableActiveSwitch")) != nullptr; }));
    QVERIFY(showsText(app, QStringLiteral("ແກ້ໄຂໂຕະ")));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    // The switch changes only the form; the refusal comes when the save button is clicked.
    app.click(app.find(QStringLiteral("tableActiveSwitch")));
    app.shoot(QStringLiteral("tables-edit-dialog-1280"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(QTest::qWaitFor([&] {
        return app.text(QStringLiteral("tableDialogError")) ==
               TablesService::kCloseRefused.arg(QStringLiteral("2"), order.orderNumber);
    }));
    app.shoot(QStringLiteral("tables-close-refused-1280"));
    // Six tables now exist and table 4 is closed, which leaves five active: 1, 2, 3, 5 and 9. Had
    // the refused change been stored, there would be four.
    QCOMPARE(TablesService(f.db).fetchActive().size(), 5);
    app.click(control(app, QStringLiteral("ຍົກເລີກ")));
    QVERIFY(popupsGone(app));

    // The delete question names the number stored, not the one typed since.
    app.click(control(app, QStringLiteral("ໂຕະ 3")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableNumberField")) != nullptr; }));
    app.setText(QStringLiteral("tableNumberField"), QStringLiteral("33"));
    app.click(app.find(QStringLiteral("tableDeleteButton")));
    // The field holds 33, but that was not saved, so the question has to name table 3, the one
    // that would be deleted.
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ລົບໂຕະ 3 ?")); }));
    app.shoot(QStringLiteral("tables-confirm-delete-1280"));
    app.click(control(app, QStringLiteral("ລົບ")));
    QVERIFY(QTest::qWaitFor([&] { return allNamed(app, QStringLiteral("tableCard")).size() == 5; }));
    QVERIFY(!showsText(app, QStringLiteral("ໂຕະ 3")));
    QVERIFY(popupsGone(app));

    app.resize({800, 600});
    app.shoot(QStringLiteral("tables-800"));
    // Keyboard: a focused card opens with Enter, Escape closes its dialog unsaved.
    QQuickItem* first = control(app, QStringLiteral("ໂຕະ 1"));
    // The focus reason makes this look like moving there with the Tab key. The key press is sent
    // to the window, which passes it to the focused item.
    first->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(app.window(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableNumberField")) != nullptr; }));
    app.shoot(QStringLiteral("tables-edit-dialog-800"));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableNumberField")) == nullptr; }));
}

// The same flow runs in two window sizes, because the error text takes extra room in the dialog.
// The size is part of the screenshot's name, as in tables-duplicate-800x600.
void TableManagementTest::duplicateNumberKeepsTheDialog_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("1024x768") << QSize(1024, 768);
    QTest::addRow("800x600") << QSize(800, 600);
}

void TableManagementTest::duplicateNumberKeepsTheDialog()
{
    QFETCH(QSize, size);
    BackOfficeFixture f;
    RunningApp app(size);
    QVERIFY(openOwnerPage(app, QStringLiteral("TableManagementScreen.qml"),
                          QStringLiteral("tableManagementScreen")));
    app.click(control(app, QStringLiteral("ເພີ່ມໂຕະ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableNumberField")) != nullptr; }));
    app.setText(QStringLiteral("tableNumberField"), QStringLiteral("3"));
    // A label is typed as well, so that a refused save which emptied the form would be noticed.
    app.setText(QStringLiteral("tableLabelField"), QStringLiteral("ລະບຽງ"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableDialogError")) != nullptr; }));
    app.shoot(QStringLiteral("tables-duplicate-%1x%2").arg(size.width()).arg(size.height()));

    // The reason is inside the dialog, under the number; the input is still there.
    QQuickItem* error = app.find(QStringLiteral("tableDialogError"));
    QVERIFY(error->property("text").toString().contains(QStringLiteral("ເລກໂຕະນີ້ມີແລ້ວ")));
    QQuickItem* dialog = app.find(QStringLiteral("tableNumberField"))->parentItem();
    // Sharing the number field's parent places the error in the form itself, not in a message
    // elsewhere on the page.
    QVERIFY(error->parentItem() == dialog);
    QCOMPARE(app.text(QStringLiteral("tableNumberField")), QStringLiteral("3"));
    QCOMPARE(app.text(QStringLiteral("tableLabelField")), QStringLiteral("ລະບຽງ"));
    QCOMPARE(messageShown(app), QString());
    // Goes through all items of the window for raw database wording. Only text items count, since
    // input fields have a text property too.
    const QList<QQuickItem*> technical = itemsWhere(app.window()->contentItem(), [](QQuickItem* item) {
        const QString text = item->property("text").toString();
        return item->inherits("QQuickText") &&
               (text.contains(QLatin1String("constraint")) || text.contains(QLatin1String("Exception")));
    });
    QVERIFY(technical.isEmpty());
    QCOMPARE(TablesService(f.db).fetchAll().size(), 5);

    // Another number stores and closes.
    app.setText(QStringLiteral("tableNumberField"), QStringLiteral("6"));
    // Checked right after the edit, without saving: changing the number is enough to remove the
    // old error.
    QVERIFY(!app.find(QStringLiteral("tableDialogError")));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(popupsGone(app));
    // Five tables plus the new number 6; the refused attempt has left nothing behind.
    QCOMPARE(TablesService(f.db).fetchAll().size(), 6);
}

QTEST_MAIN(TableManagementTest)
#include "table_management_test.moc"
