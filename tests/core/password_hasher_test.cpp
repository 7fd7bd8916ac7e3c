/*
 * Checks password hashing by comparing it with an independent derivation from OpenSSL and with
 * published vectors. The derivation is tested first on raw bytes; the tests after it work on the
 * stored text, four fields joined by $: scheme, iteration count, salt and key. hash writes that
 * text with a new salt, and verify reads the count, salt and key length back from it. The last
 * tests cover the limits on cost: verify answers false to input outside them, while hash throws.
 */
#include "db/password_hasher.h"
#include "utils/errors.h"

#include <QTest>
#include <openssl/evp.h>

using zolvo::PasswordHasher;

class PasswordHasherTest : public QObject
{
    Q_OBJECT

private:
    // The reference side of the comparisons. It sits in the plain private section because Qt Test
    // would run it as a test if it were a slot. The buffer may start uninitialised, since the
    // derivation fills all length bytes.
    static QByteArray openssl(const QByteArray& password, const QByteArray& salt, int iterations, int length)
    {
        QByteArray out(length, Qt::Uninitialized);
        PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(out.data()));
        return out;
    }

private slots:
    void derivationMatchesStandard_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("expectedHex");
        // Published PBKDF2-HMAC-SHA256 vectors (RFC 7914 section 11).
        QTest::addRow("rfc7914 passwd/salt c=1")
            << QByteArray("passwd") << QByteArray("salt") << 1 << 64
            << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20"
                          "dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041"
                          "d3a19783");
        QTest::addRow("rfc7914 Password/NaCl c=80000")
            << QByteArray("Password") << QByteArray("NaCl") << 80000 << 64
            << QByteArray(
                   "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841"
                   "b51c9b3176a272bdebba1d078478f62b397f33c8d");
        // Against OpenSSL itself: the empty password, a key longer than one block, and a
        // password longer than the HMAC block.
        QTest::addRow("empty password") << QByteArray() << QByteArray("0123456789abcdef") << 1000 << 32
                                        << openssl({}, "0123456789abcdef", 1000, 32).toHex();
        // SHA-256 yields 32 bytes a block, so 45 bytes take one whole block and the first 13 bytes
        // of a second. This exercises both the block counter and the final cut.
        QTest::addRow("two blocks, cut")
            << QByteArray("x") << QByteArray("s") << 10 << 45 << openssl("x", "s", 10, 45).toHex();
        // HMAC-SHA256 works on 64-byte blocks and hashes a longer key down first. At 100 bytes
        // this password takes that path.
        const QByteArray longPassword(100, 'p');
        QTest::addRow("long password") << longPassword << QByteArray("salt") << 100 << 32
                                       << openssl(longPassword, "salt", 100, 32).toHex();
        // Passwords are hashed as UTF-8 bytes, several per Lao letter, so the byte length passed
        // on must not be the character count.
        const QByteArray lao = QStringLiteral("ລະຫັດ").toUtf8();
        QTest::addRow("utf-8 password")
            << lao << QByteArray("salt") << 50 << 32 << openssl(lao, "salt", 50, 32).toHex();
    }

    void derivationMatchesStandard()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(int, length);
        QFETCH(QByteArray, expectedHex);
        // Comparing as hex keeps the bytes readable when a row fails.
        QCOMPARE(PasswordHasher::pbkdf2(password, salt, iterations, length).toHex(), expectedHex);
    }

    void hashHasStoredFormAndVerifiesWithStandardPbkdf2()
    {
        const QString stored = PasswordHasher::hash(QStringLiteral("s3cret ລາວ"));
        // 13 characters of scheme, 6 of count, 24 of Base64 for the 16-byte salt, 44 for the
        // 32-byte key and 3 separators make 90.
        QCOMPARE(stored.size(), 90);
        const QStringList fields = stored.split(u'$');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[0], QStringLiteral("pbkdf2_sha256"));
        QCOMPARE(fields[1], QStringLiteral("100000"));
        const QByteArray salt = QByteArray::fromBase64(fields[2].toLatin1());
        QCOMPARE(salt.size(), 16);
        // The salt read back from the text must be enough for another PBKDF2 implementation to
        // reach the same key, so stored hashes are not tied to this class.
        QCOMPARE(QByteArray::fromBase64(fields[3].toLatin1()),
                 openssl(QStringLiteral("s3cret ລາວ").toUtf8(), salt, 100000, 32));
        QVERIFY(PasswordHasher::verify(QStringLiteral("s3cret ລາວ"), stored));
    }

    void samePasswordTwiceGivesDifferentTextsThatBothVerify()
    {
        const QString a = PasswordHasher::hash(QString());
        const QString b = PasswordHasher::hash(QString());
        // The texts can differ only through the salt, since the password, the count and the scheme
        // are the same. This also shows that hash accepts an empty password.
        QVERIFY(a != b);
        QVERIFY(PasswordHasher::verify(QString(), a));
        QVERIFY(PasswordHasher::verify(QString(), b));
    }

    void verifyRejects_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        const QString salt = QString::fromLatin1(QByteArray("0123456789abcdef").toBase64());
        const QString key = QString::fromLatin1(openssl("pw", "0123456789abcdef", 3, 32).toBase64());
        const QString good = QStringLiteral("pbkdf2_sha256$3$%1$%2").arg(salt, key);
        QTest::addRow("wrong password") << "pW" << good;
        QTest::addRow("trailing blank") << "pw " << good;
        QTest::addRow("three fields") << "pw" << QStringLiteral("pbkdf2_sha256$3$%1").arg(salt);
        QTest::addRow("five fields") << "pw" << good + "$x";
        QTest::addRow("other scheme") << "pw" << QStringLiteral("pbkdf2_sha1$3$%1$%2").arg(salt, key);
        QTest::addRow("count zero") << "pw" << QStringLiteral("pbkdf2_sha256$0$%1$%2").arg(salt, key);
        QTest::addRow("count negative") << "pw" << QStringLiteral("pbkdf2_sha256$-3$%1$%2").arg(salt, key);
        QTest::addRow("count not a number")
            << "pw" << QStringLiteral("pbkdf2_sha256$three$%1$%2").arg(salt, key);
        QTest::addRow("salt not base64") << "pw" << QStringLiteral("pbkdf2_sha256$3$!!!!$%1").arg(key);
        QTest::addRow("key not base64") << "pw" << QStringLiteral("pbkdf2_sha256$3$%1$@@@@").arg(salt);
        QTest::addRow("key non-ascii") << "pw" << QStringLiteral("pbkdf2_sha256$3$%1$ກກກກ").arg(salt);
        QTest::addRow("empty key") << "pw" << QStringLiteral("pbkdf2_sha256$3$%1$").arg(salt);
        QTest::addRow("empty text") << "pw" << QString();
    }

    void verifyRejects()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QVERIFY(!PasswordHasher::verify(password, stored));
    }

    // The count and key length are read from the stored text, not fixed to what hash writes. Here
    // they are 1000 and 20 bytes instead of 100000 and 32. 1000 is the lowest count accepted, as
    // 999 is refused below.
    void verifyAcceptsOtherCountsAndLengths()
    {
        const QString salt = QString::fromLatin1(QByteArray("0123456789abcdef").toBase64());
        const QString key = QString::fromLatin1(openssl("pw", "0123456789abcdef", 1000, 20).toBase64());
        QVERIFY(PasswordHasher::verify(QStringLiteral("pw"),
                                       QStringLiteral("pbkdf2_sha256$1000$%1$%2").arg(salt, key)));
    }

    // A tampered stored text or a pasted megabyte must not cost seconds or hundreds of MB: each of
    // these is refused before any hashing, and a right password does not rescue it.
    void verifyRefusesOutOfBoundsInputs_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        const QByteArray saltBytes("0123456789abcdef");
        const QString salt = QString::fromLatin1(saltBytes.toBase64());
        // Builds a stored text for any count and key length. The derivation itself is capped at
        // 1000 rounds so that setting up the row with 10000000 stays quick; that row's key
        // therefore comes from 1000 rounds.
        const auto text = [&](const QByteArray& pw, int count, int keyLen) {
            return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
                .arg(count)
                .arg(salt,
                     QString::fromLatin1(openssl(pw, saltBytes, std::min(count, 1000), keyLen).toBase64()));
        };
        QTest::addRow("count below 1,000") << "pw" << text("pw", 999, 32);
        QTest::addRow("count above 1,000,000") << "pw" << text("pw", 10000000, 32);
        // One byte past the longest key that verify accepts.
        QTest::addRow("key longer than 64 bytes") << "pw" << text("pw", 1000, 65);
        // The limit counts QString characters, so one more than the constant is the shortest
        // password refused. The stored key is derived from that same password, which leaves its
        // length as the reason for refusal.
        const QString longPassword(PasswordHasher::kMaxPasswordLength + 1, u'a');
        QTest::addRow("password over 1,024 characters")
            << longPassword << text(longPassword.toUtf8(), 1000, 32);
        // A QString holds two bytes per character, so this row alone takes about 200 MB while the
        // data exists.
        QTest::addRow("100 MB password") << QString(100 * 1024 * 1024, u'x') << text("pw", 1000, 32);
    }

    void verifyRefusesOutOfBoundsInputs()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QVERIFY(!PasswordHasher::verify(password, stored));
    }

    void hashRefusesOverlongPasswords()
    {
        // The limit is measured in characters, not bytes. Each of these Lao letters takes three
        // bytes in UTF-8, so the password is accepted although its encoded form is three times the
        // limit.
        const QString atLimit(PasswordHasher::kMaxPasswordLength, u'ກ');
        QVERIFY(PasswordHasher::verify(atLimit, PasswordHasher::hash(atLimit)));
        // One character more and hash throws, where verify would simply answer false: a new
        // password that cannot be stored has to be reported to the caller.
        QVERIFY_THROWS_EXCEPTION(zolvo::ArgumentError, PasswordHasher::hash(atLimit + u'x'));
    }
};

// No application object is created, because nothing here needs an event loop.
QTEST_APPLESS_MAIN(PasswordHasherTest)
#include "password_hasher_test.moc"
