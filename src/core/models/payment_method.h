#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace zolvo {

/// How an order is paid, typed. The database, receipts and exports keep the text codes of
/// `payment_method` in codes.h; this maps between the two. The older spellings stay text: only
/// the receipt still labels them.
class PaymentMethod
{
    Q_GADGET

public:
    enum class Method
    {
        Cash,
        Qr,
        BankTransfer,
    };
    Q_ENUM(Method)

    /// The code stored for `method`.
    static QString code(Method method);
    /// The method a stored code stands for; none for any other text.
    static std::optional<Method> fromCode(const QString& code);
    /// The Lao name the report and the screens show.
    static QString label(Method method);
};

} // namespace zolvo
