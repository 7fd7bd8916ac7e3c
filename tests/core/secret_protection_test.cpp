#include "platform/secret_protection.h"
#include "services/remembered_sign_in.h"
#include "temp_preferences.h"
#include "test_env.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace zolvo;
using platform::SecretProtection;
using zolvo::testing::TempPreferences;

namespace {
const QString kPassword = QStringLiteral("ລະຫັດ-Secret-4711");

// Every file under the folders, read as bytes, searched for the password in the forms an
// accident would leave it: UTF-8, UTF-16 and Base64.
QStringList filesHolding(const QStringList& folders, const QString& secret)
{
    const QByteArray utf8 = secret.toUtf8();
    const QList<QByteArray> needles = {
        utf8, QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2), utf8.toBase64()};
    QStringList hits;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            for (const QByteArray& needle : needles)
                if (content.contains(needle))
                    hits << path;
        }
    }
    return hits;
}

void replaceKeyFile(const QByteArray& content)
{
    QFile key(SecretProtection::keyFilePath());
    QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    key.write(content);
}
} // namespace

class SecretProtectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void keyFileIsPrivateAndSeparate();
    void damagedOrForeignValuesDoNotOpen_data();
    void damagedOrForeignValuesDoNotOpen();
    void damagedKeyFileIsReplaced();
    void keyThatIsNotPrivateIsNeverUsed_data();
    void keyThatIsNotPrivateIsNeverUsed();
    void rememberedSignInRoundTrip();
    void passwordNeverStoredInClear();
    void preferenceCopiedToAnotherKeyLeavesPasswordEmpty();
    void olderBase64FormIsReadAndReplaced();
    void untickedBoxRemovesEverything();
    void syncOnlyForRememberedUser_data();
    void syncOnlyForRememberedUser();
};

void SecretProtectionTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("ascii") << QByteArray("1234");
    QTest::addRow("lao") << kPassword.toUtf8();
    QTest::addRow("binary, long") << QByteArray(1000, '\0');
}

void SecretProtectionTest::roundTrip()
{
    QFETCH(QByteArray, plain);
    TempPreferences prefs;
    const QByteArray sealed = SecretProtection::protect(plain);
    QVERIFY(!plain.isEmpty() ? !sealed.contains(plain) : true);
    QCOMPARE(SecretProtection::unprotect(sealed), std::optional<QByteArray>(plain));
    // A fresh nonce each time: the same secret never seals to the same bytes.
    QVERIFY(SecretProtection::protect(plain) != sealed);
}

void SecretProtectionTest::keyFileIsPrivateAndSeparate()
{
    TempPreferences prefs;
    SecretProtection::protect("x");
    const QString keyPath = SecretProtection::keyFilePath();
    QVERIFY2(keyPath.startsWith(prefs.configFolder()), qPrintable(keyPath));
    QVERIFY(keyPath != prefs.preferenceFile());
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(keyPath).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(keyPath).absolutePath()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
    QCOMPARE(QFileInfo(keyPath).size(), 32);
}

void SecretProtectionTest::damagedOrForeignValuesDoNotOpen_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addRow("flipped cipher byte") << "flip";
    QTest::addRow("cut tag") << "cut";
    QTest::addRow("another key") << "rekey";
    QTest::addRow("key file gone") << "nokey";
    QTest::addRow("garbage") << "garbage";
}

void SecretProtectionTest::damagedOrForeignValuesDoNotOpen()
{
    QFETCH(QString, damage);
    TempPreferences prefs;
    QByteArray sealed = SecretProtection::protect(kPassword.toUtf8());
    if (damage == QLatin1String("flip"))
        sealed[14] = char(sealed[14] ^ 0x01);
    else if (damage == QLatin1String("cut"))
        sealed.chop(1);
    else if (damage == QLatin1String("rekey"))
        replaceKeyFile(QByteArray(32, 'k'));
    else if (damage == QLatin1String("nokey"))
        QVERIFY(QFile::remove(SecretProtection::keyFilePath()));
    else
        sealed = QByteArray("\x01not a sealed value at all, but long enough");
    QCOMPARE(SecretProtection::unprotect(sealed), std::nullopt);
}

void SecretProtectionTest::damagedKeyFileIsReplaced()
{
    TempPreferences prefs;
    SecretProtection::protect("x");
    replaceKeyFile("short");
    const QByteArray sealed = SecretProtection::protect(kPassword.toUtf8());
    QCOMPARE(SecretProtection::unprotect(sealed), std::optional<QByteArray>(kPassword.toUtf8()));
    QCOMPARE(QFileInfo(SecretProtection::keyFilePath()).size(), 32);
    QCOMPARE(QFileInfo(SecretProtection::keyFilePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

void SecretProtectionTest::keyThatIsNotPrivateIsNeverUsed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("readable by everyone (0644)") << "0644";
    QTest::addRow("writable by the group (0620)") << "0620";
    QTest::addRow("a FIFO in its place") << "fifo";
}

// A key others could read is no longer a secret: what it sealed is forgotten (the cashier signs
// in again) and a new private key replaces it. Something that is not a file is never opened for
// reading: a FIFO would block the start with nobody writing to it.
void SecretProtectionTest::keyThatIsNotPrivateIsNeverUsed()
{
    QFETCH(QString, kind);
    TempPreferences prefs;
    const QString path = SecretProtection::keyFilePath();
    const QByteArray sealed = SecretProtection::protect(kPassword.toUtf8());
    if (kind == u"fifo") {
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(kind.toUInt(nullptr, 8))), 0);
    }

    auto opened = std::async(std::launch::async, [&sealed] { return SecretProtection::unprotect(sealed); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Release the blocked reader so the test can end, then fail.
        ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
        opened.wait();
        QFAIL("reading the key blocked on something that is not a file");
    }
    QCOMPARE(opened.get(), std::nullopt);

    const QByteArray again = SecretProtection::protect(kPassword.toUtf8());
    QCOMPARE(SecretProtection::unprotect(again), std::optional<QByteArray>(kPassword.toUtf8()));
    const QFileInfo key(path);
    QVERIFY(key.isFile());
    QCOMPARE(key.size(), 32);
    QCOMPARE(key.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void SecretProtectionTest::rememberedSignInRoundTrip()
{
    TempPreferences prefs;
    QCOMPARE(RememberedSignIn::load().remember, false);
    RememberedSignIn::saveOrClear(true, QStringLiteral("  cashier "), QStringLiteral(" ") + kPassword);
    const RememberedSignIn::Saved saved = RememberedSignIn::load();
    QVERIFY(saved.remember);
    QCOMPARE(saved.username, QStringLiteral("cashier"));
    QCOMPARE(saved.password, kPassword);
}

void SecretProtectionTest::passwordNeverStoredInClear()
{
    TempPreferences prefs;
    zolvo::testing::TempDataFolder data;
    data.seededDatabase(QStringLiteral("other-pass"));
    RememberedSignIn::saveOrClear(true, QStringLiteral("owner"), kPassword);
    RememberedSignIn::syncRememberedPassword(QStringLiteral("owner"), kPassword + QStringLiteral("2"));
    QSettings().sync();
    QVERIFY(QFile::exists(prefs.preferenceFile()));
    const QStringList hits = filesHolding({prefs.configFolder(), data.appData()}, kPassword);
    QVERIFY2(hits.isEmpty(), qPrintable(hits.join(u' ')));
}

void SecretProtectionTest::preferenceCopiedToAnotherKeyLeavesPasswordEmpty()
{
    TempPreferences prefs;
    RememberedSignIn::saveOrClear(true, QStringLiteral("owner"), kPassword);
    // The same preference file under another user's key: the name stays, the password does not open.
    replaceKeyFile(QByteArray(32, '\x5a'));
    const RememberedSignIn::Saved saved = RememberedSignIn::load();
    QVERIFY(saved.remember);
    QCOMPARE(saved.username, QStringLiteral("owner"));
    QCOMPARE(saved.password, QString());
}

void SecretProtectionTest::olderBase64FormIsReadAndReplaced()
{
    TempPreferences prefs;
    {
        QSettings settings;
        settings.setValue(RememberedSignIn::kRememberKey, true);
        settings.setValue(RememberedSignIn::kUsernameKey, QStringLiteral("owner"));
        settings.setValue(RememberedSignIn::kLegacyPasswordKey,
                          QString::fromLatin1(kPassword.toUtf8().toBase64()));
    }
    QCOMPARE(RememberedSignIn::load().password, kPassword);

    RememberedSignIn::saveOrClear(true, QStringLiteral("owner"), kPassword);
    QSettings settings;
    QVERIFY(!settings.contains(RememberedSignIn::kLegacyPasswordKey));
    QVERIFY(settings.contains(RememberedSignIn::kProtectedPasswordKey));
    QCOMPARE(RememberedSignIn::load().password, kPassword);
}

void SecretProtectionTest::untickedBoxRemovesEverything()
{
    TempPreferences prefs;
    RememberedSignIn::saveOrClear(true, QStringLiteral("owner"), kPassword);
    QSettings().setValue(RememberedSignIn::kLegacyPasswordKey, QStringLiteral("b2xk"));
    RememberedSignIn::saveOrClear(false, QStringLiteral("owner"), kPassword);
    QSettings settings;
    QCOMPARE(settings.value(RememberedSignIn::kRememberKey).toBool(), false);
    QVERIFY(!settings.contains(RememberedSignIn::kUsernameKey));
    QVERIFY(!settings.contains(RememberedSignIn::kProtectedPasswordKey));
    QVERIFY(!settings.contains(RememberedSignIn::kLegacyPasswordKey));
    const RememberedSignIn::Saved saved = RememberedSignIn::load();
    QVERIFY(saved.username.isEmpty() && saved.password.isEmpty());
}

void SecretProtectionTest::syncOnlyForRememberedUser_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("changedUser");
    QTest::addColumn<QString>("expectedPassword");

    QTest::addRow("remembered user, blanks around the name") << true << " owner "
                                                             << " new pass ";
    QTest::addRow("another user") << true << "cashier"
                                  << "old-pass";
    QTest::addRow("nothing remembered") << false << "owner"
                                        << "";
}

void SecretProtectionTest::syncOnlyForRememberedUser()
{
    QFETCH(bool, remember);
    QFETCH(QString, changedUser);
    QFETCH(QString, expectedPassword);
    TempPreferences prefs;
    RememberedSignIn::saveOrClear(remember, QStringLiteral("owner"), QStringLiteral("old-pass"));
    // The new password is kept exactly as given, blanks included.
    RememberedSignIn::syncRememberedPassword(changedUser, QStringLiteral(" new pass "));
    QCOMPARE(RememberedSignIn::load().password, expectedPassword);
    QCOMPARE(QSettings().contains(RememberedSignIn::kProtectedPasswordKey), remember);
}

QTEST_GUILESS_MAIN(SecretProtectionTest)
#include "secret_protection_test.moc"
