#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace zolvo {

/// The local wall-clock time; tests may replace the clock.
QDateTime localNow();
/// The local time as stored in every timestamp column: "YYYY-MM-DD HH:MM:SS".
QString localNowText();
/// Any local time in the stored form.
QString toLocalText(const QDateTime& time);
/// Reads a stored timestamp ("T" or a blank between date and time) as local time; invalid on bad text.
QDateTime parseLocalText(const QString& text);

/// Replaces the clock until reset with an empty function. For tests.
void setClockForTesting(std::function<QDateTime()> clock);
/// True while a test has replaced the clock (a shared server's clock then gives way to it).
bool clockReplacedForTesting();

} // namespace zolvo
