// The order-taking screen from outside: layout at its widths, the menu grid, the cart panel and
// its dialogs, and sending a table's order to the kitchen.
#include "sales_screen_helpers.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

class CashierScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void smoke();
};

void CashierScreenTest::smoke()
{
    ScreenFixture fixture;
    SalesMenu::seed(fixture.db);
    SalesMenu::tables(fixture.db, 3);
    RunningApp app;
    signInAs(app, QStringLiteral("noy"), kCashierPassword);
    QQuickItem* screen = openCashierScreen(app);
    QVERIFY(screen);
    app.click(card(app, QStringLiteral("ກາເຟ")));
    app.click(card(app, QStringLiteral("ກາເຟ")));
    app.click(card(app, QStringLiteral("ຊາ")));
    app.shoot(QStringLiteral("walkin-1280"));
    app.click(control(app, QStringLiteral("ຊຳລະເງິນ")));
    QTest::qWait(400);
    app.shoot(QStringLiteral("payment-1280"));
    qDebug() << app.accessibleNames();
}

QTEST_MAIN(CashierScreenTest)
#include "cashier_screen_test.moc"
