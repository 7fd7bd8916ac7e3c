/*
 * Checks AuthService against a temporary seeded database, from login through restoring a
 * remembered user to logout. Each outcome is looked at from two sides: what the service reports
 * (user, role, error text, change signal) and, where it matters, the app_meta row that lets a
 * later start restore the sign-in. A new service object on the same database plays a restarted
 * program, with checkAuth() doing the restoring. Making the database read-only for a moment shows
 * what happens when that row cannot be written or removed.
 */
#include "db/password_hasher.h"
#include "services/auth_service.h"
#include "test_env.h"

#include <QSignalSpy>
#include <QTest>

using namespace zolvo;
using zolvo::testing::TempDataFolder;

namespace {
const QString kOwnerPassword = QStringLiteral("owner-pass");
// Lao letters make sure that hashing and checking also work for text outside ASCII.
const QString kCashierPassword = QStringLiteral("ຄີ-1234");

// Stores only the hash, so a later login has to verify the plain password against it. Inactive
// users get a full row too, with is_active 0 as the one thing that keeps them out.
void addUser(Database& db, const QString& username, const QString& password, const QString& role, bool active)
{
    db.execute(
        QStringLiteral("INSERT INTO users (username, password_hash, name, role, is_active, created_at) "
                       "VALUES (?, ?, ?, ?, ?, '2025-01-01 00:00:00')"),
        {username, PasswordHasher::hash(password), username.toUpper(), role, active ? 1 : 0});
}

// Gives a null value when no row exists. The key is asked of the service for this database, not
// spelled out, because it can differ between counters that share a server.
QVariant rememberedId(Database& db)
{
    return db.scalar(QStringLiteral("SELECT value FROM app_meta WHERE key = ?"),
                     {AuthService::signedInKey(db)});
}

// Blocks until the login coroutine has finished, running the event loop meanwhile, so the tests
// can read the service's state on the next line.
bool login(AuthService& auth, const QString& user, const QString& password)
{
    return QCoro::waitFor(auth.login(user, password));
}
} // namespace

class AuthServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginOutcomes_data();
    void loginOutcomes();
    void failedSignInAfterSuccessClearsUser();
    void loginNotifiesAtStartAndEnd();
    void databaseFailureIsReportedAsDatabaseError();
    void checkAuthRestores_data();
    void checkAuthRestores();
    void logoutForgetsUserEvenWhenDatabaseIsReadOnly();
    void eachCounterOfAServerRemembersItsOwnSignIn();
    void messagesByCode();
};

void AuthServiceTest::loginOutcomes_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("role");

    QTest::addRow("owner") << "owner" << kOwnerPassword << true << "owner";
    QTest::addRow("cashier with Lao password") << "cashier" << kCashierPassword << true << "cashier";
    // The right password without its last letter: a matching beginning must not be enough.
    QTest::addRow("wrong password") << "owner"
                                    << "owner-pas" << false << "";
    QTest::addRow("unknown user") << "nobody" << kOwnerPassword << false << "";
    QTest::addRow("inactive user, right password") << "retired"
                                                   << "old-pass" << false << "";
    QTest::addRow("name is case-sensitive") << "Owner" << kOwnerPassword << false << "";
    QTest::addRow("blanks are not trimmed here") << " owner" << kOwnerPassword << false << "";
}

void AuthServiceTest::loginOutcomes()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, success);
    QFETCH(QString, role);

    TempDataFolder folder;
    Database& db = folder.seededDatabase(kOwnerPassword);
    addUser(db, QStringLiteral("cashier"), kCashierPassword, QStringLiteral("cashier"), true);
    addUser(db, QStringLiteral("retired"), QStringLiteral("old-pass"), QStringLiteral("cashier"), false);

    AuthService auth(folder.database());
    QCOMPARE(login(auth, username, password), success);
    QCOMPARE(auth.signedIn(), success);
    QCOMPARE(auth.isLoading(), false);
    QCOMPARE(auth.role(), role);
    if (success) {
        QVERIFY(auth.errorMessage().isEmpty());
        // currentUser() is an optional. Reading through it is fine here because a failed
        // signedIn() comparison above would already have left the test.
        QCOMPARE(auth.currentUser()->username, username);
        QCOMPARE(rememberedId(db).toString(), QString::number(auth.userId()));
    } else {
        // A wrong password, an unknown name and an inactive account all get the same words, so the
        // message does not tell which of them it was.
        QCOMPARE(auth.errorMessage(), QStringLiteral("ຊື່ຜູ້ໃຊ້ ຫລື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"));
        QVERIFY(rememberedId(db).isNull());
    }
}

void AuthServiceTest::failedSignInAfterSuccessClearsUser()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase(kOwnerPassword);
    AuthService auth(folder.database());
    QVERIFY(login(auth, QStringLiteral("owner"), kOwnerPassword));
    // A second success for the same key replaces the row rather than failing on it.
    QVERIFY(login(auth, QStringLiteral("owner"), kOwnerPassword));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM app_meta WHERE key = ?"),
                       {AuthService::signedInKey(db)})
                 .toInt(),
             1);

    // A failed attempt also ends the sign-in that was there before; it does not fall back to the
    // earlier user.
    QVERIFY(!login(auth, QStringLiteral("owner"), QStringLiteral("wrong")));
    QVERIFY(!auth.signedIn());
    QVERIFY(auth.currentUser() == std::nullopt);
}

void AuthServiceTest::loginNotifiesAtStartAndEnd()
{
    TempDataFolder folder;
    folder.seededDatabase(kOwnerPassword);
    AuthService auth(folder.database());
    // Leaves an error text behind, without which the next login would have nothing to clear and
    // the check on `seen` would prove little.
    QVERIFY(!login(auth, QStringLiteral("owner"), QStringLiteral("wrong")));
    QVERIFY(!auth.errorMessage().isEmpty());

    // The error box disappears as soon as the next attempt starts, before its outcome is known.
    QSignalSpy spy(&auth, &AuthService::changed);
    QStringList seen;
    // The spy only counts, so the text is recorded at the moment of each signal. Were it cleared
    // only at the end, the first entry would still be the old error.
    connect(&auth, &AuthService::changed, this, [&] { seen << auth.errorMessage(); });
    QVERIFY(login(auth, QStringLiteral("owner"), kOwnerPassword));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(seen, QStringList({QString(), QString()}));
}

void AuthServiceTest::databaseFailureIsReportedAsDatabaseError()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase(kOwnerPassword);
    // The password matches but remembering the user cannot be written.
    zolvo::testing::setQueryOnly(db, true);
    AuthService auth(folder.database());
    // Has to be registered before the login that logs the warning. It also makes the test fail if
    // that warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[AuthService\\.login\\] ")));
    QVERIFY(!login(auth, QStringLiteral("owner"), kOwnerPassword));
    zolvo::testing::setQueryOnly(db, false);
    // A matching password is not enough: if the user cannot be remembered, nobody is signed in.
    QVERIFY(!auth.signedIn());
    QCOMPARE(auth.errorMessage(), QStringLiteral("ຂໍ້ຜິດພາດຖານຂໍ້ມູນ"));
}

void AuthServiceTest::checkAuthRestores_data()
{
    // An invalid QVariant means no row at all; "CASHIER" and "RETIRED" stand for those users' ids,
    // which are known only once they are inserted.
    QTest::addColumn<QVariant>("storedValue");
    QTest::addColumn<QString>("expectedUser");
    // Tells whether the app_meta row is still there after checkAuth(). Ids of inactive or missing
    // users are removed, while values that are no id at all restore nobody and are left alone.
    QTest::addColumn<bool>("rowKept");

    QTest::addRow("no remembered user") << QVariant() << "" << false;
    QTest::addRow("active cashier") << QVariant(QStringLiteral("CASHIER")) << "cashier" << true;
    QTest::addRow("deactivated cashier") << QVariant(QStringLiteral("RETIRED")) << "" << false;
    QTest::addRow("deleted user") << QVariant(QStringLiteral("999")) << "" << false;
    QTest::addRow("not a number") << QVariant(QStringLiteral("abc")) << "" << true;
    // A variant holding nullptr is itself valid, so this case still inserts a row, unlike the
    // first one.
    QTest::addRow("null value") << QVariant::fromValue(nullptr) << "" << true;
}

void AuthServiceTest::checkAuthRestores()
{
    QFETCH(QVariant, storedValue);
    QFETCH(QString, expectedUser);
    QFETCH(bool, rowKept);

    TempDataFolder folder;
    Database& db = folder.seededDatabase(kOwnerPassword);
    addUser(db, QStringLiteral("cashier"), kCashierPassword, QStringLiteral("cashier"), true);
    addUser(db, QStringLiteral("retired"), QStringLiteral("old"), QStringLiteral("cashier"), false);
    if (storedValue.isValid()) {
        // Works on a copy, because the checks below still need the type of the original. "CASHIER"
        // is lowered to the username "cashier" and replaced by that user's id as text.
        QVariant value = storedValue;
        if (value.toString() == QLatin1String("CASHIER") || value.toString() == QLatin1String("RETIRED"))
            value = db.scalar(QStringLiteral("SELECT id FROM users WHERE username = ?"),
                              {value.toString().toLower()})
                        .toString();
        // Turns the nullptr marker into an empty variant, which is bound as SQL NULL.
        if (storedValue.metaType().id() == QMetaType::Nullptr)
            value = QVariant();
        db.execute(QStringLiteral("INSERT INTO app_meta (key, value, updated_at) VALUES (?, ?, "
                                  "'2025-01-01 00:00:00')"),
                   {AuthService::signedInKey(db), value});
    }

    AuthService auth(folder.database());
    // A new service counts as loading until checkAuth() has run, so "not known yet" can be told
    // from "nobody signed in".
    QVERIFY(auth.isLoading());
    QSignalSpy spy(&auth, &AuthService::changed);
    auth.checkAuth();
    // One signal in every case, including those that restore nobody; otherwise a listener would go
    // on waiting.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!auth.isLoading());
    QCOMPARE(auth.username(), expectedUser);
    // Rows are counted, not values read, since the "null value" case keeps a row that has nothing
    // in it.
    const bool hasRow = db.scalar(QStringLiteral("SELECT COUNT(*) FROM app_meta WHERE key = ?"),
                                  {AuthService::signedInKey(db)})
                            .toInt() == 1;
    QCOMPARE(hasRow, rowKept);
}

void AuthServiceTest::logoutForgetsUserEvenWhenDatabaseIsReadOnly()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase(kOwnerPassword);
    AuthService auth(folder.database());
    QVERIFY(login(auth, QStringLiteral("owner"), kOwnerPassword));

    zolvo::testing::setQueryOnly(db, true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[AuthService\\.logout\\] ")));
    // The row cannot be removed now, yet the user must be gone from memory all the same; the
    // failure shows only as the expected warning.
    auth.logout();
    QVERIFY(!auth.signedIn());
    zolvo::testing::setQueryOnly(db, false);

    // With writing allowed again, a second logout removes the row left behind, although nobody is
    // signed in any more.
    auth.logout();
    QVERIFY(rememberedId(db).isNull());
    QVERIFY(!auth.isLoading());
}

void AuthServiceTest::eachCounterOfAServerRemembersItsOwnSignIn()
{
    if (!zolvo::testing::onServer())
        QSKIP("the shop's file serves one counter");
    TempDataFolder front;
    Database& db = front.seededDatabase(kOwnerPassword);
    addUser(db, QStringLiteral("cashier"), kCashierPassword, QStringLiteral("cashier"), true);
    {
        AuthService auth(db);
        QVERIFY(login(auth, QStringLiteral("owner"), kOwnerPassword));
    }
    {
        // The bar counter, its own data folder, started after the owner signed in at the front.
        TempDataFolder bar;
        // Works on the front's database, not one from `bar`. That folder's mere existence makes
        // this a different counter, and the end of the block brings the front's identity back.
        AuthService started(db);
        started.checkAuth();
        // The owner's row is in the same table, but under the front's key, so it must not be
        // picked up here.
        QVERIFY(!started.signedIn());
        QVERIFY(login(started, QStringLiteral("cashier"), kCashierPassword));
        // Plays a restart of the bar counter, which finds its own cashier.
        AuthService again(db);
        again.checkAuth();
        QCOMPARE(again.username(), QStringLiteral("cashier"));
        // Forgets the bar's sign-in only; the check after the block would fail if this reached the
        // front's row.
        again.logout();
    }
    // The front counter started again: still its owner, whatever the bar did since.
    AuthService again(db);
    again.checkAuth();
    QCOMPARE(again.username(), QStringLiteral("owner"));
}

void AuthServiceTest::messagesByCode()
{
    // The first two texts are the same ones that the login tests above expect from errorMessage(),
    // so a change of wording has to be made in both places.
    QCOMPARE(AuthService::messageFor(QStringLiteral("invalid_credentials")),
             QStringLiteral("ຊື່ຜູ້ໃຊ້ ຫລື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"));
    QCOMPARE(AuthService::messageFor(QStringLiteral("db_error")), QStringLiteral("ຂໍ້ຜິດພາດຖານຂໍ້ມູນ"));
    QCOMPARE(AuthService::messageFor(QStringLiteral("network")), QStringLiteral("ການເຂົ້າສູ່ລະບົບລົ້ມເຫລວ"));
}

// Needs no display: a core application is enough, as it provides the event loop that waiting for a
// login runs on.
QTEST_GUILESS_MAIN(AuthServiceTest)
#include "auth_service_test.moc"
