/*
 * Carries text secrets through the byte-level protect and unprotect: UTF-8, sealed, then base64,
 * with the same steps reversed to open.
 */
#include "platform/secret_protection.h"

namespace zolvo::platform {

QString SecretProtection::sealText(const QString& plain)
{
    return QString::fromLatin1(protect(plain.toUtf8()).toBase64());
}

std::optional<QString> SecretProtection::openText(const QString& sealed)
{
    // Strict decoding: Qt's default skips invalid characters, so a damaged value would reach
    // unprotect altered.
    const auto decoded =
        QByteArray::fromBase64Encoding(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const std::optional<QByteArray> plain = unprotect(*decoded);
    return plain ? std::optional<QString>(QString::fromUtf8(*plain)) : std::nullopt;
}

} // namespace zolvo::platform
