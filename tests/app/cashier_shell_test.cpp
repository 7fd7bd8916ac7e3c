/*
 * Drives the cashier shell through a running window and checks which navigation, screens and
 * buttons it shows. A test builds a ScreenFixture, starts a RunningApp after it, signs in through
 * signIn, then clicks, resizes or presses keys and looks items up by object name. A null from find
 * counts as evidence too: it stands for a screen that is covered or gone. QTRY_VERIFY polls where
 * a change takes effect later, and plain QVERIFY reads what should be in place by then. Cashiers
 * land in the shell directly, while the owner opens it from ownerScreen, and the home button tests
 * rest on that difference.
 */
#include "app_fixture.h"
#include "app_harness.h"

#include <QPointer>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be referenced by name, or the linker may drop it and its
// QML types with it.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// home is the object name of the screen this user lands on, and its appearance is the sign that
// the login went through. QVERIFY returns from the function it stands in, so a failure here is
// recorded and ends this helper, not the calling test.
void signIn(RunningApp& app, const QString& user, const QString& password, const QString& home)
{
    QVERIFY(app.settle());
    app.submitLogin(user, password);
    QVERIFY(QTest::qWaitFor([&] { return app.find(home) != nullptr; }));
}

} // namespace

class CashierShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void railAboveBreakpointBottomBarAtOrBelow_data();
    void railAboveBreakpointBottomBarAtOrBelow();
    void reportStartsAfreshOnEverySelection();
    void resizingKeepsTheSelectedTab();
    void homeButtonOnlyOverOwner();
    void ownerGetsBackAtEveryWidth_data();
    void ownerGetsBackAtEveryWidth();
    void signingOutOverTheOwnerShowsTheLogin();
    void signOutThatCannotBeStoredSaysSo();
    void keyboardReachesAndPressesTheEntries();
    void everyControlHasAnAccessibleName_data();
    void everyControlHasAnAccessibleName();
};

void CashierShellTest::railAboveBreakpointBottomBarAtOrBelow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rail");

    // 901 and 900 sit on either side of the breakpoint: the rail needs a width strictly greater
    // than 900, and 900 itself still gets the bottom bar.
    QTest::addRow("1280") << 1280 << true;
    QTest::addRow("901") << 901 << true;
    QTest::addRow("900") << 900 << false;
    QTest::addRow("800") << 800 << false;
}

void CashierShellTest::railAboveBreakpointBottomBarAtOrBelow()
{
    QFETCH(int, width);
    QFETCH(bool, rail);
    ScreenFixture fixture;
    RunningApp app(QSize(width, 700));
    signIn(app, QStringLiteral("noy"), kCashierPassword, QStringLiteral("cashierMainScreen"));
    // Both lookups are compared, so a window showing the two navigations together, or neither,
    // fails as well.
    QCOMPARE(app.find(QStringLiteral("navRail")) != nullptr, rail);
    QCOMPARE(app.find(QStringLiteral("navBar")) != nullptr, !rail);
    QVERIFY(app.find(QStringLiteral("tableOverviewScreen")));
    QVERIFY(!app.find(QStringLiteral("cashierReportScreen")));
    // The gate's own shell has no way "home".
    QVERIFY(!app.find(QStringLiteral("homeButton")));
}

void CashierShellTest::reportStartsAfreshOnEverySelection()
{
    // One fixture serves both passes, while the RunningApp is built anew for each size.
    ScreenFixture fixture;
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        RunningApp app(size);
        signIn(app, QStringLiteral("noy"), kCashierPassword, QStringLiteral("cashierMainScreen"));
        // The same limit as in the breakpoint rows: 1280 > 900 picks the rail, 800 picks the bar.
        const QString nav = size.width() > 900 ? QStringLiteral("navRail") : QStringLiteral("navBar");

        app.click(app.navEntry(nav, QStringLiteral("ລາຍງານ")));
        QTRY_VERIFY(app.find(QStringLiteral("cashierReportScreen")));
        // QPointer turns null when the item is destroyed. That lets the second click prove that
        // the old report page is deleted, not merely hidden or reused.
        QPointer<QQuickItem> first = app.find(QStringLiteral("cashierReportScreen"));
        QVERIFY(!app.find(QStringLiteral("tableOverviewScreen")));

        app.click(app.navEntry(nav, QStringLiteral("ລາຍງານ")));
        QTRY_VERIFY(first.isNull());
        QQuickItem* second = app.find(QStringLiteral("cashierReportScreen"));
        QVERIFY(second);
        // The key follows the number of selections: two clicks on the entry, so 2 on the page that
        // replaced the first.
        QCOMPARE(second->property("reportKey").toInt(), 2);
        app.shoot(QStringLiteral("report-%1").arg(size.width()));
        // Ends the session before the next pass signs in again over the same fixture.
        app.auth().logout();
    }
}

void CashierShellTest::resizingKeepsTheSelectedTab()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1280, 800));
    signIn(app, QStringLiteral("noy"), kCashierPassword, QStringLiteral("cashierMainScreen"));
    app.click(app.navEntry(QStringLiteral("navRail"), QStringLiteral("ລາຍງານ")));
    QTRY_VERIFY(app.find(QStringLiteral("cashierReportScreen")));

    // From 1280 to 800 crosses the 900 limit, so the rail gives way to the bar while the report
    // has to stay open.
    app.resize(QSize(800, 600));
    QTRY_VERIFY(app.find(QStringLiteral("navBar")));
    QVERIFY(app.find(QStringLiteral("cashierReportScreen")));
    // The new navigation must also mark the entry; the right page under the wrong highlight would
    // fail here.
    QVERIFY(app.navEntry(QStringLiteral("navBar"), QStringLiteral("ລາຍງານ"))->property("selected").toBool());

    // Narrow: the tables page stays alive behind the report and comes back as it was.
    app.click(app.navEntry(QStringLiteral("navBar"), QStringLiteral("ໂຕະ")));
    QTRY_VERIFY(app.find(QStringLiteral("tableOverviewScreen")));
    QVERIFY(!app.find(QStringLiteral("cashierReportScreen")));

    // Back across the limit in the other direction, this time with the tables tab selected, so
    // both tabs are carried over a change of navigation.
    app.resize(QSize(1280, 800));
    QTRY_VERIFY(app.find(QStringLiteral("navRail")));
    QVERIFY(app.find(QStringLiteral("tableOverviewScreen")));
    QVERIFY(app.navEntry(QStringLiteral("navRail"), QStringLiteral("ໂຕະ"))->property("selected").toBool());
}

void CashierShellTest::homeButtonOnlyOverOwner()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1280, 800));
    signIn(app, QStringLiteral("owner"), kOwnerPassword, QStringLiteral("ownerScreen"));
    app.click(QStringLiteral("openCashierButton"));
    // The counterpart of the breakpoint test, where a cashier's own shell must not have this
    // button.
    QTRY_VERIFY(app.find(QStringLiteral("homeButton")));
    QVERIFY(app.find(QStringLiteral("cashierMainScreen")));
    QTRY_VERIFY(!app.find(QStringLiteral("ownerScreen"))); // covered by the shell once pushed
    app.shoot(QStringLiteral("cashier-over-owner"));

    app.click(QStringLiteral("homeButton"));
    QTRY_VERIFY(app.find(QStringLiteral("ownerScreen")));
    // Polled separately, because the shell may still be found for a moment after the owner screen
    // has come back.
    QTRY_VERIFY(!app.find(QStringLiteral("cashierMainScreen")));
}

void CashierShellTest::ownerGetsBackAtEveryWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("escape");
    QTest::addRow("rail, home entry") << QSize(1280, 800) << false;
    // 900 is the widest window that still has the bottom bar, so the home entry is tried right at
    // the limit.
    QTest::addRow("bottom bar, home entry") << QSize(900, 700) << false;
    QTest::addRow("small window, home entry") << QSize(800, 600) << false;
    QTest::addRow("bottom bar, Escape") << QSize(800, 600) << true;
}

void CashierShellTest::ownerGetsBackAtEveryWidth()
{
    QFETCH(QSize, size);
    QFETCH(bool, escape);
    ScreenFixture fixture;
    RunningApp app(size);
    signIn(app, QStringLiteral("owner"), kOwnerPassword, QStringLiteral("ownerScreen"));
    app.click(QStringLiteral("openCashierButton"));
    QTRY_VERIFY(app.find(QStringLiteral("cashierMainScreen")));
    QTRY_VERIFY(!app.find(QStringLiteral("ownerScreen"))); // covered by the shell once pushed
    QVERIFY(app.find(QStringLiteral("homeButton")));
    // The key goes to the window, not to a particular item, so it has to work with whatever holds
    // the focus after the shell opened.
    if (escape)
        QTest::keyClick(app.window(), Qt::Key_Escape);
    else
        app.click(QStringLiteral("homeButton"));
    QTRY_VERIFY(app.find(QStringLiteral("ownerScreen")));
    QTRY_VERIFY(!app.find(QStringLiteral("cashierMainScreen")));
}

void CashierShellTest::signingOutOverTheOwnerShowsTheLogin()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1280, 800));
    signIn(app, QStringLiteral("owner"), kOwnerPassword, QStringLiteral("ownerScreen"));
    app.click(QStringLiteral("openCashierButton"));
    QTRY_VERIFY(app.find(QStringLiteral("cashierMainScreen")));
    // Waits until the owner screen is covered, so that the sign-out happens with the shell fully
    // in front.
    QTRY_VERIFY(!app.find(QStringLiteral("ownerScreen")));
    app.click(QStringLiteral("signOutButton"));
    QTRY_VERIFY(app.find(QStringLiteral("loginScreen")));
    QVERIFY(!app.find(QStringLiteral("cashierMainScreen")));
    // Signing out must also leave no remembered user in the stored data.
    QVERIFY(fixture.rememberedUserId().isNull());
}

void CashierShellTest::signOutThatCannotBeStoredSaysSo()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1280, 800));
    signIn(app, QStringLiteral("noy"), kCashierPassword, QStringLiteral("cashierMainScreen"));
    // Another program holds the file's write lock for longer than the screen may wait.
    SqliteDatabase other(fixture.folder.databasePath());
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // statement and the sign-out could still be stored.
    other.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    app.click(QStringLiteral("signOutButton"));
    // The user is signed out on screen even though the write failed; the error message is what
    // tells them.
    QTRY_VERIFY(app.find(QStringLiteral("loginScreen")));
    QCOMPARE(app.messages().kind(), QStringLiteral("error"));
    QVERIFY2(app.messages().text().contains(QStringLiteral("ບັນທຶກບໍ່ໄດ້")), qPrintable(app.messages().text()));
    other.executeScript(QStringLiteral("ROLLBACK"));
}

void CashierShellTest::keyboardReachesAndPressesTheEntries()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1280, 800));
    signIn(app, QStringLiteral("noy"), kCashierPassword, QStringLiteral("cashierMainScreen"));
    // Tab walks the controls; Enter on the focused report entry opens the report.
    for (int i = 0; i < 8 && !app.find(QStringLiteral("cashierReportScreen")); ++i) {
        QTest::keyClick(app.window(), Qt::Key_Tab);
        QQuickItem* focused = app.window()->activeFocusItem();
        QVERIFY(focused);
        if (focused->property("caption").toString() == QStringLiteral("ລາຍງານ")) {
            // The focus ring has to be visible before Enter is pressed, so the entry is shown as
            // focused and not just focused internally.
            QTRY_VERIFY(app.find(QStringLiteral("focusRing")));
            QTest::keyClick(app.window(), Qt::Key_Return);
        }
    }
    QTRY_VERIFY(app.find(QStringLiteral("cashierReportScreen")));
}

void CashierShellTest::everyControlHasAnAccessibleName_data()
{
    // An empty user means the login screen, "-" the first-run screen, and any other value is a
    // user name to sign in with.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("expected");

    const QString signOut = QStringLiteral("ອອກຈາກລະບົບ");
    QTest::addRow("login") << "" << QSize(1280, 800)
                           << QStringList{"ຊື່ຜູ້ໃຊ້", "ລະຫັດຜ່ານ", "ສະແດງລະຫັດຜ່ານ", "ຈື່ການເຂົ້າສູ່ລະບົບ", "ເຂົ້າສູ່ລະບົບ"};
    QTest::addRow("first run") << "-" << QSize(1280, 800)
                               << QStringList{"ລະຫັດຜ່ານໃໝ່", "ຢືນຢັນລະຫັດຜ່ານ", "ບັນທຶກ ແລະ ເລີ່ມໃຊ້ງານ"};
    QTest::addRow("cashier, rail") << "noy" << QSize(1280, 800) << QStringList{"ໂຕະ", "ລາຍງານ", signOut};
    QTest::addRow("cashier, bottom bar") << "noy" << QSize(800, 600) << QStringList{"ໂຕະ", "ລາຍງານ", signOut};
    QTest::addRow("owner") << "owner" << QSize(1280, 800) << QStringList{"ຮັບເງິນ", signOut};
}

void CashierShellTest::everyControlHasAnAccessibleName()
{
    QFETCH(QString, user);
    QFETCH(QSize, size);
    QFETCH(QStringList, expected);
    // For "-" the fixture gets false, and the program then has to open on the first-run screen
    // instead of the login.
    ScreenFixture fixture(user != QLatin1String("-"));
    RunningApp app(size);
    QVERIFY(app.loaded());
    if (user == QLatin1String("-")) {
        QTRY_VERIFY(app.find(QStringLiteral("firstRunScreen")));
    } else if (user.isEmpty()) {
        QVERIFY(app.settle());
        QVERIFY(app.find(QStringLiteral("loginScreen")));
    } else {
        const bool owner = user == QLatin1String("owner");
        signIn(app, user, owner ? kOwnerPassword : kCashierPassword,
               owner ? QStringLiteral("ownerScreen") : QStringLiteral("cashierMainScreen"));
    }
    const QStringList names = app.accessibleNames();
    const QString all = names.join(QStringLiteral(" | "));
    // One bracket in any name fails the row, and the joined list in the message shows which
    // control it came from.
    QVERIFY2(!all.contains(u'['), qPrintable(all));
    // The expected names are a minimum: further controls on the screen do not fail the row, and
    // order does not matter.
    for (const QString& name : expected)
        QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" not in ") + all));
}

QTEST_MAIN(CashierShellTest)
#include "cashier_shell_test.moc"
