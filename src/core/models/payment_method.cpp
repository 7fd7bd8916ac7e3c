/*
 * Converts payment methods to their stored codes and Lao labels, and codes back to methods.
 */
#include "models/payment_method.h"

#include "models/codes.h"

namespace zolvo {

QString PaymentMethod::code(Method method)
{
    switch (method) {
    case Method::Cash:
        return payment_method::kCash;
    case Method::Qr:
        return payment_method::kQr;
    case Method::BankTransfer:
        return payment_method::kBankTransfer;
    }
    // Reached only by a value cast from outside the enum; leaving out a default case lets the
    // compiler warn when a new method is not handled.
    return payment_method::kCash;
}

std::optional<PaymentMethod::Method> PaymentMethod::fromCode(const QString& code)
{
    if (code == payment_method::kCash)
        return Method::Cash;
    if (code == payment_method::kQr)
        return Method::Qr;
    if (code == payment_method::kBankTransfer)
        return Method::BankTransfer;
    // The comparison is exact, so "split", "bank" and "qr_transfer" end here and callers must
    // handle an empty result.
    return std::nullopt;
}

QString PaymentMethod::label(Method method)
{
    switch (method) {
    case Method::Cash:
        // The macro only marks the text for the translation tools; the Lao source text itself is
        // returned.
        return QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນສົດ"));
    case Method::Qr:
        return QStringLiteral("QR");
    case Method::BankTransfer:
        return QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໂອນທະນາຄານ"));
    }
    return {};
}

} // namespace zolvo
