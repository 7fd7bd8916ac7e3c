/*
 * Keeps one remembered user name and password in QSettings, under a flag that decides whether they
 * count at all. load() reads the flag first, then prefers the sealed password over the older
 * Base64 one. saveOrClear() and syncRememberedPassword() delete the Base64 entry whenever they
 * store a new password, so an old installation moves to the sealed form on its next write.
 */
#include "services/remembered_sign_in.h"

#include "platform/secret_protection.h"
#include "utils/errors.h"

#include <QLoggingCategory>
#include <QSettings>

namespace zolvo {

Q_LOGGING_CATEGORY(lcRemembered, "zolvo.remembered")

namespace {

QString decodeLegacy(const QString& text)
{
    // Decoding stops at the first invalid character, so a damaged entry comes back empty instead
    // of as part of a password.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

} // namespace

RememberedSignIn::Saved RememberedSignIn::load()
{
    QSettings settings;
    Saved saved;
    saved.remember = settings.value(kRememberKey, false).toBool();
    if (!saved.remember)
        return saved;
    saved.username = settings.value(kUsernameKey).toString();
    // The presence of the sealed key decides, not whether it opens: if opening fails, the password
    // is empty and the Base64 entry is not tried.
    if (settings.contains(kProtectedPasswordKey))
        saved.password =
            platform::SecretProtection::openText(settings.value(kProtectedPasswordKey).toString())
                .value_or(QString());
    else if (settings.contains(kLegacyPasswordKey))
        saved.password = decodeLegacy(settings.value(kLegacyPasswordKey).toString());
    return saved;
}

void RememberedSignIn::saveOrClear(bool remember, const QString& username, const QString& password)
{
    QSettings settings;
    if (remember) {
        // Seal first: if the platform cannot protect the password, nothing is half-stored and
        // the clear-text older form is still removed.
        QString sealed;
        try {
            sealed = platform::SecretProtection::sealText(password.trimmed());
        } catch (const Error& e) {
            qCWarning(lcRemembered).noquote() << "[RememberedSignIn] " + e.message();
        }
        // The flag follows the result of sealing, not the request. After a failed seal it is
        // stored as false, and load() then returns no name or password.
        settings.setValue(kRememberKey, !sealed.isEmpty());
        if (sealed.isEmpty()) {
            settings.remove(kUsernameKey);
            settings.remove(kProtectedPasswordKey);
        } else {
            settings.setValue(kUsernameKey, username.trimmed());
            settings.setValue(kProtectedPasswordKey, sealed);
        }
        settings.remove(kLegacyPasswordKey);
        return;
    }
    settings.setValue(kRememberKey, false);
    settings.remove(kUsernameKey);
    settings.remove(kProtectedPasswordKey);
    settings.remove(kLegacyPasswordKey);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the pair every sign-in form names
void RememberedSignIn::syncRememberedPassword(const QString& username, const QString& newPassword)
{
    QSettings settings;
    if (!settings.value(kRememberKey, false).toBool())
        return;
    // Names are stored trimmed, so the argument is trimmed before this case-sensitive comparison.
    if (settings.value(kUsernameKey).toString() != username.trimmed())
        return;
    settings.setValue(kProtectedPasswordKey, platform::SecretProtection::sealText(newPassword));
    settings.remove(kLegacyPasswordKey);
}

} // namespace zolvo
