/*
 * Supplies the local time and converts it to and from the stored text form. The clock sits in one
 * static function object shared by the whole process, so localNow() and localNowText() both follow
 * a replacement.
 */
#include "utils/time_util.h"

namespace zolvo {

namespace {
// Holds an empty function in normal use; localNow() then falls back to the system clock.
std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime localNow()
{
    const auto& clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTime();
}

bool clockReplacedForTesting()
{
    return static_cast<bool>(clockOverride());
}

QString toLocalText(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Built by hand: the year is a plain number and nothing may follow the locale.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString localNowText()
{
    return toLocalText(localNow());
}

QDateTime parseLocalText(const QString& text)
{
    QString iso = text.trimmed();
    // In "2024-05-01 08:30:00" the blank is at index 10, where the ISO form has its "T". Text of
    // ten characters or fewer has no such place and is left alone.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // Text ending in "Z" or an offset is parsed in that zone and must be converted; text without
    // one is already local.
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toLocalTime();
    return parsed;
}

void setClockForTesting(std::function<QDateTime()> clock)
{
    clockOverride() = std::move(clock);
}

} // namespace zolvo
