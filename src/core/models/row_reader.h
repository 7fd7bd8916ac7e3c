#pragma once

#include "db/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zolvo::rows {

// The defaults every fromRow applies, so the rest of the program never sees a null.

/// The column's decimal text; empty when missing or null.
QString idText(const Row& row, const QString& column);
/// The text; empty when missing or null.
QString text(const Row& row, const QString& column);
/// The text as stored, absent when missing or null.
std::optional<QString> optionalText(const Row& row, const QString& column);
/// A number as real; 0 when missing or null. A text throws.
double realOrZero(const Row& row, const QString& column);
/// A number as integer (reals cut); the fallback when missing or null. A text throws.
qint64 integerOr(const Row& row, const QString& column, qint64 fallback);
/// True exactly when the integer value (the fallback when missing or null) is 1.
bool flag(const Row& row, const QString& column, qint64 fallback);
/// The first non-null of two text columns, else empty.
QString firstText(const Row& row, const QString& first, const QString& second);
/// A stored local timestamp; throws StateError when missing, not a text or not valid.
QDateTime requiredTime(const Row& row, const QString& column);
/// Absent when null; throws StateError when present but not valid.
std::optional<QDateTime> optionalTime(const Row& row, const QString& column);

/// One record per row, in row order.
template <typename Record> QList<Record> records(const QList<Row>& rowList)
{
    QList<Record> out;
    out.reserve(rowList.size());
    for (const Row& row : rowList)
        out.append(Record::fromRow(row));
    return out;
}

} // namespace zolvo::rows
