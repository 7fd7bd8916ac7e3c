#include "utils/formatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zolvo {

QString Formatter::number(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    const double cut = std::trunc(amount);
    // Clamp rather than overflow: no till holds 9.2e18 kip.
    const double limit = static_cast<double>(std::numeric_limits<qint64>::max());
    const qint64 whole = static_cast<qint64>(std::clamp(cut, -limit, limit));
    const bool negative = whole < 0;
    QString digits = QString::number(negative ? -static_cast<quint64>(whole) : static_cast<quint64>(whole));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return negative ? u'-' + digits : digits;
}

QString Formatter::currency(double amount)
{
    return number(amount) + QStringLiteral(" ກີບ");
}

QString Formatter::dateTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd/MM HH:mm"));
}

QString Formatter::time(const QDateTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace zolvo
