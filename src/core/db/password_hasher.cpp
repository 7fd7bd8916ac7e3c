/*
 * Turns passwords into self-describing stored texts and checks them by deriving the key again.
 * hash() draws a salt, runs pbkdf2() and joins scheme, iteration count, salt and key with '$'.
 * verify() splits such a text, bounds its fields and reruns pbkdf2() with the salt, count and key
 * length found there, so a text stored with another count still matches while it lies within the
 * limits. An OpenSSL failure is thrown as StateError, whereas a malformed stored text is just a
 * mismatch.
 */
#include "db/password_hasher.h"

#include "services/screen_texts.h"
#include "utils/errors.h"
#include "utils/off_thread.h"

#include <QStringList>
#include <array>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zolvo {

namespace {

// SHA-256 yields 32 bytes and works on 64-byte blocks; HMAC brings its key to the block size.
constexpr int kDigest = 32;
constexpr int kBlock = 64;

struct MdCtxDeleter
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

MdCtx newCtx()
{
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx)
        throw StateError(QStringLiteral("OpenSSL: out of memory"));
    return ctx;
}

// The EVP calls used here report success as 1; every other value ends the derivation with an
// exception, so no half-made digest is used.
void check(int ok)
{
    if (ok != 1)
        throw StateError(QStringLiteral("OpenSSL digest failure"));
}

// HMAC-SHA-256 with the key's inner and outer pad states computed once per derivation; every
// iteration then copies the two keyed states instead of hashing the key again.
class KeyedHmac
{
public:
    explicit KeyedHmac(const QByteArray& key)
        : m_md(EVP_MD_fetch(nullptr, "SHA256", nullptr)), m_inner(newCtx()), m_outer(newCtx()),
          m_work(newCtx())
    {
        if (!m_md)
            throw StateError(QStringLiteral("OpenSSL: SHA-256 unavailable"));
        // Zero-filled because HMAC pads a short key with zero bytes; an empty key leaves the block
        // all zeros.
        std::array<unsigned char, kBlock> block{};
        // A key of 65 bytes or more is replaced by its 32-byte digest, followed by 32 zeros; one
        // of exactly 64 bytes is used as it is.
        if (key.size() > kBlock) {
            unsigned int len = 0;
            check(EVP_Digest(key.constData(), static_cast<size_t>(key.size()), block.data(), &len, m_md,
                             nullptr));
        } else if (!key.isEmpty()) {
            std::memcpy(block.data(), key.constData(), static_cast<size_t>(key.size()));
        }
        std::array<unsigned char, kBlock> ipad{};
        std::array<unsigned char, kBlock> opad{};
        for (int i = 0; i < kBlock; ++i) {
            ipad[i] = block[i] ^ 0x36;
            opad[i] = block[i] ^ 0x5c;
        }
        // Each of the two states takes in exactly one 64-byte pad here and stays unchanged
        // afterwards; mac() works on copies.
        check(EVP_DigestInit_ex(m_inner.get(), m_md, nullptr));
        check(EVP_DigestUpdate(m_inner.get(), ipad.data(), ipad.size()));
        check(EVP_DigestInit_ex(m_outer.get(), m_md, nullptr));
        check(EVP_DigestUpdate(m_outer.get(), opad.data(), opad.size()));
        // The pads are the key XORed with a constant, so they reveal it as much as the block does.
        // A plain memset before the end of scope could be optimised away.
        OPENSSL_cleanse(block.data(), block.size());
        OPENSSL_cleanse(ipad.data(), ipad.size());
        OPENSSL_cleanse(opad.data(), opad.size());
    }
    ~KeyedHmac() { EVP_MD_free(m_md); }
    KeyedHmac(const KeyedHmac&) = delete;
    KeyedHmac& operator=(const KeyedHmac&) = delete;

    // Writes the 32-byte HMAC of a followed by b. The output may be the same buffer as a, which
    // pbkdf2() relies on, because a is fully read before out is written. Calls share m_work, so
    // one object serves one thread at a time.
    void mac(const unsigned char* a, size_t aLen, const unsigned char* b, size_t bLen, unsigned char* out)
    {
        unsigned char inner[kDigest];
        unsigned int len = 0;
        check(EVP_MD_CTX_copy_ex(m_work.get(), m_inner.get()));
        check(EVP_DigestUpdate(m_work.get(), a, aLen));
        if (bLen)
            check(EVP_DigestUpdate(m_work.get(), b, bLen));
        check(EVP_DigestFinal_ex(m_work.get(), inner, &len));
        check(EVP_MD_CTX_copy_ex(m_work.get(), m_outer.get()));
        check(EVP_DigestUpdate(m_work.get(), inner, kDigest));
        check(EVP_DigestFinal_ex(m_work.get(), out, &len));
    }

private:
    EVP_MD* m_md;
    MdCtx m_inner;
    MdCtx m_outer;
    MdCtx m_work;
};

} // namespace

// Builds the key from 32-byte blocks, each costing the full number of iterations: a 40-byte key
// takes two blocks and keeps 8 bytes of the second.
QByteArray PasswordHasher::pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations,
                                  int keyLength)
{
    if (iterations <= 0 || keyLength <= 0)
        return {};
    KeyedHmac hmac(password);
    QByteArray out;
    out.reserve(keyLength);
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    // Block numbers start at 1 and follow the salt as four big-endian bytes, as PBKDF2 prescribes;
    // another start or byte order would no longer match stored keys.
    for (quint32 blockIndex = 1; out.size() < keyLength; ++blockIndex) {
        const unsigned char counter[4] = {
            static_cast<unsigned char>(blockIndex >> 24), static_cast<unsigned char>(blockIndex >> 16),
            static_cast<unsigned char>(blockIndex >> 8), static_cast<unsigned char>(blockIndex)};
        unsigned char u[kDigest];
        unsigned char t[kDigest];
        hmac.mac(saltBytes, static_cast<size_t>(salt.size()), counter, sizeof counter, u);
        std::memcpy(t, u, kDigest);
        // Starts at 1 because the salted call above was the first iteration; with a count of 1 the
        // block is that first result alone.
        for (int i = 1; i < iterations; ++i) {
            hmac.mac(u, kDigest, nullptr, 0, u);
            for (int j = 0; j < kDigest; ++j)
                t[j] ^= u[j];
        }
        out.append(reinterpret_cast<const char*>(t), std::min<qsizetype>(kDigest, keyLength - out.size()));
    }
    return out;
}

QByteArray PasswordHasher::randomBytes()
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw StateError(QStringLiteral("OpenSSL: no random bytes available"));
    return salt;
}

QString PasswordHasher::hash(const QString& password)
{
    if (password.size() > kMaxPasswordLength)
        throw ArgumentError(QString::fromUtf8(ScreenTexts::kPasswordTooLong).arg(kMaxPasswordLength));
    const QByteArray salt = randomBytes();
    const QByteArray key = pbkdf2(password.toUtf8(), salt, kIterations, kKeyBytes);
    // Neither the scheme, the digits nor Base64 contain '$', so verify() gets exactly four fields.
    // With the current sizes the text has 13 + 6 + 24 + 44 characters plus 3 separators, 90 in
    // all, well under the 512 verify() accepts.
    return kScheme + u'$' + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
           u'$' + QString::fromLatin1(key.toBase64());
}

bool PasswordHasher::verify(const QString& password, const QString& stored)
{
    // Bounded before any work: a stored text is data, and data can be tampered with.
    constexpr qsizetype kMaxStoredLength = 512;
    if (password.size() > kMaxPasswordLength || stored.size() > kMaxStoredLength)
        return false;
    const QStringList fields = stored.split(u'$');
    if (fields.size() != 4 || fields.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = fields.at(1).toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(fields.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(fields.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty key must be refused: pbkdf2() would return nothing for length 0, and the comparison
    // below would find no difference for any password.
    if (!salt || !key || key.decoded.isEmpty() || key.decoded.size() > kMaxKeyBytes)
        return false;
    // Non-Latin-1 characters cannot be Base64; toLatin1 would have turned them into '?'.
    for (int i = 2; i < 4; ++i) {
        for (QChar c : fields.at(i))
            if (c.unicode() > 0x7f)
                return false;
    }
    const QByteArray derived =
        pbkdf2(password.toUtf8(), salt.decoded, iterations, static_cast<int>(key.decoded.size()));
    // Differences are collected over all bytes instead of stopping at the first, so the time taken
    // does not tell how many leading bytes were right.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < derived.size(); ++i)
        diff |= static_cast<unsigned char>(derived.at(i) ^ key.decoded.at(i));
    return diff == 0 && derived.size() == key.decoded.size();
}

QFuture<bool> PasswordHasher::verifyOffThread(const QString& password, const QString& stored)
{
    // The texts are captured by value, since the caller's references may be gone when the pool
    // thread runs.
    return runOffThread([password, stored] { return verify(password, stored); });
}

} // namespace zolvo
