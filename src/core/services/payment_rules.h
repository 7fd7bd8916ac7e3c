#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

/// The money rules every payment screen shares: what is due with VAT, how a typed amount is read,
/// whether the cash is enough and what goes back to the customer. Orders keep their total without
/// VAT; VAT only exists on the way to the till.
class PaymentRules
{
public:
    static inline const QString kNotEnoughCash =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຈຳນວນເງິນທີ່ຮັບບໍ່ພຽງພໍ"));
    static inline const QString kPaidMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "✓ ຊຳລະສຳເລັດ"));

    /// True for the methods the till takes: cash, QR and bank transfer.
    static bool isTakenMethod(const QString& method);
    /// 10 % of the total when VAT is on, with its fraction kept; else 0.
    static double vatAmount(double total, bool vatEnabled);
    /// What the customer pays: the total plus its VAT.
    static double amountDue(double total, bool vatEnabled);
    /// A plain decimal as typed: optional sign, digits, optional point and fraction, spaces around
    /// allowed. No grouping commas, no exponents; anything else is no number.
    static std::optional<double> parsePlainDecimal(const QString& text);
    /// The cash field: every "," removed, then read as a plain decimal; 0 when that fails.
    static double parseCashText(const QString& text);
    /// True when the cash handed over covers the amount due.
    static bool isCashEnough(double cashReceived, double amountDue);
    /// Cash less the amount due, never below 0.
    static double change(double cashReceived, double amountDue);
    /// Amounts a cashier is likely handed: the amount due in whole kip, then the next multiples of
    /// 10,000, 20,000, 50,000 and 100,000 kip at or above it; ascending, without repeats; none when
    /// nothing is due.
    static QList<double> quickCashAmounts(double amountDue);
    /// A bill shared equally by `guests`: each pays the same whole-kip amount and the last one
    /// takes what rounding left over, so the shares add up to the amount exactly. One share of
    /// everything for fewer than two guests.
    static QList<double> equalShares(double amount, int guests);
};

} // namespace zolvo
