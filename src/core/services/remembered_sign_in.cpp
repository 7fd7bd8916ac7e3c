#include "services/remembered_sign_in.h"

#include "platform/secret_protection.h"
#include "utils/errors.h"

#include <QLoggingCategory>
#include <QSettings>

namespace zolvo {

Q_LOGGING_CATEGORY(lcRemembered, "zolvo.remembered")

namespace {

QString decodeProtected(const QString& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const std::optional<QByteArray> plain = platform::SecretProtection::unprotect(*decoded);
    return plain ? QString::fromUtf8(*plain) : QString();
}

QString decodeLegacy(const QString& text)
{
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
    if (settings.contains(kProtectedPasswordKey))
        saved.password = decodeProtected(settings.value(kProtectedPasswordKey).toString());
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
            sealed = protectedText(password.trimmed());
        } catch (const Error& e) {
            qCWarning(lcRemembered).noquote() << "[RememberedSignIn] " + e.message();
        }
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

void RememberedSignIn::syncRememberedPassword(const QString& username, const QString& newPassword)
{
    QSettings settings;
    if (!settings.value(kRememberKey, false).toBool())
        return;
    if (settings.value(kUsernameKey).toString() != username.trimmed())
        return;
    settings.setValue(kProtectedPasswordKey, protectedText(newPassword));
    settings.remove(kLegacyPasswordKey);
}

QString RememberedSignIn::protectedText(const QString& password)
{
    return QString::fromLatin1(platform::SecretProtection::protect(password.toUtf8()).toBase64());
}

} // namespace zolvo
