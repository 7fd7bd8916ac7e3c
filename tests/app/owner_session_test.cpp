// The owner's session: not restored after a clean exit (restored after a crash, like a
// cashier's always), and locked after a while without input, with the back office kept.
#include "app_fixture.h"
#include "back_office_screen.h"
#include "viewmodels/clean_exit_marker.h"
#include "viewmodels/idle_lock_view_model.h"

#include <QFileInfo>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Runs the program's start, login and idle lock in one process and reads the outcome from the page
// name, the auth state and the items on screen. The ScreenFixture holds the database folder and is
// built before the RunningApp, so it also outlives it. That lets the restart test run two apps in
// turn over one folder, the second starting from what the first left behind. The lock tests fetch
// the idle lock object from the window and shorten its interval, so that a few hundred
// milliseconds stand for a long pause.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The lookup goes by type and object name through the window's children at any depth, and gives
// null if nothing matches.
IdleLockViewModel* idleLock(const RunningApp& app)
{
    return app.window()->findChild<IdleLockViewModel*>(QStringLiteral("idleLock"));
}

// Looks for the lock's screen, whereas IdleLockViewModel::locked() gives the model's state. The
// screen may follow a moment later, so checks made right after a change wait with QTRY_VERIFY.
bool lockShown(const RunningApp& app)
{
    return app.find(QStringLiteral("idleLockScreen")) != nullptr;
}
} // namespace

class OwnerSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void sessionAfterRestart_data();
    void sessionAfterRestart();
    void idleLockKeepsTheBackOffice();
    void anotherUserOverTheLockReplacesTheSession();
    void cashiersAreNeverLocked();
};

// Two users and two ways to end give four rows. Three return to the user's own page; the owner's
// clean exit is the one that ends at the login.
void OwnerSessionTest::sessionAfterRestart_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("cleanExit");
    QTest::addColumn<QString>("pageAfter");

    QTest::addRow("owner, clean exit")
        << QStringLiteral("owner") << kOwnerPassword << true << QStringLiteral("login");
    QTest::addRow("owner, crash") << QStringLiteral("owner") << kOwnerPassword << false
                                  << QStringLiteral("owner");
    QTest::addRow("cashier, clean exit")
        << QStringLiteral("noy") << kCashierPassword << true << QStringLiteral("cashier");
    QTest::addRow("cashier, crash") << QStringLiteral("noy") << kCashierPassword << false
                                    << QStringLiteral("cashier");
}

void OwnerSessionTest::sessionAfterRestart()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, cleanExit);
    QFETCH(QString, pageAfter);
    ScreenFixture fixture;
    // The marker is written to and looked for in the folder of the database file, which both runs
    // share.
    const QString folder = QFileInfo(fixture.folder.databasePath()).absolutePath();
    {
        // The inner block ends the first run: its app must be destroyed before the second one
        // starts on the same data.
        RunningApp app;
        QVERIFY(app.settle());
        app.submitLogin(user, password);
        // Leaving the login page shows that the sign-in went through; ending the run earlier would
        // leave no session to restore.
        QTRY_VERIFY(app.page() != QLatin1String("login"));
        // The window closes without signing out; a crash leaves no marker.
        if (cleanExit)
            QVERIFY(CleanExitMarker::mark(folder));
    }
    RunningApp restarted;
    QVERIFY(restarted.settle());
    QCOMPARE(restarted.page(), pageAfter);
    // The marker counts once: the start after this one restores as after a crash.
    QVERIFY(!QFileInfo::exists(folder + u'/' + CleanExitMarker::kFileName));
    if (pageAfter == QLatin1String("login")) {
        QVERIFY(!restarted.auth().signedIn());
        // The remembered user must be gone too, otherwise the login page would merely hide a
        // session that a later start could restore.
        QVERIFY(fixture.rememberedUserId().isNull());
        // Gives a late page change time to happen, so that the count below would catch it.
        QTest::qWait(50);
        QCOMPARE(restarted.pageChanges(), 1); // waiting, then the login: the back office never shows
    }
}

void OwnerSessionTest::idleLockKeepsTheBackOffice()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1024, 768));
    QVERIFY(openOwnerPage(app, QStringLiteral("TableManagementScreen.qml"),
                          QStringLiteral("tableManagementScreen")));
    IdleLockViewModel* lock = idleLock(app);
    QVERIFY(lock);
    // The dialog is filled in but not saved. Its values exist nowhere but on screen, so finding
    // them after the unlock proves that the page was kept and not built again.
    app.click(control(app, QStringLiteral("ເພີ່ມໂຕະ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("tableNumberField")) != nullptr; }));
    app.setText(QStringLiteral("tableNumberField"), QStringLiteral("12"));
    app.setText(QStringLiteral("tableLabelField"), QStringLiteral("ສວນຫຼັງຮ້ານ"));

    // Input keeps the session open: a move every 100 ms over three times the idle time.
    lock->setIntervalMs(400);
    for (int i = 0; i < 12; ++i) {
        // The x position goes from 20 to 31, so each round is a real move to a new point.
        QTest::mouseMove(app.window(), QPoint(20 + i, 300));
        QTest::qWait(100);
    }
    QVERIFY(!lock->locked());
    // Then nothing: the login shows over the unsaved dialog.
    QTRY_VERIFY(lockShown(app));
    // Locking is not signing out: the owner's session goes on underneath.
    QVERIFY(app.auth().signedIn());
    app.shoot(QStringLiteral("idle-lock-1024x768"));

    // A wrong password says so and changes nothing; the owner's own takes the lock away.
    app.setText(QStringLiteral("lockPasswordField"), QStringLiteral("wrong"));
    app.click(QStringLiteral("unlockButton"));
    QTRY_COMPARE(app.text(QStringLiteral("lockError")), AuthService::kInvalidCredentialsMessage);
    QVERIFY(lock->locked());
    QCOMPARE(app.auth().username(), QStringLiteral("owner"));
    // The name is already filled in, which is why the unlock below types just the password.
    QCOMPARE(app.text(QStringLiteral("lockUsernameField")), QStringLiteral("owner"));
    lock->setIntervalMs(60000); // no second lock while the test reads the screen
    app.setText(QStringLiteral("lockPasswordField"), kOwnerPassword);
    app.click(QStringLiteral("unlockButton"));
    QTRY_VERIFY(!lockShown(app));
    QCOMPARE(app.auth().username(), QStringLiteral("owner"));
    QVERIFY(app.find(QStringLiteral("tableManagementScreen")));
    QCOMPARE(app.text(QStringLiteral("tableNumberField")), QStringLiteral("12"));
    QCOMPARE(app.text(QStringLiteral("tableLabelField")), QStringLiteral("ສວນຫຼັງຮ້ານ"));
}

void OwnerSessionTest::anotherUserOverTheLockReplacesTheSession()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("TableManagementScreen.qml"),
                          QStringLiteral("tableManagementScreen")));
    IdleLockViewModel* lock = idleLock(app);
    lock->setIntervalMs(200);
    QTRY_VERIFY(lockShown(app));
    lock->setIntervalMs(60000);
    app.setText(QStringLiteral("lockUsernameField"), QStringLiteral("noy"));
    app.setText(QStringLiteral("lockPasswordField"), kCashierPassword);
    app.click(QStringLiteral("unlockButton"));
    // Unlike an unlock by the same user, this is a new sign-in: the page changes to the cashier's
    // and the owner's open screen has to go with the old session.
    QTRY_COMPARE(app.page(), QStringLiteral("cashier"));
    QTRY_VERIFY(!lockShown(app));
    QVERIFY(!app.find(QStringLiteral("tableManagementScreen")));
    QCOMPARE(app.auth().username(), QStringLiteral("noy"));
}

void OwnerSessionTest::cashiersAreNeverLocked()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("noy"), kCashierPassword);
    QTRY_COMPARE(app.page(), QStringLiteral("cashier"));
    idleLock(app)->setIntervalMs(100);
    // Five times the interval, enough for a lock to show if cashiers had one.
    QTest::qWait(500);
    QVERIFY(!idleLock(app)->locked());
    QVERIFY(!lockShown(app));
}

QTEST_MAIN(OwnerSessionTest)
#include "owner_session_test.moc"
