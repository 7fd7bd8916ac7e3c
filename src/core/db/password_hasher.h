#pragma once

#include <QByteArray>
#include <QFuture>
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
    /// Longest password taken: far beyond any typed one, and it keeps a pasted megabyte from
    /// costing a second of hashing.
    static constexpr int kMaxPasswordLength = 1024;
    /// Iteration counts a stored text may carry. Below 1,000 is not a hash we would ever have
    /// written; above 1,000,000 (ten times ours, room to raise it later) one sign-in would hold
    /// the window for a noticeable time.
    static constexpr int kMinIterations = 1000;
    static constexpr int kMaxIterations = 1000000;
    /// Longest derived key a stored text may ask for (two SHA-256 blocks).
    static constexpr int kMaxKeyBytes = 64;

    /// A fresh salt and 100,000 iterations. Throws ArgumentError for a password longer than
    /// kMaxPasswordLength.
    static QString hash(const QString& password);
    /// True only when the password matches; every malformed or out-of-bounds stored text, and a
    /// password longer than kMaxPasswordLength, is a mismatch.
    static bool verify(const QString& password, const QString& stored);
    /// verify() on a pool thread: PBKDF2 takes a noticeable moment, and the window keeps drawing.
    static QFuture<bool> verifyOffThread(const QString& password, const QString& stored);

    /// PBKDF2-HMAC-SHA-256 (RFC 8018). Public for the benchmark and the known-answer tests.
    static QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations,
                             int keyLength);

private:
    static QByteArray randomBytes();
};

} // namespace zolvo
