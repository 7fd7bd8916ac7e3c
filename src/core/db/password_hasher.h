#pragma once

#include <QByteArray>
#include <QString>

namespace zolvo {

/// Stored password texts "pbkdf2_sha256$100000$salt$key" (PBKDF2-HMAC-SHA-256, Base64 fields).
class PasswordHasher
{
public:
    static inline const QString kScheme = QStringLiteral("pbkdf2_sha256");
    static constexpr int kIterations = 100000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kKeyBytes = 32;

    /// A fresh salt and 100,000 iterations; never fails.
    static QString hash(const QString& password);
    /// True only when the password matches; every malformed stored text is a mismatch.
    static bool verify(const QString& password, const QString& stored);

    /// PBKDF2-HMAC-SHA-256 (RFC 8018). Public for the benchmark and the known-answer tests.
    static QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

private:
    static QByteArray randomBytes();
};

} // namespace zolvo
