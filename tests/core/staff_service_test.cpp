// Staff accounts: listing order, creation with a hashed password, partial updates, new passwords.
#include "db/database.h"
#include "db/password_hasher.h"
#include "services/staff_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Reads the hash straight from the users table, so the tests can check what was written to the
// file and not what the service reports.
QString storedHash(Database& db, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT password_hash FROM users WHERE id = ?"), {id}).toString();
}
} // namespace

// Each test opens its own TempDataFolder, so no account carries over from one test to the next.
// The seeded database holds one active owner with id 1, which is why counts start at 1 and why
// literal id 1 appears below.
class StaffServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void cashiersAreListedBeforeOwners();
    void createTrimsNamesButNotThePassword();
    void createRefusesDuplicatesAndUnknownRoles();
    void updateChangesOnlyWhatIsGiven();
    void changePasswordReplacesTheHash();
    // Qt Test pairs this slot with lastActiveOwnerIsKept by the _data suffix. It fills the table
    // of rows, and the test body then runs once per row.
    void lastActiveOwnerIsKept_data();
    void lastActiveOwnerIsKept();
};

void StaffServiceTest::cashiersAreListedBeforeOwners()
{
    TempDataFolder folder;
    StaffService service(folder.seededDatabase());
    // The seeded owner is the only account before the two cashiers are added, so the later count
    // of 3 is 1 + 2.
    QCOMPARE(service.fetchAll().size(), 1);
    const qint64 a = service.create(QStringLiteral("Noy"), QStringLiteral("pw-1"), QStringLiteral("cashier"),
                                    QStringLiteral("noy"));
    const qint64 b = service.create(QStringLiteral("Bee"), QStringLiteral("pw-2"), QStringLiteral("cashier"),
                                    QStringLiteral("bee"));
    const QList<User> users = service.fetchAll();
    QCOMPARE(users.size(), 3);
    // The owner has the lowest id and still comes last, so role outranks id. Noy comes before Bee,
    // so cashiers are not sorted by name; they stand in the order they were created.
    QCOMPARE(users[0].id, a);
    QCOMPARE(users[1].id, b);
    QCOMPARE(users[2].role, QStringLiteral("owner"));
}

void StaffServiceTest::createTrimsNamesButNotThePassword()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    StaffService service(db);
    const qint64 id = service.create(QStringLiteral("  Noy Vong "), QStringLiteral(" secret "),
                                     QStringLiteral("cashier"), QStringLiteral(" noy "));
    // The new account is a cashier and sorts ahead of the seeded owner, so first() is the one just
    // created.
    const User user = service.fetchAll().first();
    QCOMPARE(user.id, id);
    QCOMPARE(user.username, QStringLiteral("noy"));
    QCOMPARE(user.name, QStringLiteral("Noy Vong"));
    QVERIFY(user.isActive);
    // The password is hashed with its spaces. The pair of checks is needed: the first proves the
    // typed text works, the second would fail if create had trimmed it, because "secret" would
    // then match.
    QVERIFY(PasswordHasher::verify(QStringLiteral(" secret "), storedHash(db, id)));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("secret"), storedHash(db, id)));
}

void StaffServiceTest::createRefusesDuplicatesAndUnknownRoles()
{
    TempDataFolder folder;
    StaffService service(folder.seededDatabase());
    // " owner" is trimmed to "owner", which the seeded account already uses. The clash only shows
    // if trimming happens before the name is stored.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.create(QStringLiteral("Other"), QStringLiteral("pw"),
                                            QStringLiteral("cashier"), QStringLiteral(" owner")));
    // The username "boss" is free here, so the unknown role is what gets this call refused.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.create(QStringLiteral("Boss"), QStringLiteral("pw"),
                                            QStringLiteral("manager"), QStringLiteral("boss")));
    // Neither refused call may leave a row behind, so the count is still that of the seeded owner.
    QCOMPARE(service.fetchAll().size(), 1);
}

void StaffServiceTest::updateChangesOnlyWhatIsGiven()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    StaffService service(db);
    const qint64 id = service.create(QStringLiteral("Noy"), QStringLiteral("pw"), QStringLiteral("cashier"),
                                     QStringLiteral("noy"));

    // The members of StaffChanges are name, role and active flag, in that order. An empty optional
    // means "leave as it is", so this call may touch the active flag alone.
    service.update(id, StaffChanges{std::nullopt, std::nullopt, false});
    User user = service.fetchAll().first();
    QCOMPARE(user.name, QStringLiteral("Noy"));
    QCOMPARE(user.role, QStringLiteral("cashier"));
    QVERIFY(!user.isActive);

    service.update(id, StaffChanges{QStringLiteral(" Noy V. "), QStringLiteral("owner"), std::nullopt});
    // As an owner the account moves to the other end of the list: it sorts after the seeded owner
    // because its id is higher. Hence last() here, where first() served while it was a cashier.
    user = service.fetchAll().last();
    QCOMPARE(user.name, QStringLiteral("Noy V."));
    QCOMPARE(user.role, QStringLiteral("owner"));
    // The flag was not given in the second update, so the false from the first one must survive.
    QVERIFY(!user.isActive);

    service.update(id, StaffChanges{}); // nothing given: nothing runs, nothing fails
    // The role is checked on update as well as on create, and a refused role leaves the account
    // equal to the copy read before.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.update(id, StaffChanges{std::nullopt, QStringLiteral("chef"), {}}));
    QCOMPARE(service.fetchAll().last(), user);
}

void StaffServiceTest::changePasswordReplacesTheHash()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase(QStringLiteral("first"));
    StaffService service(db);
    // The seeded owner starts with the password "first". The trailing space in "second " is part
    // of the new password, as it is in create.
    service.changePassword(1, QStringLiteral("second "));
    QVERIFY(PasswordHasher::verify(QStringLiteral("second "), storedHash(db, 1)));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("first"), storedHash(db, 1)));
}

void StaffServiceTest::lastActiveOwnerIsKept_data()
{
    QTest::addColumn<int>("secondOwner"); // -1 none, 0 switched off, 1 active
    QTest::addColumn<bool>("disable");
    QTest::addColumn<bool>("demote");
    QTest::addColumn<QString>("refusal"); // empty: allowed

    const QString off = StaffService::kLastOwnerDisableRefused;
    const QString demoted = StaffService::kLastOwnerDemoteRefused;
    QTest::addRow("only owner switched off") << -1 << true << false << off;
    QTest::addRow("only owner demoted") << -1 << false << true << demoted;
    // When both changes are asked for at once, the message about switching off wins over the one
    // about the role.
    QTest::addRow("only owner demoted and switched off") << -1 << true << true << off;
    // An owner who is switched off does not count as a remaining owner, so the seeded one is still
    // the last active one in this row and the next.
    QTest::addRow("other owner switched off, switch off") << 0 << true << false << off;
    QTest::addRow("other owner switched off, demote") << 0 << false << true << demoted;
    QTest::addRow("second active owner, switch off") << 1 << true << false << QString();
    QTest::addRow("second active owner, demote") << 1 << false << true << QString();
    // Giving true for an owner who is already active is no loss of an owner, so the rename goes
    // through even though there is no second one.
    QTest::addRow("only owner renamed, kept on") << -1 << false << false << QString();
}

void StaffServiceTest::lastActiveOwnerIsKept()
{
    QFETCH(int, secondOwner);
    QFETCH(bool, disable);
    QFETCH(bool, demote);
    QFETCH(QString, refusal);
    TempDataFolder folder;
    StaffService service(folder.seededDatabase());
    if (secondOwner >= 0) {
        const qint64 other = service.create(QStringLiteral("Second"), QStringLiteral("pw-2"),
                                            QStringLiteral("owner"), QStringLiteral("second"));
        // Switching off the second owner is allowed because the seeded owner is still active at
        // this point.
        if (secondOwner == 0)
            service.update(other, StaffChanges{std::nullopt, std::nullopt, false});
    }
    const User before = service.fetchAll().first();
    QCOMPARE(before.id, 1); // owners sort by id: the seeded one comes first

    // The name is changed in every row, so a refused row can also prove that the harmless part of
    // the update was not written on its own.
    StaffChanges changes{QStringLiteral("Boss"), std::nullopt, true};
    if (disable)
        changes.isActive = false;
    if (demote)
        changes.role = QStringLiteral("cashier");
    if (refusal.isEmpty()) {
        service.update(1, changes);
        const QList<User> users = service.fetchAll();
        // Looked up by id because a demoted owner moves to the cashiers' end of the list, so its
        // position depends on the row.
        const User after = *std::find_if(users.begin(), users.end(), [](const User& u) { return u.id == 1; });
        QCOMPARE(after.isActive, !disable);
        QCOMPARE(after.role, demote ? QStringLiteral("cashier") : QStringLiteral("owner"));
        QCOMPARE(after.name, QStringLiteral("Boss"));
        return;
    }
    try {
        service.update(1, changes);
        // Reached only when update returns without throwing, which in a row with a refusal text is
        // the failure being looked for.
        QFAIL("the last active owner was changed");
    } catch (const StateError& e) {
        QCOMPARE(e.message(), refusal);
    }
    QCOMPARE(service.fetchAll().first(), before); // nothing written, the name included
}

QTEST_GUILESS_MAIN(StaffServiceTest)
#include "staff_service_test.moc"
