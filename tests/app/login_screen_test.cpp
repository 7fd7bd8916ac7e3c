/*
 * Signs in through the login page of a running application and checks which screen, message or
 * stored setting results. Each test builds a ScreenFixture first and a RunningApp after it, waits
 * for settle(), then works on items found by object name. Screen changes can arrive after the
 * click that causes them, so the checks on them poll with QTRY_VERIFY. What has been remembered
 * lives in QSettings and outlasts a RunningApp, which lets one test start the application several
 * times over the same stored sign-in.
 */
#include "app_fixture.h"
#include "app_harness.h"
#include "services/remembered_sign_in.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

// The plugin is linked statically, so it has to be referenced here to be linked in and registered
// with the QML engine.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The keys go to the window, not to a field, so they land in whichever item has focus. Callers
// must settle the focus first.
void typeText(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}
} // namespace

class LoginScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void signsInWithTrimmedFields_data();
    void signsInWithTrimmedFields();
    void refusedSignInShowsMessage_data();
    void refusedSignInShowsMessage();
    void blankFieldDoesNothing();
    void doublePressSignsInOnce();
    void enterMovesOnThenSubmits();
    void eyeButtonShowsPassword();
    void rememberedSignInSurvivesRestartUntilUnticked();
    void undecryptableRememberedPasswordLeavesFieldEmpty();
};

// The padding mixes spaces and a tab, before and after the text. The password is padded too:
// "\towner-pass  " has to sign in just as "owner-pass" does.
void LoginScreenTest::signsInWithTrimmedFields_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("home");

    QTest::addRow("owner") << "  owner "
                           << "\towner-pass  "
                           << "ownerScreen";
    QTest::addRow("cashier") << " noy"
                             << "cash-1234 "
                             << "cashierMainScreen";
}

void LoginScreenTest::signsInWithTrimmedFields()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, home);
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.loaded());
    QVERIFY(app.settle());
    QVERIFY(app.find(QStringLiteral("loginScreen")));

    app.submitLogin(username, password);
    QTRY_VERIFY(app.find(home));
    QVERIFY(!app.find(QStringLiteral("loginScreen")));
    // The service must hold the trimmed name: "  owner " typed gives "owner" here.
    QCOMPARE(app.auth().username(), username.trimmed());
    // The cashier's home screen opens with the table overview inside it, so both are present at
    // once.
    if (home == QLatin1String("cashierMainScreen"))
        QVERIFY(app.find(QStringLiteral("tableOverviewScreen")));
}

// Three different causes share one expected message, so the page does not tell which part was
// wrong. "owner-pas" is one letter short of the real password.
void LoginScreenTest::refusedSignInShowsMessage_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");

    QTest::addRow("wrong password") << "owner"
                                    << "owner-pas";
    QTest::addRow("unknown user") << "nobody"
                                  << "owner-pass";
    QTest::addRow("inactive user") << "old"
                                   << "old-pass";
}

void LoginScreenTest::refusedSignInShowsMessage()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    // Proves the box is absent beforehand; otherwise the wait below could pass without any attempt
    // having been made.
    QVERIFY(!app.find(QStringLiteral("errorBox")));

    app.submitLogin(username, password);
    QTRY_VERIFY(app.find(QStringLiteral("errorBox")));
    QCOMPARE(app.text(QStringLiteral("errorText")), QStringLiteral("ຊື່ຜູ້ໃຊ້ ຫລື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"));
    app.shoot(QStringLiteral("login-error"));
    QVERIFY(app.find(QStringLiteral("loginScreen")));
    // The fields keep what was typed, and the button is ready for the next attempt.
    QCOMPARE(app.text(QStringLiteral("usernameField")), username);
    // Polled, because the button may become enabled a little later than the message appears.
    QTRY_VERIFY(app.find(QStringLiteral("signInButton"))->isEnabled());
    // A refused attempt must leave no remembered user behind.
    QVERIFY(fixture.rememberedUserId().isNull());
}

// Three spaces count as blank, so the press must end before the service is asked: no notification
// and no error box.
void LoginScreenTest::blankFieldDoesNothing()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    // Created after settle(), so notifications from the start-up are not counted.
    QSignalSpy spy(&app.auth(), &AuthService::changed);
    app.submitLogin(QStringLiteral("owner"), QStringLiteral("   "));
    // Gives an unwanted attempt time to show itself; an immediate check of the count could pass
    // too early.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!app.find(QStringLiteral("errorBox")));
}

void LoginScreenTest::doublePressSignsInOnce()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    int attempts = 0;
    // Every sign-in clears the message first, so each attempt shows up as one notification
    // while the service is still signed out.
    QObject::connect(&app.auth(), &AuthService::changed, &app.auth(), [&] {
        // The notification of a successful sign-in arrives with signedIn() true and is left out.
        // One clean sign-in therefore counts 1, not 2.
        if (!app.auth().signedIn())
            ++attempts;
    });
    app.setText(QStringLiteral("usernameField"), QStringLiteral("noy"));
    app.setText(QStringLiteral("passwordField"), QStringLiteral("cash-1234"));
    QQuickItem* button = app.find(QStringLiteral("signInButton"));
    // The Return key further down is sent to the window, so the password field needs focus before
    // the presses start.
    app.find(QStringLiteral("passwordField"))->forceActiveFocus();
    app.click(button);
    app.click(button);
    QTest::keyClick(app.window(), Qt::Key_Return); // Enter in the password field submits too
    QTRY_VERIFY(app.find(QStringLiteral("cashierMainScreen")));
    // The cashier screen already appears after the first attempt. This wait lets a late second one
    // be counted as well.
    QTest::qWait(200);
    QCOMPARE(attempts, 1);
}

void LoginScreenTest::enterMovesOnThenSubmits()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    QQuickItem* username = app.find(QStringLiteral("usernameField"));
    QQuickItem* password = app.find(QStringLiteral("passwordField"));
    // The page focuses the name field by itself, and the typing below depends on it.
    QTRY_VERIFY(username->hasActiveFocus());

    typeText(app.window(), "owner");
    QTest::keyClick(app.window(), Qt::Key_Return);
    // Checked without polling: the focus must have moved by the time the key press returns, or the
    // password would be typed into the name field.
    QVERIFY(password->hasActiveFocus());
    typeText(app.window(), "owner-pass");
    QTest::keyClick(app.window(), Qt::Key_Return);
    QTRY_VERIFY(app.find(QStringLiteral("ownerScreen")));
}

void LoginScreenTest::eyeButtonShowsPassword()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    QQuickItem* password = app.find(QStringLiteral("passwordField"));
    QCOMPARE(password->property("echoMode").toInt(), 2); // TextInput.Password
    app.click(QStringLiteral("eyeButton"));
    QCOMPARE(password->property("echoMode").toInt(), 0); // TextInput.Normal
    app.click(QStringLiteral("eyeButton"));
    QCOMPARE(password->property("echoMode").toInt(), 2);
}

// Leaving an inner block destroys its RunningApp, so the next one behaves like a restart over the
// same settings.
void LoginScreenTest::rememberedSignInSurvivesRestartUntilUnticked()
{
    ScreenFixture fixture;
    {
        RunningApp app;
        QVERIFY(app.settle());
        QCOMPARE(app.find(QStringLiteral("rememberBox"))->property("checked").toBool(), false);
        app.click(QStringLiteral("rememberBox"));
        // The name is typed with blanks around it, but the trimmed "noy" is what must come back
        // after signing out.
        app.submitLogin(QStringLiteral(" noy "), QStringLiteral("cash-1234"));
        QTRY_VERIFY(app.find(QStringLiteral("cashierMainScreen")));
        app.click(QStringLiteral("signOutButton"));
        QTRY_VERIFY(app.find(QStringLiteral("loginScreen")));
        // Straight after signing out the fields are filled in again.
        QCOMPARE(app.text(QStringLiteral("usernameField")), QStringLiteral("noy"));
    }
    {
        RunningApp restarted;
        QVERIFY(restarted.settle());
        QVERIFY(restarted.find(QStringLiteral("loginScreen")));
        QCOMPARE(restarted.text(QStringLiteral("usernameField")), QStringLiteral("noy"));
        QCOMPARE(restarted.text(QStringLiteral("passwordField")), QStringLiteral("cash-1234"));
        QVERIFY(restarted.find(QStringLiteral("rememberBox"))->property("checked").toBool());

        // The box is unticked and the prefilled fields are then submitted as they are. The stored
        // keys are examined after this second sign-in, not straight after the untick.
        restarted.click(QStringLiteral("rememberBox"));
        restarted.click(QStringLiteral("signInButton"));
        QTRY_VERIFY(restarted.find(QStringLiteral("cashierMainScreen")));
        restarted.auth().logout();
    }
    QSettings settings;
    // A missing key also reads as false, so this accepts both a stored false and a removed flag.
    QCOMPARE(settings.value(RememberedSignIn::kRememberKey).toBool(), false);
    QVERIFY(!settings.contains(RememberedSignIn::kUsernameKey));
    QVERIFY(!settings.contains(RememberedSignIn::kProtectedPasswordKey));
    RunningApp again;
    QVERIFY(again.settle());
    QCOMPARE(again.text(QStringLiteral("usernameField")), QString());
    QCOMPARE(again.text(QStringLiteral("passwordField")), QString());
}

// A valid sign-in is saved first and then just its password entry is overwritten, so the flag and
// the name stay usable. The order matters, since saving afterwards would replace the bad value.
void LoginScreenTest::undecryptableRememberedPasswordLeavesFieldEmpty()
{
    ScreenFixture fixture;
    RememberedSignIn::saveOrClear(true, QStringLiteral("noy"), QStringLiteral("cash-1234"));
    QSettings().setValue(RememberedSignIn::kProtectedPasswordKey,
                         QStringLiteral("AQIDBAUGBwgJCgsMDQ4PEBESExQVFhc="));
    RunningApp app;
    QVERIFY(app.settle());
    QCOMPARE(app.text(QStringLiteral("usernameField")), QStringLiteral("noy"));
    QCOMPARE(app.text(QStringLiteral("passwordField")), QString());
    // A password that cannot be read back is passed over silently; the user just types it again.
    QVERIFY(!app.find(QStringLiteral("errorBox")));
}

// The class is declared in a .cpp file, so the .moc include below has to supply its meta-object
// code.
QTEST_MAIN(LoginScreenTest)
#include "login_screen_test.moc"
