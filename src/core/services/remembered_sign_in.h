#pragma once

#include <QString>

namespace zolvo {

/// The remembered sign-in in the per-user preference store. The password is kept only in the
/// platform's protected form; the older Base64 form is read for old installations, never written.
class RememberedSignIn
{
public:
    static inline const QString kRememberKey = QStringLiteral("remember_credentials");
    static inline const QString kUsernameKey = QStringLiteral("saved_username");
    static inline const QString kProtectedPasswordKey = QStringLiteral("saved_password_protected");
    static inline const QString kLegacyPasswordKey = QStringLiteral("saved_password_b64");

    /// What the login screen fills in when it opens.
    struct Saved
    {
        bool remember = false;
        QString username;
        QString password;
    };

    /// The remembered values; a password that does not decrypt or decode comes back empty.
    static Saved load();
    /// After a successful sign-in: stores the trimmed name and password when asked to
    /// remember, otherwise removes every remembered value.
    static void saveOrClear(bool remember, const QString& username, const QString& password);
    /// After a password change: replaces the remembered password only when this user is the
    /// remembered one.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
    static void syncRememberedPassword(const QString& username, const QString& newPassword);
};

} // namespace zolvo
