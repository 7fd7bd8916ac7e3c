/*
 * Seals bytes with DPAPI under the current user's account and opens them again. Both directions
 * lend the input to the call as a blob and copy the result out of a buffer that DPAPI allocates
 * and the caller must release with LocalFree. A failed seal throws, while a failed opening returns
 * nothing.
 */
#include "platform/secret_protection.h"

#if defined(Q_OS_WIN)

#include "utils/errors.h"

#include <windows.h>
// dpapi.h uses the types windows.h declares and does not include it itself.
#include <dpapi.h>

namespace zolvo::platform {

namespace {
// Ties sealed values to this use, the same on every machine.
const wchar_t kDescription[] = L"Zolvo Lite remembered sign-in";

DATA_BLOB blobOf(const QByteArray& bytes)
{
    DATA_BLOB blob;
    blob.cbData = DWORD(bytes.size());
    // The blob borrows the bytes, so they must outlive it unchanged; the cast only satisfies the
    // field's type, as DPAPI does not write to its input.
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()));
    return blob;
}
} // namespace

QByteArray SecretProtection::protect(const QByteArray& plain)
{
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw StateError(QStringLiteral("CryptProtectData failed (%1)").arg(GetLastError()));
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData), int(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

std::optional<QByteArray> SecretProtection::unprotect(const QByteArray& sealed)
{
    if (sealed.isEmpty())
        return std::nullopt;
    DATA_BLOB in = blobOf(sealed);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray plain(reinterpret_cast<const char*>(out.pbData), int(out.cbData));
    // This buffer holds the secret in clear, so it is wiped before LocalFree gives the memory
    // back.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

} // namespace zolvo::platform

#endif
