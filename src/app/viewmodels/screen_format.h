#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

namespace zolvo {

/// Money and time texts for the screens, in the screens' language: the patterns and the currency
/// word are translated texts, so English reads "12,000 kip" and "18 Dec 14:05" while Lao keeps
/// "12,000 ກີບ" and "18/12 14:05". Amounts are cut to whole kip exactly as on the receipts
/// (Formatter, which the printouts keep using, in Lao).
class ScreenFormat
{
    Q_DECLARE_TR_FUNCTIONS(zolvo::ScreenFormat)

public:
    /// "#,##0" + the currency word, cut towards zero.
    static QString currency(double amount);
    /// currency(), or a short warning when the stored amount could not be read (`bad`).
    static QString storedCurrency(double amount, bool bad);
    /// "#,##0" alone, cut towards zero.
    static QString number(double amount);
    /// Day, month and time of day.
    static QString dateTime(const QDateTime& time);
    /// Time of day.
    static QString time(const QDateTime& time);
};

} // namespace zolvo
