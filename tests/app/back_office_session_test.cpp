// One owner session through the real window: the menu, a table and a cashier set up from the
// back office, then that cashier signs in and sells the new item on the new table.
#include "app_fixture.h"
#include "app_harness.h"
#include "back_office_screen.h"
#include "file_dialog_helpers.h"
#include "png_fixture.h"

#include <QDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
/// The order-taking screen's card of the menu item with this Lao name, or null.
QQuickItem* menuCard(const RunningApp& app, const QString& nameLao)
{
    QList<QQuickItem*> todo{app.window()->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        if (item->objectName() == QLatin1String("menuItemCard") &&
            item->property("nameLao").toString() == nameLao)
            return item;
        todo << item->childItems();
    }
    return nullptr;
}

/// Leaves the page opened over the owner's home.
void closePage(const RunningApp& app)
{
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    QQmlExpression pop(qmlContext(stack), stack, QStringLiteral("pop()"));
    pop.evaluate();
    QVERIFY(QTest::qWaitFor([&] { return stack->property("depth").toInt() == 1; }));
    QTest::qWait(600);
}

void openPage(const RunningApp& app, const QString& file, const QString& pageName)
{
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    QQmlExpression push(qmlContext(stack), stack,
                        QStringLiteral("push(\"qrc:/qt/qml/Zolvo/owner/%1\")").arg(file));
    push.evaluate();
    QVERIFY(QTest::qWaitFor([&] { return app.find(pageName) != nullptr; }));
    QTest::qWait(600);
}

void clickWhenShown(const RunningApp& app, const QString& accessibleName)
{
    QVERIFY2(QTest::qWaitFor([&] { return control(app, accessibleName) != nullptr; }),
             qPrintable(accessibleName));
    app.click(control(app, accessibleName));
}

void waitForField(const RunningApp& app, const QString& name)
{
    QVERIFY2(QTest::qWaitFor([&] { return app.find(name) != nullptr; }), qPrintable(name));
}
} // namespace

class BackOfficeSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void ownerSetsUpACashierWhoSells();
};

void BackOfficeSessionTest::ownerSetsUpACashierWhoSells()
{
    ScreenFixture f;
    TempHome home;
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0x8d, 0x6e, 0x63));
    // On a stick's folder that is not where the dialog opens: the owner types the whole path.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("stick")));
    const QString picture = QDir(home.path()).filePath(QStringLiteral("stick/bread.png"));
    {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qtPng(image));
    }

    RunningApp app;
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.page() == QLatin1String("owner"); }));

    // The menu: a category, then an item with a picture in it.
    openPage(app, QStringLiteral("MenuManagementScreen.qml"), QStringLiteral("menuManagementScreen"));
    clickWhenShown(app, QStringLiteral("ເພີ່ມໝວດ"));
    waitForField(app, QStringLiteral("categoryLaoField"));
    app.setText(QStringLiteral("categoryLaoField"), QStringLiteral("ເຂົ້າໜົມ"));
    app.setText(QStringLiteral("categoryNameField"), QStringLiteral("Bakery"));
    clickWhenShown(app, QStringLiteral("ບັນທຶກ"));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("Bakery")); }));
    QVERIFY(popupsGone(app));

    clickWhenShown(app, QStringLiteral("ລາຍການ"));
    clickWhenShown(app, QStringLiteral("ເພີ່ມລາຍການ"));
    waitForField(app, QStringLiteral("itemLaoField"));
    app.click(QStringLiteral("itemPictureButton"));
    QVERIFY(chooseInFileDialog(app, picture));
    app.setText(QStringLiteral("itemLaoField"), QStringLiteral("ເຂົ້າໜົມປັງ"));
    app.setText(QStringLiteral("itemNameField"), QStringLiteral("Bread"));
    app.setText(QStringLiteral("itemPriceField"), QStringLiteral("20,000"));
    // The new category is the last one of the drop-down.
    QQuickItem* categories = app.find(QStringLiteral("itemCategoryBox"));
    QVERIFY(categories);
    categories->forceActiveFocus();
    QTest::keyClick(app.window(), Qt::Key_End);
    clickWhenShown(app, QStringLiteral("ບັນທຶກ"));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ເຂົ້າໜົມ · 20,000 ກີບ · ຄົວ")); }));
    QVERIFY(popupsGone(app));
    closePage(app);

    // A table.
    openPage(app, QStringLiteral("TableManagementScreen.qml"), QStringLiteral("tableManagementScreen"));
    clickWhenShown(app, QStringLiteral("ເພີ່ມໂຕະ"));
    waitForField(app, QStringLiteral("tableNumberField"));
    app.setText(QStringLiteral("tableNumberField"), QStringLiteral("7"));
    app.setText(QStringLiteral("tableLabelField"), QStringLiteral("ລະບຽງ"));
    clickWhenShown(app, QStringLiteral("ບັນທຶກ"));
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ໂຕະ 7")) != nullptr; }));
    QVERIFY(popupsGone(app));
    closePage(app);

    // A cashier.
    openPage(app, QStringLiteral("StaffScreen.qml"), QStringLiteral("staffScreen"));
    clickWhenShown(app, QStringLiteral("ເພີ່ມພະນັກງານ"));
    waitForField(app, QStringLiteral("staffPasswordField"));
    app.setText(QStringLiteral("staffNameField"), QStringLiteral("Kham"));
    app.setText(QStringLiteral("staffUsernameField"), QStringLiteral("kham"));
    app.setText(QStringLiteral("staffPasswordField"), QStringLiteral("kham-1234"));
    clickWhenShown(app, QStringLiteral("ບັນທຶກ"));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("@kham  ·  ພະນັກງານຮັບເງິນ")); }));
    QVERIFY(popupsGone(app));
    closePage(app);

    // Sign out, and in again as the new cashier.
    app.click(QStringLiteral("ownerSignOutButton"));
    QVERIFY(QTest::qWaitFor([&] { return app.page() == QLatin1String("login"); }));
    app.submitLogin(QStringLiteral("kham"), QStringLiteral("kham-1234"));
    QVERIFY(QTest::qWaitFor([&] { return app.page() == QLatin1String("cashier"); }));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableOverviewScreen")) != nullptr; }));

    // The cashier sells the new item on the new table: tap the table, tap the item, send it.
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableCard_7")) != nullptr; }));
    app.click(QStringLiteral("tableCard_7"));
    QVERIFY(QTest::qWaitFor([&] { return menuCard(app, QStringLiteral("ເຂົ້າໜົມປັງ")) != nullptr; }));
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    QVERIFY(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }));
    QTest::qWait(200); // the grid settles its layout after the menu arrives
    app.click(menuCard(app, QStringLiteral("ເຂົ້າໜົມປັງ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("submitOrderButton"))->isEnabled(); }));
    app.click(QStringLiteral("submitOrderButton"));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierScreen")) == nullptr; }, 15000));

    // What the back office stored is in the database file itself.
    SqliteDatabase file(f.folder.dataFolder() + QStringLiteral("/zolvo.db"));
    const auto item = file.queryOne(
        QStringLiteral("SELECT i.price, i.image_path, i.station, c.name AS category FROM menu_items i "
                       "JOIN menu_categories c ON c.id = i.category_id WHERE i.name = 'Bread'"));
    QVERIFY(item);
    QCOMPARE(item->value(QStringLiteral("price")).toDouble(), 20000.0);
    QCOMPARE(item->value(QStringLiteral("category")).toString(), QStringLiteral("Bakery"));
    QVERIFY(QFile::exists(item->value(QStringLiteral("image_path")).toString()));
    QCOMPARE(file.scalar(QStringLiteral("SELECT label FROM tables WHERE number = '7'")).toString(),
             QStringLiteral("ລະບຽງ"));

    // ...and so is the sale: one pending order on table 7, by the new cashier, with the new item.
    const auto sale = file.queryOne(QStringLiteral(
        "SELECT o.status, o.total, u.username, t.number, oi.name_snapshot, oi.price_snapshot, oi.quantity "
        "FROM orders o JOIN users u ON u.id = o.created_by_user_id JOIN tables t ON t.id = o.table_id "
        "JOIN order_items oi ON oi.order_id = o.id"));
    QVERIFY(sale);
    QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toInt(), 1);
    QCOMPARE(sale->value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    QCOMPARE(sale->value(QStringLiteral("total")).toDouble(), 20000.0);
    QCOMPARE(sale->value(QStringLiteral("username")).toString(), QStringLiteral("kham"));
    QCOMPARE(sale->value(QStringLiteral("number")).toString(), QStringLiteral("7"));
    QCOMPARE(sale->value(QStringLiteral("name_snapshot")).toString(), QStringLiteral("Bread"));
    QCOMPARE(sale->value(QStringLiteral("quantity")).toInt(), 1);
}

QTEST_MAIN(BackOfficeSessionTest)
#include "back_office_session_test.moc"
