#include "models/shift.h"

#include "models/row_reader.h"

namespace zolvo {

namespace {
std::optional<qint64> optionalId(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    return rows::integerOr(row, column, 0);
}

std::optional<double> optionalAmount(const Row& row, const QString& column)
{
    if (row.value(column).isNull())
        return std::nullopt;
    return rows::realOrZero(row, column);
}
} // namespace

Shift Shift::fromRow(const Row& row)
{
    Shift shift;
    shift.id = rows::integerOr(row, QStringLiteral("id"), 0);
    shift.openedByUserId = optionalId(row, QStringLiteral("opened_by_user_id"));
    shift.openedByName = rows::text(row, QStringLiteral("opened_by_name"));
    shift.openedAt = rows::requiredTime(row, QStringLiteral("opened_at"));
    shift.openingCash = rows::realOrZero(row, QStringLiteral("opening_cash"));
    shift.closedAt = rows::optionalTime(row, QStringLiteral("closed_at"));
    shift.closedByUserId = optionalId(row, QStringLiteral("closed_by_user_id"));
    shift.closedByName = rows::text(row, QStringLiteral("closed_by_name"));
    shift.closingCash = optionalAmount(row, QStringLiteral("closing_cash"));
    shift.expectedCash = optionalAmount(row, QStringLiteral("expected_cash"));
    return shift;
}

CashMovement CashMovement::fromRow(const Row& row)
{
    CashMovement movement;
    movement.id = rows::integerOr(row, QStringLiteral("id"), 0);
    movement.paidIn = rows::text(row, QStringLiteral("kind")) == u"in";
    movement.amount = rows::realOrZero(row, QStringLiteral("amount"));
    movement.reason = rows::text(row, QStringLiteral("reason"));
    movement.userName = rows::text(row, QStringLiteral("user_name"));
    movement.createdAt = rows::requiredTime(row, QStringLiteral("created_at"));
    return movement;
}

MethodTotal ShiftSummary::method(const QString& code) const
{
    for (const MethodTotal& line : methods)
        if (line.method == code)
            return line;
    return MethodTotal{code, 0, 0};
}

} // namespace zolvo
