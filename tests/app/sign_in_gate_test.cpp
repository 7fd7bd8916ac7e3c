/*
 * Starts the program on prepared data and checks which screen it comes to: the login, the
 * first-run form or the shell of the remembered user. Each test builds a ScreenFixture first, then
 * a RunningApp that works on the fixture's database and folders; a second RunningApp on the same
 * fixture plays a restart. What one run hands to the next is what it left in the fixture's data,
 * such as the remembered user id. The tests drive screens by object name and check the outcome on
 * screen, in the app's own objects and with queries on fixture.db.
 */
#include "app_fixture.h"
#include "app_harness.h"
#include "utils/startup_log.h"

#include <QDirIterator>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// False means that no file that could be opened holds the text as UTF-8; one that can't be opened
// is passed over. The walk goes down into subfolders and stops at the first hit.
bool folderHolds(const QString& folder, const QString& secret)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Compares raw bytes, so a database file is searched just as a text log is.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8()))
            return true;
    }
    return false;
}
} // namespace

class SignInGateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void restartWithRememberedUserSkipsLogin();
    void deactivatedUserGetsLoginAtRestart();
    void unknownRoleIsSignedOut();
    void signOutReturnsToLogin();
    void firstRunAsksForOwnerPassword_data();
    void firstRunAsksForOwnerPassword();
    void firstRunCreatesOwnerAndShowsLogin();
    void passwordFieldsCarryTheirLabels_data();
    void passwordFieldsCarryTheirLabels();
};

namespace {
// One run of the program in which the cashier signs in; the program then ends, signed in.
void signInCashierThenQuit()
{
    // Leaving this function destroys the app, which is what ends the run; the fixture of the
    // calling test lives on with the data.
    RunningApp app;
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("noy"), kCashierPassword);
    QTRY_VERIFY(app.find(QStringLiteral("cashierMainScreen")));
}
} // namespace

void SignInGateTest::restartWithRememberedUserSkipsLogin()
{
    ScreenFixture fixture;
    signInCashierThenQuit();
    // A failed QVERIFY inside the helper returns from the helper alone. Without this check the
    // test would go on to a restart with nobody signed in and fail there for a misleading reason.
    if (QTest::currentTestFailed())
        return;
    RunningApp restarted;
    QVERIFY(restarted.loaded());
    // The waiting screen, then straight to the cashier's shell: one change, no login between.
    QCOMPARE(restarted.firstPage(), QStringLiteral("waiting"));
    QTRY_COMPARE(restarted.page(), QStringLiteral("cashier"));
    // QTRY_COMPARE returns as soon as the page is right. The pause leaves time for a late extra
    // page change, which the count of 1 would then catch.
    QTest::qWait(50);
    QCOMPARE(restarted.pageChanges(), 1);
    QCOMPARE(restarted.auth().username(), QStringLiteral("noy"));
    QVERIFY(restarted.find(QStringLiteral("tableOverviewScreen")));
}

void SignInGateTest::deactivatedUserGetsLoginAtRestart()
{
    ScreenFixture fixture;
    signInCashierThenQuit();
    if (QTest::currentTestFailed())
        return;
    // Shows that the sign-in was remembered in the first place, so the null id at the end is the
    // restart's doing.
    QVERIFY(!fixture.rememberedUserId().isNull());
    // Written straight to the database between the two runs, so it is the restart that has to
    // notice it.
    fixture.db.execute(QStringLiteral("UPDATE users SET is_active = 0 WHERE username = 'noy'"));

    RunningApp restarted;
    QVERIFY(restarted.settle());
    QVERIFY(restarted.find(QStringLiteral("loginScreen")));
    QVERIFY(!restarted.auth().signedIn());
    QVERIFY(fixture.rememberedUserId().isNull());
}

void SignInGateTest::unknownRoleIsSignedOut()
{
    ScreenFixture fixture;
    // Only an older or hand-edited database can hold such a role; the schema refuses it now.
    fixture.db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    const qint64 id =
        fixture.addUser(QStringLiteral("waiter"), QStringLiteral("pass"), QStringLiteral("waiter"), true);
    // The checks are off for this one insert; the row that follows is written under the usual
    // rules again.
    fixture.db.execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    // Nobody has signed in here, so the remembered id is planted by hand, as text. The start then
    // finds an active user whose role leads to neither shell.
    fixture.db.execute(
        QStringLiteral("INSERT INTO app_meta (key, value, updated_at) VALUES ('current_user_id', ?, "
                       "'2025-01-01 00:00:00')"),
        {QString::number(id)});

    RunningApp app;
    QVERIFY(app.settle());
    QVERIFY(app.find(QStringLiteral("loginScreen")));
    // Polled, because the login screen may be up before the sign-out has gone through.
    QTRY_VERIFY(!app.auth().signedIn());
    QVERIFY(fixture.rememberedUserId().isNull());
    QVERIFY(!app.find(QStringLiteral("ownerScreen")) && !app.find(QStringLiteral("cashierMainScreen")));
}

void SignInGateTest::signOutReturnsToLogin()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    QTRY_VERIFY(app.find(QStringLiteral("ownerScreen")));
    app.click(QStringLiteral("ownerSignOutButton"));
    QTRY_VERIFY(app.find(QStringLiteral("loginScreen")));
    // Signing out must also forget the user, or the next start would go past the login again.
    QVERIFY(fixture.rememberedUserId().isNull());
}

// The minimum of 4 is counted after trimming: "  ab  " is six characters typed but two that count,
// so it is too short. "abcd" is long enough, so with "abce" or an empty confirmation the mismatch
// is reported instead.
void SignInGateTest::firstRunAsksForOwnerPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");

    const QString tooShort = QStringLiteral("ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 4 ຕົວອັກສອນ");
    const QString mismatch = QStringLiteral("ລະຫັດຜ່ານທັງສອງຊ່ອງບໍ່ກົງກັນ");
    QTest::addRow("empty") << ""
                           << "" << tooShort;
    QTest::addRow("three characters") << "abc"
                                      << "abc" << tooShort;
    QTest::addRow("blanks do not count") << "  ab  "
                                         << "  ab  " << tooShort;
    QTest::addRow("different") << "abcd"
                               << "abce" << mismatch;
    QTest::addRow("confirmation missing") << "abcd"
                                          << "" << mismatch;
}

void SignInGateTest::firstRunAsksForOwnerPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    // False leaves the database without users, which is what brings up the first-run screen.
    ScreenFixture fixture(false);
    RunningApp app;
    QVERIFY(app.loaded());
    QTRY_VERIFY(app.find(QStringLiteral("firstRunScreen")));
    // No error may show before the click, so the one found later belongs to this attempt.
    QVERIFY(!app.find(QStringLiteral("firstRunError")));

    app.setText(QStringLiteral("newPasswordField"), password);
    app.setText(QStringLiteral("confirmPasswordField"), confirmation);
    app.click(QStringLiteral("createOwnerButton"));
    QTRY_VERIFY(app.find(QStringLiteral("firstRunError")));
    QCOMPARE(app.text(QStringLiteral("firstRunError")), message);
    app.shoot(QStringLiteral("first-run-error"));
    QVERIFY(app.find(QStringLiteral("firstRunScreen")));
    // A refused form must not leave a half-made owner behind.
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt(), 0);
}

void SignInGateTest::firstRunCreatesOwnerAndShowsLogin()
{
    ScreenFixture fixture(false);
    const QString password = QStringLiteral("ກາເຟ-2025");
    StartupLog::init(); // the log lives in the data folder, which the scan below covers
    {
        // The inner block ends the program before the folders are scanned and before the restart,
        // so what it writes while closing is scanned too.
        RunningApp app;
        QTRY_VERIFY(app.find(QStringLiteral("firstRunScreen")));
        // The shop settings are missing here and present after the click: creating the owner fills
        // them in, not the start itself.
        QVERIFY(!app.shopSettings().settings().has_value());
        app.setText(QStringLiteral("newPasswordField"), password);
        // The extra leading blank must not count as a mismatch, since blanks around the entries
        // are dropped before they are compared.
        app.setText(QStringLiteral("confirmPasswordField"), QStringLiteral(" ") + password);
        app.click(QStringLiteral("createOwnerButton"));
        QTRY_VERIFY(app.find(QStringLiteral("loginScreen")));
        QVERIFY(!app.find(QStringLiteral("firstRunScreen")));
        QVERIFY(app.shopSettings().settings().has_value());

        app.submitLogin(QStringLiteral("owner"), password);
        QTRY_VERIFY(app.find(QStringLiteral("ownerScreen")));
    }
    // The whole seed is there, and the password itself nowhere in the data folder.
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toInt(), 5);
    QVERIFY(!folderHolds(fixture.folder.appData(), password));
    QVERIFY(!folderHolds(fixture.preferences.configFolder(), password));

    // With an owner in the database, the first-run screen must not come back.
    RunningApp restarted;
    QVERIFY(restarted.settle());
    QVERIFY(!restarted.find(QStringLiteral("firstRunScreen")));
}

void SignInGateTest::passwordFieldsCarryTheirLabels_data()
{
    QTest::addColumn<bool>("seeded");
    QTest::addColumn<QStringList>("labels");
    // The flag picks the screen under test: seeded data leads to the login, an empty database to
    // the first-run form.
    QTest::addRow("login") << true << QStringList{QStringLiteral("ຊື່ຜູ້ໃຊ້"), QStringLiteral("ລະຫັດຜ່ານ")};
    QTest::addRow("first run") << false
                               << QStringList{QStringLiteral("ລະຫັດຜ່ານໃໝ່"), QStringLiteral("ຢືນຢັນລະຫັດຜ່ານ")};
}

void SignInGateTest::passwordFieldsCarryTheirLabels()
{
    QFETCH(bool, seeded);
    QFETCH(QStringList, labels);
    ScreenFixture fixture(seeded);
    RunningApp app;
    QVERIFY(app.settle());
    const QStringList names = app.accessibleNames();
    for (const QString& label : labels)
        QVERIFY2(names.contains(label), qPrintable(names.join(u'|')));
    for (const QString& name : names)
        QVERIFY2(!name.startsWith(u'['), qPrintable(name));
}

QTEST_MAIN(SignInGateTest)
#include "sign_in_gate_test.moc"
