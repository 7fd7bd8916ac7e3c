#include "models/row_reader.h"

#include "utils/errors.h"
#include "utils/time_util.h"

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

double realOrZero(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return 0;
    if (!isNumber(v))
        wrongKind(column, QStringLiteral("a number"));
    return v.toDouble();
}

qint64 integerOr(const Row& row, const QString& column, qint64 fallback)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return fallback;
    if (!isNumber(v))
        wrongKind(column, QStringLiteral("a number"));
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    return v.toLongLong();
}

bool flag(const Row& row, const QString& column, qint64 fallback)
{
    return integerOr(row, column, fallback) == 1;
}

QString firstText(const Row& row, const QString& first, const QString& second)
{
    const QVariant a = row.value(first);
    if (!a.isNull())
        return a.toString();
    const QVariant b = row.value(second);
    return b.isNull() ? QString() : b.toString();
}

QDateTime requiredTime(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    if (v.isNull() || v.typeId() != QMetaType::QString)
        wrongKind(column, QStringLiteral("a timestamp text"));
    const QDateTime parsed = parseLocalText(v.toString());
    if (!parsed.isValid())
        throw StateError(QStringLiteral("invalid date-time in %1: %2").arg(column, v.toString()));
    return parsed;
}

std::optional<QDateTime> optionalTime(const Row& row, const QString& column)
{
    if (row.value(column).isNull())
        return std::nullopt;
    return requiredTime(row, column);
}

} // namespace zolvo::rows
