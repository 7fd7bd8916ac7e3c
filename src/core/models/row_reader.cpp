/*
 * Reads single columns of a database row into typed values, with two ways of handling bad data.
 * The checked readers (amount, optionalAmount, checkedInteger) go through checkedNumber, which
 * logs a bad figure once, and then add the column to the caller's list. The strict readers
 * (integerOr, flag and the time readers) throw StateError on a wrong kind. An absent column reads
 * as NULL through row.value, so code that must tell the two apart asks row.contains first.
 */
#include "models/row_reader.h"

#include "utils/errors.h"
#include "utils/startup_log.h"
#include "utils/time_util.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <cmath>

namespace zolvo::rows {

namespace {
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

Q_LOGGING_CATEGORY(lcRows, "zolvo.rows")

QString storedText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    // Quotes set the text '5' apart from the number 5 in the log, and the cut at 40 characters
    // keeps lines short.
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString().left(40) + u'\'';
    return v.toString();
}

// Once per column, row and stored value: a report refreshed every few seconds would otherwise
// write the same line into the log for as long as the value stays.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both come straight from one row
void logOnce(const QString& column, const QVariant& rowId, const QVariant& stored)
{
    static QMutex mutex;
    // Shared by all threads for the life of the process, hence the mutex.
    static QSet<QString> seen;
    const QString id = rowId.isNull() ? QStringLiteral("?") : rowId.toString();
    const QString line = QStringLiteral("bad stored number left out: column %1, row id %2, value %3")
                             .arg(column, id, storedText(stored));
    {
        const QMutexLocker lock(&mutex);
        // The cap bounds memory: once 10,001 different lines are held, further ones are dropped
        // unlogged.
        if (seen.size() > 10'000 || seen.contains(line))
            return;
        seen.insert(line);
    }
    // Logging happens after the lock is released, so a slow write does not hold up other threads.
    qCWarning(lcRows).noquote() << line;
    StartupLog::log(line);
}

[[noreturn]] void wrongKind(const QString& column, const QString& expected)
{
    throw StateError(QStringLiteral("column %1 does not hold %2").arg(column, expected));
}
} // namespace

QString idText(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return {};
    // A REAL id is cut to a whole number, so 12.7 gives "12" and no fraction or exponent gets into
    // the id.
    if (v.typeId() == QMetaType::Double)
        return QString::number(static_cast<qint64>(v.toDouble()));
    return v.toString();
}

QString text(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

std::optional<QString> optionalText(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// Returns none instead of throwing, so the caller decides what stands in for the figure. Booleans
// are refused here although isNumber accepts them for the strict readers.
std::optional<double> checkedNumber(const QVariant& value, const QString& column, double low, double high,
                                    const QVariant& rowId)
{
    // SQLite keeps whatever another tool wrote (text, '', a REAL infinity, a 64-bit integer far
    // beyond any till); the server hands NaN and infinity through too. None of it is a figure.
    if (isNumber(value) && value.typeId() != QMetaType::Bool) {
        const double number = value.toDouble();
        // Both limits are inclusive.
        if (std::isfinite(number) && number >= low && number <= high)
            return number;
    }
    logOnce(column, rowId, value);
    return std::nullopt;
}

double amount(const Row& row, const QString& column, QStringList& bad, double max)
{
    if (!row.contains(column)) // not read by this statement
        return 0;
    const std::optional<double> v =
        checkedNumber(row.value(column), column, 0, max, row.value(QStringLiteral("id")));
    if (v)
        return *v;
    // The 0 returned below is only a placeholder; this entry is what tells it from a real price of
    // 0. NULL in a column that was read ends here too.
    bad << column;
    return 0;
}

std::optional<double> optionalAmount(const Row& row, const QString& column, QStringList& bad, double max)
{
    // NULL is a legitimate "no amount" here and is not marked, unlike in amount.
    if (row.value(column).isNull()) // also when not read by this statement
        return std::nullopt;
    const std::optional<double> v =
        checkedNumber(row.value(column), column, 0, max, row.value(QStringLiteral("id")));
    if (!v)
        bad << column;
    return v;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): fallback and range read as in the header
qint64 checkedInteger(const Row& row, const QString& column, qint64 fallback, qint64 low, qint64 high,
                      QStringList& bad)
{
    if (!row.contains(column))
        return fallback;
    const std::optional<double> v =
        checkedNumber(row.value(column), column, double(low), double(high), row.value(QStringLiteral("id")));
    // The range was checked before the cast, which drops a fraction: 2.5 within 0 to 10 gives 2.
    if (v)
        return static_cast<qint64>(*v);
    bad << column;
    return fallback;
}

qint64 integerOr(const Row& row, const QString& column, qint64 fallback)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return fallback;
    // Text is refused even when it looks like a number, so a stored '5' throws.
    if (!isNumber(v))
        wrongKind(column, QStringLiteral("a number"));
    // The cast truncates 2.7 to 2, where QVariant's own conversion would round it to 3.
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    return v.toLongLong();
}

bool flag(const Row& row, const QString& column, qint64 fallback)
{
    // Only 1 is true: a stored 2 reads as false, and so does NULL when the fallback is 0.
    return integerOr(row, column, fallback) == 1;
}

QString firstText(const Row& row, const QString& first, const QString& second)
{
    const QVariant a = row.value(first);
    // Empty text is not NULL, so it is returned and the second column is not tried.
    if (!a.isNull())
        return a.toString();
    const QVariant b = row.value(second);
    return b.isNull() ? QString() : b.toString();
}

QDateTime requiredTime(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    // A time stored as a number is refused as well; only text reaches the parser.
    if (v.isNull() || v.typeId() != QMetaType::QString)
        wrongKind(column, QStringLiteral("a timestamp text"));
    const QDateTime parsed = parseLocalText(v.toString());
    if (!parsed.isValid())
        throw StateError(QStringLiteral("invalid date-time in %1: %2").arg(column, v.toString()));
    return parsed;
}

std::optional<QDateTime> optionalTime(const Row& row, const QString& column)
{
    // Only NULL or an absent column gives none; text that does not parse still throws.
    if (row.value(column).isNull())
        return std::nullopt;
    return requiredTime(row, column);
}

} // namespace zolvo::rows
