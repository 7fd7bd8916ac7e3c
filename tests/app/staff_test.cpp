// The staff page's logic: new accounts, edits, new passwords and switching accounts on and off.
#include "back_office_fixture.h"
#include "back_office_screen.h"
#include "db/password_hasher.h"
#include "model_checks.h"
#include "services/readable_errors.h"
#include "services/remembered_sign_in.h"
#include "services/staff_service.h"
#include "viewmodels/staff_user_form_view_model.h"
#include "viewmodels/staff_view_model.h"

#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The fixture's message() puts the kind before the text, "error:" or "success:", so one comparison
// checks both how a message was meant and what it said.
const QString kError = QStringLiteral("error:");

// Searches the rows the view model holds at this moment, so after a form has saved, the tests call
// vm.load() before looking. An unknown username gives an empty map, which the tests use to show
// that an account does not exist.
QVariantMap userNamed(StaffViewModel& vm, const QString& username)
{
    for (const QVariantMap& row : vm.users()->rows())
        if (row.value(QStringLiteral("username")).toString() == username)
            return row;
    return {};
}

// Checks against the hash in the database and not through a view model, so it proves what was
// really stored.
bool passwordIs(Database& db, const QString& username, const QString& password)
{
    return PasswordHasher::verify(
        password, db.scalar(QStringLiteral("SELECT password_hash FROM users WHERE username = ?"), {username})
                      .toString());
}
} // namespace

class StaffTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void newCashierNeedsFourCharacters();
    void newUserNeedsANameAndAUsername();
    void passwordIsTrimmedOnlyWhenChanged();
    void changingAPasswordUpdatesOnlyThatRememberedOne();
    void editKeepsUsernameAndActiveFlag();
    void lastActiveOwnerStaysOn();
    void badgeLetter_data();
    void badgeLetter();
    void staffOnScreen();
};

// Tries a password of three characters, then one of four, on the same form. The second try also
// shows that a refused save leaves the form fit for use.
void StaffTest::newCashierNeedsFourCharacters()
{
    BackOfficeFixture f;
    StaffViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    StaffUserFormViewModel form;
    form.setContext(f.context.get());
    QSignalSpy saved(&form, &StaffUserFormViewModel::saved);

    form.startNew();
    // The role is never set in this test; the new account becomes a cashier through the default of
    // startNew().
    QCOMPARE(form.role(), QStringLiteral("cashier"));
    form.setName(QStringLiteral(" Bee "));
    form.setUsername(QStringLiteral(" bee "));
    form.setPassword(QStringLiteral("abc"));
    form.save();
    // One text covers both a missing username and a short password, so errorField() is what tells
    // the two apart.
    QCOMPARE(form.formError(), StaffUserFormViewModel::kUsernameAndPasswordNeeded);
    QCOMPARE(form.errorField(), QStringLiteral("password"));
    QCOMPARE(f.message(), QString()); // said in the dialog, not under its backdrop
    QCOMPARE(saved.count(), 0);
    QCOMPARE(form.username(), QStringLiteral(" bee ")); // the input stays for another try

    form.setPassword(QStringLiteral("abcd"));
    form.save();
    QCOMPARE(saved.count(), 1);
    vm.load();
    // Found under "bee" although " bee " was typed: name and username are trimmed on the way to
    // the database, while the form's own field keeps the blanks.
    const QVariantMap bee = userNamed(vm, QStringLiteral("bee"));
    QCOMPARE(bee.value(QStringLiteral("name")).toString(), QStringLiteral("Bee"));
    QVERIFY(bee.value(QStringLiteral("isActive")).toBool());
    QCOMPARE(bee.value(QStringLiteral("subtitle")).toString(), QStringLiteral("@bee  ·  ພະນັກງານຮັບເງິນ"));
    QVERIFY(passwordIs(f.db, QStringLiteral("bee"), QStringLiteral("abcd")));
    // Every cashier before every owner.
    const QList<QVariantMap>& rows = vm.users()->rows();
    QCOMPARE(rows.last().value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
    QCOMPARE(rows.last().value(QStringLiteral("subtitle")).toString(), QStringLiteral("@owner  ·  ເຈົ້າຂອງ"));
    // The last row has just been shown to be the owner, so the loop ends one short of it and
    // expects a cashier in the rest.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i)
        QCOMPARE(rows[i].value(QStringLiteral("role")).toString(), QStringLiteral("cashier"));
}

void StaffTest::newUserNeedsANameAndAUsername()
{
    BackOfficeFixture f;
    StaffUserFormViewModel form;
    form.setContext(f.context.get());
    QSignalSpy saved(&form, &StaffUserFormViewModel::saved);
    form.startNew();
    // Three blanks trim to nothing and count as no name. Username and password are valid here, so
    // the name alone can cause the refusal.
    form.setName(QStringLiteral("   "));
    form.setUsername(QStringLiteral("kham"));
    form.setPassword(QStringLiteral("pass-1"));
    form.save();
    QCOMPARE(form.formError(), StaffUserFormViewModel::kNameNeeded);
    QCOMPARE(form.errorField(), QStringLiteral("name"));
    form.setName(QStringLiteral("Kham"));
    QCOMPARE(form.formError(), QString()); // mending the field takes the reason away
    form.setUsername(QStringLiteral("  "));
    form.save();
    QCOMPARE(form.formError(), StaffUserFormViewModel::kUsernameAndPasswordNeeded);
    // A taken username: said in Lao beside the field, the dialog stays with its input.
    form.setUsername(QStringLiteral("noy"));
    // The name and password are still the valid ones from above and "noy" exists in the fixture,
    // so the clash of usernames is all that can stop this save.
    form.save();
    QCOMPARE(form.formError(), ReadableErrors::kDuplicateUsername);
    QCOMPARE(form.errorField(), QStringLiteral("username"));
    QCOMPARE(form.username(), QStringLiteral("noy"));
    QCOMPARE(f.message(), QString());
    // The flag must be down again after a failed save, so that the user can try once more.
    QVERIFY(!form.saving());
    // Counts over all three attempts: not one of them may report a save.
    QCOMPARE(saved.count(), 0);
}

void StaffTest::passwordIsTrimmedOnlyWhenChanged()
{
    BackOfficeFixture f;
    StaffViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    // Five characters as typed but one after trimming. It therefore passes the minimum of 4 where
    // the raw text is measured and fails where the trimmed text is.
    const QString spaced = QStringLiteral("    a");
    // No load() is needed first; the list is already filled once the context is set.
    const int noy = userNamed(vm, QStringLiteral("noy")).value(QStringLiteral("id")).toInt();

    // Changing a password trims before measuring: one character is left, so the call returns false
    // and the old password stays.
    QVERIFY(!vm.changePassword(noy, spaced));
    QCOMPARE(f.message(), kError + StaffViewModel::kPasswordTooShort);
    QVERIFY(passwordIs(f.db, QStringLiteral("noy"), kCashierPassword));

    StaffUserFormViewModel form;
    form.setContext(f.context.get());
    form.startNew();
    form.setName(QStringLiteral("Kham"));
    form.setUsername(QStringLiteral("kham"));
    form.setPassword(spaced);
    form.save();
    // A new account takes the password as typed: five characters pass, and the leading blanks are
    // part of what is stored.
    QVERIFY(passwordIs(f.db, QStringLiteral("kham"), spaced));

    QVERIFY(vm.changePassword(noy, QStringLiteral("  new-pass  ")));
    QCOMPARE(f.message(), QStringLiteral("success:") + StaffViewModel::kPasswordChanged);
    // The blanks around the new password are gone from what was stored, unlike those of the new
    // account above.
    QVERIFY(passwordIs(f.db, QStringLiteral("noy"), QStringLiteral("new-pass")));
}

// A sign-in saved on this machine must follow a password change of the same user, or it would hold
// a password that no longer works. A change for someone else must leave it alone.
void StaffTest::changingAPasswordUpdatesOnlyThatRememberedOne()
{
    BackOfficeFixture f;
    StaffViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    RememberedSignIn::saveOrClear(true, QStringLiteral("noy"), kCashierPassword);

    vm.changePassword(userNamed(vm, QStringLiteral("owner")).value(QStringLiteral("id")).toInt(),
                      QStringLiteral("owner-new"));
    // The owner's password has changed, while the saved sign-in belongs to noy and must still hold
    // noy's old one.
    QCOMPARE(RememberedSignIn::load().password, kCashierPassword);

    vm.changePassword(userNamed(vm, QStringLiteral("noy")).value(QStringLiteral("id")).toInt(),
                      QStringLiteral("noy-new"));
    // Loaded afresh, so this reads what was saved and not a copy from before the change.
    const RememberedSignIn::Saved saved = RememberedSignIn::load();
    QCOMPARE(saved.username, QStringLiteral("noy"));
    QCOMPARE(saved.password, QStringLiteral("noy-new"));
}

void StaffTest::editKeepsUsernameAndActiveFlag()
{
    BackOfficeFixture f;
    StaffViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    StaffUserFormViewModel form;
    form.setContext(f.context.get());

    // The form starts from a row of the list, here that of an account that is switched off.
    form.startEdit(userNamed(vm, QStringLiteral("old")));
    QVERIFY(!form.isNew());
    form.setName(QStringLiteral(" Old Friend "));
    form.setUsername(QStringLiteral("renamed")); // the field is locked on screen; ignored all the same
    form.setRole(QStringLiteral("owner"));
    // No password is given, and the edit is saved all the same; the minimum length applies to new
    // accounts.
    form.save();
    vm.load();
    const QVariantMap old = userNamed(vm, QStringLiteral("old"));
    QCOMPARE(old.value(QStringLiteral("name")).toString(), QStringLiteral("Old Friend"));
    QCOMPARE(old.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
    // The form has no say over the active flag: saving the new name and role must not switch the
    // account on again.
    QCOMPARE(old.value(QStringLiteral("isActive")).toBool(), false);
    // An empty row shows that the username was not changed and that no second account was made
    // under the new one.
    QVERIFY(userNamed(vm, QStringLiteral("renamed")).isEmpty());

    // Switched on again from the list.
    vm.toggleActive(old.value(QStringLiteral("id")).toInt());
    // The list is read without load(), so toggleActive() has to bring it up to date itself.
    QVERIFY(userNamed(vm, QStringLiteral("old")).value(QStringLiteral("isActive")).toBool());
}

// The shop must keep one active owner. Switching the last one off and making them a cashier would
// both break that, so each way is tried while refused and again once a second owner exists.
void StaffTest::lastActiveOwnerStaysOn()
{
    BackOfficeFixture f;
    StaffViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    StaffUserFormViewModel form;
    form.setContext(f.context.get());
    const QVariantMap owner = userNamed(vm, QStringLiteral("owner"));
    const int ownerId = owner.value(QStringLiteral("id")).toInt();

    // The call itself reports nothing; the refusal shows in the message and in the flag that stays
    // on.
    vm.toggleActive(ownerId);
    QCOMPARE(f.message(), kError + StaffService::kLastOwnerDisableRefused);
    QVERIFY(userNamed(vm, QStringLiteral("owner")).value(QStringLiteral("isActive")).toBool());

    QSignalSpy saved(&form, &StaffUserFormViewModel::saved);
    form.startEdit(owner);
    form.setRole(QStringLiteral("cashier"));
    form.save();
    // The form keeps its refusal to itself, whereas the list's refusal above went out as a
    // message.
    QCOMPARE(form.formError(), StaffService::kLastOwnerDemoteRefused);
    QCOMPARE(saved.count(), 0);
    vm.load();
    QCOMPARE(userNamed(vm, QStringLiteral("owner")).value(QStringLiteral("role")).toString(),
             QStringLiteral("owner"));

    // With a second active owner, both are allowed, the own account included.
    f.addUser(QStringLiteral("boss2"), QStringLiteral("pass-2"), QStringLiteral("owner"), true);
    // Removes the refusal from the first toggle, so that the empty message checked below can't be
    // mixed up with an old one.
    f.clearMessage();
    // Saves the same form again without a new startEdit(): it still holds the role "cashier" from
    // the refused attempt.
    form.save();
    QCOMPARE(saved.count(), 1);
    vm.load();
    // boss2 is the active owner by now, so this account can be switched off without leaving the
    // shop ownerless.
    vm.toggleActive(ownerId);
    QCOMPARE(f.message(), QString());
    const QVariantMap after = userNamed(vm, QStringLiteral("owner"));
    QCOMPARE(after.value(QStringLiteral("role")).toString(), QStringLiteral("cashier"));
    QCOMPARE(after.value(QStringLiteral("isActive")).toBool(), false);
}

// The badge is the first character as a reader sees it, in upper case, not the first QChar. The
// Lao consonant keeps its tone mark, two code units in all, and the emoji is a surrogate pair that
// must not be cut in half. An empty name gives "?".
void StaffTest::badgeLetter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("badge");
    QTest::addRow("latin lower case") << QStringLiteral("noy") << QStringLiteral("N");
    QTest::addRow("empty") << QString() << QStringLiteral("?");
    QTest::addRow("lao with tone mark") << QStringLiteral("ນ້ອຍ") << QStringLiteral("ນ້");
    QTest::addRow("outside the basic plane") << QStringLiteral("😀 team") << QStringLiteral("😀");
}

void StaffTest::badgeLetter()
{
    QFETCH(QString, name);
    QFETCH(QString, badge);
    QCOMPARE(StaffViewModel::badgeOf(name), badge);
}

// One long walk through the page in a single run. The steps build on each other: the counts of
// badges and marks, and later the window size, depend on what earlier steps did, so a step can't
// be moved or dropped alone.
void StaffTest::staffOnScreen()
{
    BackOfficeFixture f;
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("StaffScreen.qml"), QStringLiteral("staffScreen")));
    // The three accounts of the fixture; adding one below makes it four.
    QCOMPARE(allNamed(app, QStringLiteral("staffBadge")).size(), 3);
    QCOMPARE(allNamed(app, QStringLiteral("staffBadge")).constLast()->property("text").toString(),
             QStringLiteral("O"));
    QVERIFY(showsText(app, QStringLiteral("@owner  ·  ເຈົ້າຂອງ")));
    QCOMPARE(allNamed(app, QStringLiteral("disabledMark")).size(), 1); // "old" is switched off
    QVERIFY(showsText(app, QStringLiteral("(ປິດການນຳໃຊ້)")));
    // Each control needs a name a screen reader can say; the failure text lists those without one.
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.shoot(QStringLiteral("staff-1280"));

    // The switched-off account offers "ເປີດໃຊ້", which switches it on again.
    app.click(control(app, QStringLiteral("ຕົວເລືອກ OLD")));
    // The menu may take a moment to open, so its entries are waited for before the first is looked
    // up directly.
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ເປີດໃຊ້")) != nullptr; }));
    QVERIFY(control(app, QStringLiteral("ແກ້ໄຂ")));
    QVERIFY(control(app, QStringLiteral("ປ່ຽນລະຫັດຜ່ານ")));
    app.shoot(QStringLiteral("staff-menu-1280"));
    app.click(control(app, QStringLiteral("ເປີດໃຊ້")));
    // The mark must vanish from the list by itself, with no reload of the page. The owner step
    // below relies on no mark being left.
    QVERIFY(QTest::qWaitFor([&] { return allNamed(app, QStringLiteral("disabledMark")).isEmpty(); }));
    // The menu must be out of the way before the next step clicks on the page beneath it.
    QVERIFY(popupsGone(app));

    // The own account, the only owner: switching it off is refused on screen too.
    app.click(control(app, QStringLiteral("ຕົວເລືອກ Owner")));
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ປິດການນຳໃຊ້")) != nullptr; }));
    app.click(control(app, QStringLiteral("ປິດການນຳໃຊ້")));
    QVERIFY(QTest::qWaitFor([&] { return messageShown(app) == StaffService::kLastOwnerDisableRefused; }));
    app.shoot(QStringLiteral("staff-last-owner-refused-1280"));
    // Still no mark after the refusal: the owner was not shown as switched off.
    QVERIFY(allNamed(app, QStringLiteral("disabledMark")).isEmpty());
    QVERIFY(popupsGone(app));

    // A new cashier, listed before the owner.
    app.click(control(app, QStringLiteral("ເພີ່ມພະນັກງານ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("staffPasswordField")) != nullptr; }));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.setText(QStringLiteral("staffNameField"), QStringLiteral("kham"));
    app.setText(QStringLiteral("staffUsernameField"), QStringLiteral("kham"));
    app.setText(QStringLiteral("staffPasswordField"), QStringLiteral("abc"));
    app.shoot(QStringLiteral("staff-add-dialog-1280"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    // Three characters are one too few. The text is looked for anywhere on screen here; the next
    // check makes sure it did not come as a page message.
    QVERIFY(
        QTest::qWaitFor([&] { return showsText(app, StaffUserFormViewModel::kUsernameAndPasswordNeeded); }));
    QVERIFY(messageShown(app) != StaffUserFormViewModel::kUsernameAndPasswordNeeded); // in the dialog
    QCOMPARE(app.text(QStringLiteral("staffUsernameField")),
             QStringLiteral("kham")); // still open, input kept
    app.setText(QStringLiteral("staffPasswordField"), QStringLiteral("abcd"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    // Going from three badges to four shows that the dialog saved and that the list took in the
    // new account.
    QVERIFY(QTest::qWaitFor([&] { return allNamed(app, QStringLiteral("staffBadge")).size() == 4; }));
    // Index 2 is the third of four rows, just before the owner. The name typed was "kham", so the
    // badge also shows the change to upper case.
    QCOMPARE(allNamed(app, QStringLiteral("staffBadge")).at(2)->property("text").toString(),
             QStringLiteral("K"));
    QVERIFY(popupsGone(app));

    // Editing: the username is locked and says so.
    app.click(control(app, QStringLiteral("ຕົວເລືອກ kham")));
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ແກ້ໄຂ")) != nullptr; }));
    app.click(control(app, QStringLiteral("ແກ້ໄຂ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ແກ້ໄຂພະນັກງານ")); }));
    // Editing offers no password field; the password has a menu entry of its own, used further
    // down.
    QVERIFY(!app.find(QStringLiteral("staffPasswordField")));
    QVERIFY(!app.find(QStringLiteral("staffUsernameField"))->isEnabled());
    QVERIFY(showsText(app, QStringLiteral("ບໍ່ສາມາດປ່ຽນໄດ້")));
    // The window stays at this size to the end of the test, so the password dialog below is tried
    // in the small window as well.
    app.resize({800, 600});
    app.shoot(QStringLiteral("staff-edit-dialog-800"));
    // Escape has to close the dialog without a save; the steps after it need the page free again.
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(popupsGone(app));
    app.shoot(QStringLiteral("staff-800"));

    // A new password: too short after trimming, then a good one.
    app.click(control(app, QStringLiteral("ຕົວເລືອກ NOY")));
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ປ່ຽນລະຫັດຜ່ານ")) != nullptr; }));
    app.click(control(app, QStringLiteral("ປ່ຽນລະຫັດຜ່ານ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ປ່ຽນລະຫັດຜ່ານ — NOY")); }));
    // Five characters typed, one left after trimming, as in the test of the view model.
    app.setText(QStringLiteral("newPasswordField"), QStringLiteral("    a"));
    app.shoot(QStringLiteral("staff-password-dialog-800"));
    QTest::keyClick(app.window(), Qt::Key_Return); // Enter in the field saves
    QVERIFY(QTest::qWaitFor([&] { return messageShown(app) == StaffViewModel::kPasswordTooShort; }));
    // The refused change must leave the stored hash as it was.
    QVERIFY(passwordIs(f.db, QStringLiteral("noy"), kCashierPassword));
}

QTEST_MAIN(StaffTest)
#include "staff_test.moc"
