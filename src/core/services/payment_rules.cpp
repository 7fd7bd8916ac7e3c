/*
 * Stateless payment arithmetic on doubles. The total gains its VAT first, and the cash check,
 * change and suggested amounts work from that sum. Typed cash loses its commas before the strict
 * decimal parser sees it.
 */
#include "services/payment_rules.h"

#include "models/codes.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zolvo {

bool PaymentRules::isTakenMethod(const QString& method)
{
    using namespace payment_method;
    return method == kCash || method == kQr || method == kBankTransfer;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): an amount of kip and a head count read apart
QList<double> PaymentRules::equalShares(double amount, int guests)
{
    const int n = std::max(1, guests);
    const double each = std::floor(std::round(amount) / n);
    QList<double> shares(n - 1, each);
    // Subtracting puts both the remainder and any fraction in the last share: 100,000 for three
    // gives 33,333, 33,333 and 33,334.
    shares.append(amount - each * (n - 1));
    return shares;
}

double PaymentRules::vatAmount(double total, bool vatEnabled)
{
    // Dividing keeps round totals exact (85,000 → 8,500), where multiplying by 0.1 may not.
    return vatEnabled ? total / 10.0 : 0.0;
}

double PaymentRules::amountDue(double total, bool vatEnabled)
{
    return total + vatAmount(total, vatEnabled);
}

std::optional<double> PaymentRules::parsePlainDecimal(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double PaymentRules::parseCashText(const QString& text)
{
    QString plain = text;
    plain.remove(u',');
    return parsePlainDecimal(plain).value_or(0.0);
}

bool PaymentRules::isCashEnough(double cashReceived, double amountDue)
{
    return cashReceived >= amountDue;
}

double PaymentRules::change(double cashReceived, double amountDue)
{
    return std::max(0.0, cashReceived - amountDue);
}

QList<double> PaymentRules::quickCashAmounts(double amountDue)
{
    // The negated comparison also catches NaN, which a plain <= 0 test would let through.
    if (!(amountDue > 0) || !std::isfinite(amountDue))
        return {};
    QList<double> amounts{std::ceil(amountDue)};
    for (const double step : {10000.0, 20000.0, 50000.0, 100000.0})
        amounts << std::ceil(amountDue / step) * step;
    // The steps can come out unordered, and unique drops only neighbouring repeats: 45,000 yields
    // 45,000, 50,000, 60,000, 50,000, 100,000.
    std::sort(amounts.begin(), amounts.end());
    amounts.erase(std::unique(amounts.begin(), amounts.end()), amounts.end());
    return amounts;
}

} // namespace zolvo
