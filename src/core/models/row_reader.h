#pragma once

#include "db/database.h"
#include "services/input_bounds.h"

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
/// A stored figure of money, a rate or a count, checked: the number when it is finite and from
/// `low` to `high`; absent for a text, a null, NaN, ±infinity or a number out of that range (a
/// value the program itself never stores, put there by another tool). Every such value is
/// logged once per column and row.
std::optional<double> checkedNumber(const QVariant& value, const QString& column, double low, double high,
                                    const QVariant& rowId = {});

/// A stored amount of money from 0 to `max`; when it cannot be used, 0 and `column` is added to
/// `bad` (the record's list of left-out values, for the screen to mark and the sums to skip). A
/// column the statement did not read is 0 and not marked.
double amount(const Row& row, const QString& column, QStringList& bad,
              double max = InputBounds::kMaxStoredAmount);
/// As amount(), but a null is simply absent (columns that stay empty until a shift closes).
std::optional<double> optionalAmount(const Row& row, const QString& column, QStringList& bad,
                                     double max = InputBounds::kMaxStoredAmount);
/// A whole number from `low` to `high` (reals cut); `fallback` and `column` added to `bad` when
/// the stored value cannot be used.
qint64 checkedInteger(const Row& row, const QString& column, qint64 fallback, qint64 low, qint64 high,
                      QStringList& bad);
/// A number as integer (reals cut) for ids, counts and flags; the fallback when missing or null.
/// A text throws: amounts, rates and other figures go through checkedNumber() instead.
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
