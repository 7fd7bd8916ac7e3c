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
QString storedHash(Database& db, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT password_hash FROM users WHERE id = ?"), {id}).toString();
}
} // namespace

class StaffServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void cashiersAreListedBeforeOwners();
    void createTrimsNamesButNotThePassword();
    void createRefusesDuplicatesAndUnknownRoles();
    void updateChangesOnlyWhatIsGiven();
    void changePasswordReplacesTheHash();
};

void StaffServiceTest::cashiersAreListedBeforeOwners()
{
    TempDataFolder folder;
    StaffService service(folder.seededDatabase());
    QCOMPARE(service.fetchAll().size(), 1);
    const qint64 a = service.create(QStringLiteral("Noy"), QStringLiteral("pw-1"), QStringLiteral("cashier"),
                                    QStringLiteral("noy"));
    const qint64 b = service.create(QStringLiteral("Bee"), QStringLiteral("pw-2"), QStringLiteral("cashier"),
                                    QStringLiteral("bee"));
    const QList<User> users = service.fetchAll();
    QCOMPARE(users.size(), 3);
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
    const User user = service.fetchAll().first();
    QCOMPARE(user.id, id);
    QCOMPARE(user.username, QStringLiteral("noy"));
    QCOMPARE(user.name, QStringLiteral("Noy Vong"));
    QVERIFY(user.isActive);
    QVERIFY(PasswordHasher::verify(QStringLiteral(" secret "), storedHash(db, id)));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("secret"), storedHash(db, id)));
}

void StaffServiceTest::createRefusesDuplicatesAndUnknownRoles()
{
    TempDataFolder folder;
    StaffService service(folder.seededDatabase());
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.create(QStringLiteral("Other"), QStringLiteral("pw"),
                                            QStringLiteral("cashier"), QStringLiteral(" owner")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.create(QStringLiteral("Boss"), QStringLiteral("pw"),
                                            QStringLiteral("manager"), QStringLiteral("boss")));
    QCOMPARE(service.fetchAll().size(), 1);
}

void StaffServiceTest::updateChangesOnlyWhatIsGiven()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    StaffService service(db);
    const qint64 id = service.create(QStringLiteral("Noy"), QStringLiteral("pw"), QStringLiteral("cashier"),
                                     QStringLiteral("noy"));

    service.update(id, StaffChanges{std::nullopt, std::nullopt, false});
    User user = service.fetchAll().first();
    QCOMPARE(user.name, QStringLiteral("Noy"));
    QCOMPARE(user.role, QStringLiteral("cashier"));
    QVERIFY(!user.isActive);

    service.update(id, StaffChanges{QStringLiteral(" Noy V. "), QStringLiteral("owner"), std::nullopt});
    user = service.fetchAll().last();
    QCOMPARE(user.name, QStringLiteral("Noy V."));
    QCOMPARE(user.role, QStringLiteral("owner"));
    QVERIFY(!user.isActive);

    service.update(id, StaffChanges{}); // nothing given: nothing runs, nothing fails
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.update(id, StaffChanges{std::nullopt, QStringLiteral("chef"), {}}));
    QCOMPARE(service.fetchAll().last(), user);
}

void StaffServiceTest::changePasswordReplacesTheHash()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase(QStringLiteral("first"));
    StaffService service(db);
    service.changePassword(1, QStringLiteral("second "));
    QVERIFY(PasswordHasher::verify(QStringLiteral("second "), storedHash(db, 1)));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("first"), storedHash(db, 1)));
}

QTEST_GUILESS_MAIN(StaffServiceTest)
#include "staff_service_test.moc"
