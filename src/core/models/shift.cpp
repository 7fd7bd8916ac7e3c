/*
 * Turns database rows into shift and cash movement records and finds one payment method's total in
 * a summary. Both fromRow functions fill a record column by column through the row readers. An
 * unusable amount does not stop the load: its column name goes into badValues. A missing or
 * invalid opening or creation time throws, so no half-dated record comes back.
 */
#include "models/shift.h"

#include "models/row_reader.h"

namespace zolvo {

namespace {
// Keeps "no user recorded" apart from a real number: a null stays absent, where integerOr alone
// would turn it into id 0.
std::optional<qint64> optionalId(const Row& row, const QString& column)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    return rows::integerOr(row, column, 0);
}
} // namespace

Shift Shift::fromRow(const Row& row)
{
    Shift shift;
    shift.id = rows::integerOr(row, QStringLiteral("id"), 0);
    shift.openedByUserId = optionalId(row, QStringLiteral("opened_by_user_id"));
    shift.openedByName = rows::text(row, QStringLiteral("opened_by_name"));
    shift.openedAt = rows::requiredTime(row, QStringLiteral("opened_at"));
    shift.openingCash = rows::amount(row, QStringLiteral("opening_cash"), shift.badValues);
    shift.closedAt = rows::optionalTime(row, QStringLiteral("closed_at"));
    shift.closedByUserId = optionalId(row, QStringLiteral("closed_by_user_id"));
    shift.closedByName = rows::text(row, QStringLiteral("closed_by_name"));
    shift.closingCash = rows::optionalAmount(row, QStringLiteral("closing_cash"), shift.badValues);
    // A drawer that paid out more than it held expects less than nothing.
    const QVariant expected = row.value(QStringLiteral("expected_cash"));
    // The null test comes first so that a shift still open is not marked as bad. The range is then
    // checked here because optionalAmount() starts at 0: a drawer opened with 100000 that paid out
    // 150000 expects -50000, and that figure must be kept.
    if (!expected.isNull()) {
        shift.expectedCash =
            rows::checkedNumber(expected, QStringLiteral("expected_cash"), -InputBounds::kMaxStoredAmount,
                                InputBounds::kMaxStoredAmount, row.value(QStringLiteral("id")));
        // Null was ruled out above, so an absent result here means the stored value was rejected.
        if (!shift.expectedCash)
            shift.badValues << QStringLiteral("expected_cash");
    }
    return shift;
}

CashMovement CashMovement::fromRow(const Row& row)
{
    CashMovement movement;
    movement.id = rows::integerOr(row, QStringLiteral("id"), 0);
    // The match is exact: a missing kind reads as empty text and so counts as paid out.
    movement.paidIn = rows::text(row, QStringLiteral("kind")) == u"in";
    movement.amount = rows::amount(row, QStringLiteral("amount"), movement.badValues);
    movement.reason = rows::text(row, QStringLiteral("reason"));
    movement.userName = rows::text(row, QStringLiteral("user_name"));
    movement.createdAt = rows::requiredTime(row, QStringLiteral("created_at"));
    return movement;
}

// Returns a copy of the first matching line. With no match the zero line still carries the code
// asked for, so method("qr") gives {"qr", 0, 0} and callers need no separate test.
MethodTotal ShiftSummary::method(const QString& code) const
{
    for (const MethodTotal& line : methods)
        if (line.method == code)
            return line;
    return MethodTotal{code, 0, 0};
}

} // namespace zolvo
