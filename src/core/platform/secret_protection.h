#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zolvo::platform {

/// Seals small secrets (the remembered password) so that only the same user on the same
/// machine can open them again: DPAPI (current user) on Windows, AES-256-GCM with a random
/// per-user key file elsewhere.
class SecretProtection
{
public:
    /// The sealed form of the bytes; throws StateError when the platform cannot protect them.
    static QByteArray protect(const QByteArray& plain);
    /// The original bytes, or nothing when the value was sealed under another key, is damaged
    /// or cannot be read on this platform. Never throws.
    static std::optional<QByteArray> unprotect(const QByteArray& sealed);

    /// A text secret sealed and written as base64, the form the settings files keep; throws
    /// StateError as protect does.
    static QString sealText(const QString& plain);
    /// The text sealText made, or nothing when it is no base64 or cannot be opened (see unprotect).
    static std::optional<QString> openText(const QString& sealed);

#if !defined(Q_OS_WIN)
    /// Full path of the per-user key file (private config folder, owner-only access).
    static QString keyFilePath();
#endif
};

} // namespace zolvo::platform
