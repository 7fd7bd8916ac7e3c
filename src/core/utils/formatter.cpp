#include "utils/formatter.h"

#include "services/input_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zolvo {

QString Formatter::number(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    const double cut = std::trunc(amount);
    // No figure of this till gets near the bound; one past it is not a number worth showing (a
    // clamped 9,223,372,036,854,775,807 would read as a real amount).
    if (std::abs(cut) > InputBounds::kMaxStoredAmount)
        return QStringLiteral("—");
    const qint64 whole = static_cast<qint64>(cut);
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
