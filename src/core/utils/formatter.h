#pragma once

#include <QDateTime>
#include <QString>

namespace zolvo {

/// Money and time texts for screens and receipts; fixed patterns whatever the machine's locale.
class Formatter
{
public:
    /// "#,##0" + " ກີບ", cut towards zero.
    static QString currency(double amount);
    /// "#,##0" alone, cut towards zero (the receipts' number columns); "—" past the program's
    /// largest amount (InputBounds::kMaxStoredAmount).
    static QString number(double amount);
    /// "dd/MM HH:mm".
    static QString dateTime(const QDateTime& time);
    /// "HH:mm".
    static QString time(const QDateTime& time);
};

} // namespace zolvo
