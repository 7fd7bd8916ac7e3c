#include "platform/secret_protection.h"

#if !defined(Q_OS_WIN)

#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zolvo::platform {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr char kVersion = 1;
// Binds a sealed value to its use, so a blob made for something else never opens here.
constexpr char kContext[] = "zolvo-lite/remembered-secret/v1";

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray readAll(int fd)
{
    QByteArray data;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, n);
    }
    return data;
}

// Only this user's own regular file with owner-only access counts as the key. O_NONBLOCK: a FIFO
// or a device put in its place never blocks the start; O_NOFOLLOW: a link is not followed out of
// the private folder. A key others could read is no longer a secret, so it is not used at all:
// what it sealed is forgotten and the next seal replaces it.
std::optional<QByteArray> readKey(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0 || info.st_size != kKeyBytes) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray key = readAll(fd);
    ::close(fd);
    if (key.size() != kKeyBytes)
        return std::nullopt;
    return key;
}

// Creates the key file with owner-only access from the first byte on (O_EXCL: two starts at
// once never overwrite each other's key).
QByteArray createKey(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw StateError(QStringLiteral("cannot create the key folder ") + folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1)
        throw StateError(QStringLiteral("no secure random source"));
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Another start made one meanwhile; use it. A damaged key opens nothing any more, so it
        // is replaced rather than blocking every later remembered sign-in.
        if (auto existing = readKey(path))
            return *existing;
        ::unlink(name.constData());
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        throw StateError(QStringLiteral("cannot create the key file ") + path);
    const bool written = ::write(fd, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(name.constData());
        throw StateError(QStringLiteral("cannot write the key file ") + path);
    }
    return key;
}

} // namespace

QString SecretProtection::keyFilePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("zolvo-lite/private/secret.key"));
}

QByteArray SecretProtection::protect(const QByteArray& plain)
{
    const QString path = keyFilePath();
    const QByteArray key = readKey(path).value_or(QByteArray());
    const QByteArray usedKey = key.isEmpty() ? createKey(path) : key;

    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1)
        throw StateError(QStringLiteral("no secure random source"));

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    QByteArray tag(kTagBytes, Qt::Uninitialized);
    int len = 0;
    int finalLen = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(usedKey.constData());
    const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, n) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kContext),
                          int(sizeof kContext - 1)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + len, &finalLen) ==
            1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) == 1;
    if (!ok)
        throw StateError(QStringLiteral("encryption failed"));
    return QByteArray(1, kVersion) + nonce + cipher + tag;
}

std::optional<QByteArray> SecretProtection::unprotect(const QByteArray& sealed)
{
    if (sealed.size() < 1 + kNonceBytes + kTagBytes || sealed.at(0) != kVersion)
        return std::nullopt;
    const std::optional<QByteArray> key = readKey(keyFilePath());
    if (!key)
        return std::nullopt;

    const QByteArray nonce = sealed.mid(1, kNonceBytes);
    const QByteArray cipher = sealed.mid(1 + kNonceBytes, sealed.size() - 1 - kNonceBytes - kTagBytes);
    QByteArray tag = sealed.right(kTagBytes);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    int len = 0;
    int finalLen = 0;

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key->constData());
    const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, n) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kContext),
                          int(sizeof kContext - 1)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                          reinterpret_cast<const unsigned char*>(cipher.constData()),
                          int(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &finalLen) == 1;
    if (!ok)
        return std::nullopt;
    return plain;
}

} // namespace zolvo::platform

#endif
