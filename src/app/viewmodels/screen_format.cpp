#include "viewmodels/screen_format.h"

#include "utils/formatter.h"

#include <QLocale>

namespace zolvo {

QString ScreenFormat::number(double amount)
{
    // The digits and their grouping are the same in both languages; Formatter's whole-kip cut
    // and clamp stay the one rule.
    return Formatter::number(amount);
}

QString ScreenFormat::currency(double amount)
{
    //: The currency after an amount, with its leading space
    return number(amount) + tr(" ກີບ");
}

QString ScreenFormat::storedCurrency(double amount, bool bad)
{
    //: In place of an amount the database holds as text or as an impossible number
    return bad ? tr("⚠ ຕົວເລກເສຍ") : currency(amount);
}

QString ScreenFormat::dateTime(const QDateTime& time)
{
    // English month names come from the English locale, whatever the machine's.
    //: Date and time pattern (QDateTime::toString): day, month, hours and minutes
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, tr("dd/MM HH:mm"));
}

QString ScreenFormat::time(const QDateTime& time)
{
    //: Time of day pattern (QDateTime::toString)
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, tr("HH:mm"));
}

} // namespace zolvo
