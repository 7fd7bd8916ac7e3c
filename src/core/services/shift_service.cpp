/*
 * Runs cashier shifts stored in cash_sessions: opening, cash movements, figures and closing. A
 * shift counts as open while its closed_at is NULL, and the methods that write look that shift up
 * again inside their own transaction, so nothing is remembered between calls. The figures come
 * from one place, summary, which rebuilds them from the shift row, order_payments and
 * cash_movements. The pay-out limit, the close and the history all depend on it, so a change there
 * moves all three. Closing freezes the expected cash in the row, and from then on summary answers
 * the stored figure.
 */
#include "services/shift_service.h"

#include "db/database.h"
#include "models/codes.h"
#include "models/row_reader.h"
#include "services/input_bounds.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <cmath>

namespace zolvo {

namespace {
// Binds an unset number as a null QVariant, which reaches the database as SQL NULL, so a missing
// user is not stored as id 0.
QVariant optionalValue(std::optional<qint64> number)
{
    return number ? QVariant(*number) : QVariant();
}

// Ends with a space because callers append their own WHERE clause. The joins are LEFT joins so
// that a shift without a recorded opener, or one not yet closed, still comes back, with a null
// name.
const QString kShiftSelect = QStringLiteral("SELECT cs.*, u_open.name AS opened_by_name, "
                                            "u_close.name AS closed_by_name "
                                            "FROM cash_sessions cs "
                                            "LEFT JOIN users u_open  ON u_open.id  = cs.opened_by_user_id "
                                            "LEFT JOIN users u_close ON u_close.id = cs.closed_by_user_id ");

// Where each method's line goes: the till's three methods first, whatever was taken.
int methodRank(const QString& code)
{
    // The ranks 0 to 2 double as indexes into the list summary starts with, so both must keep the
    // same order.
    if (code == payment_method::kCash)
        return 0;
    if (code == payment_method::kQr)
        return 1;
    if (code == payment_method::kBankTransfer)
        return 2;
    // Stands for any other code; summary appends such a method after the fixed three instead of
    // indexing with it.
    return 3;
}

// A drawer holds whole kip; a VAT fraction of a cash payment is not a coin anyone can count.
double wholeKip(double amount)
{
    // Halves round away from zero: 350000.5 becomes 350001.
    return std::round(amount);
}
} // namespace

ShiftService::ShiftService(Database& db) : m_db(db) {}

// Finds a shift by id whether open or closed, and turns an unknown id into StateError, so callers
// get a Shift without checking for absence.
Shift ShiftService::load(qint64 shiftId)
{
    const std::optional<Row> row =
        m_db.queryOne(kShiftSelect + QStringLiteral("WHERE cs.id = ? LIMIT 1"), {shiftId});
    if (!row)
        throw StateError(kShiftMissing);
    return Shift::fromRow(*row);
}

std::optional<Shift> ShiftService::currentShift()
{
    // The same choice OrderService makes when it files a payment under the open shift.
    const std::optional<Row> row = m_db.queryOne(
        kShiftSelect + QStringLiteral("WHERE cs.closed_at IS NULL ORDER BY cs.id DESC LIMIT 1"));
    if (!row)
        return std::nullopt;
    return Shift::fromRow(*row);
}

// Checks for an open shift and inserts the new one in the same transaction, then reads the row
// back through load so that the answer carries the opener's name and the values as stored.
Shift ShiftService::openShift(double startingCash, std::optional<qint64> userId)
{
    InputBounds::amount(startingCash, kStartingCash);
    Transaction tx(m_db);
    // This check is what keeps one shift open at a time in this class; the INSERT itself does not
    // look for another.
    if (currentShift())
        throw StateError(kAlreadyOpen);
    const qint64 id =
        m_db.insert(QStringLiteral("INSERT INTO cash_sessions (opened_by_user_id, opened_at, opening_cash) "
                                   "VALUES (?, ?, ?)"),
                    {optionalValue(userId), localNowText(), startingCash});
    Shift shift = load(id);
    tx.commit();
    return shift;
}

CashMovement ShiftService::payIn(double amount, const QString& reason, std::optional<qint64> userId)
{
    return move(Direction::In, amount, reason, userId);
}

CashMovement ShiftService::payOut(double amount, const QString& reason, std::optional<qint64> userId)
{
    return move(Direction::Out, amount, reason, userId);
}

// Does the work for payIn and payOut. The input is checked before the transaction starts; the open
// shift and the drawer's content are read inside it, so they belong to the same state the insert
// is added to.
CashMovement ShiftService::move(Direction direction, double amount, const QString& reason,
                                std::optional<qint64> userId)
{
    const bool in = direction == Direction::In;
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for amount <= 0 would let it through.
    if (!(amount > 0))
        throw ArgumentError(kAmountNotPositive);
    InputBounds::amount(amount, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຈຳນວນເງິນ")));
    // The second trim catches blanks left at the edges after the line is cleaned, so a reason made
    // only of blanks ends up empty and is refused below.
    const QString why =
        InputBounds::singleLine(reason.trimmed(), QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເຫດຜົນ")))
            .trimmed();
    if (why.isEmpty())
        throw ArgumentError(kReasonMissing);
    Transaction tx(m_db);
    const std::optional<Shift> shift = currentShift();
    if (!shift)
        throw StateError(kNoOpenShift);
    // Nobody can take out notes the drawer does not hold; a wrong count is settled at the close.
    if (!in && amount > summary(shift->id).expectedCash)
        throw ArgumentError(kNotEnoughInDrawer);
    const qint64 id = m_db.insert(
        QStringLiteral("INSERT INTO cash_movements (cash_session_id, kind, amount, reason, user_id, "
                       "created_at) VALUES (?, ?, ?, ?, ?, ?)"),
        {shift->id, in ? QStringLiteral("in") : QStringLiteral("out"), amount, why, optionalValue(userId),
         localNowText()});
    // Read back with the user's name joined in. The row was inserted just above in this
    // transaction, so the result is used without a check.
    const std::optional<Row> row =
        m_db.queryOne(QStringLiteral("SELECT m.*, u.name AS user_name FROM cash_movements m "
                                     "LEFT JOIN users u ON u.id = m.user_id WHERE m.id = ?"),
                      {id});
    tx.commit();
    return CashMovement::fromRow(*row);
}

// Gathers the figures in steps: payments per method, number of orders, cash received and change,
// movements, and last the expected cash, which needs all the cash sums before it. It only reads,
// so it works equally for an X report on an open shift and inside the transactions of move and
// closeShift.
ShiftSummary ShiftService::summary(qint64 shiftId)
{
    ShiftSummary out;
    out.shift = load(shiftId);

    // Starts with the three fixed methods at zero, so each has a line even when nothing was taken
    // with it.
    QList<MethodTotal> methods{
        {payment_method::kCash, 0, 0}, {payment_method::kQr, 0, 0}, {payment_method::kBankTransfer, 0, 0}};
    const QList<Row> byMethod = m_db.query(
        QStringLiteral("SELECT method, COUNT(*) AS payments, COALESCE(SUM(amount), 0) AS amount "
                       "FROM order_payments WHERE cash_session_id = ? GROUP BY method ORDER BY method"),
        {shiftId});
    for (const Row& row : byMethod) {
        const QString code = row.value(QStringLiteral("method")).toString();
        const MethodTotal line{code, row.value(QStringLiteral("payments")).toLongLong(),
                               row.value(QStringLiteral("amount")).toDouble()};
        const int rank = methodRank(code);
        // A fixed method replaces its zero line in place. Others are appended in the query's
        // order, which is by code, so the report's order stays stable.
        if (rank < 3)
            methods[rank] = line;
        else
            methods << line;
        out.totalTaken += line.amount;
    }
    out.methods = methods;
    // Counts distinct orders because one order can have several payments: an order split between
    // cash and QR adds two payments but one order.
    out.orders = m_db.scalar(QStringLiteral("SELECT COUNT(DISTINCT order_id) FROM order_payments "
                                            "WHERE cash_session_id = ?"),
                             {shiftId})
                     .toLongLong();

    // What the drawer took for cash: the notes handed over (the amount itself when the till did
    // not record them) less the change given back.
    const std::optional<Row> cash =
        m_db.queryOne(QStringLiteral("SELECT COALESCE(SUM(COALESCE(cash_received, amount)), 0) AS received, "
                                     "COALESCE(SUM(change_given), 0) AS change_total FROM order_payments "
                                     "WHERE cash_session_id = ? AND method = ?"),
                      {shiftId, payment_method::kCash});
    // A query of sums without GROUP BY gives one row even when no payment matches, so the result
    // can be read directly. A bill of 45000 paid with a 50000 note gives 50000 received and 5000
    // change, which adds 45000 to the drawer.
    out.cashReceived = cash->value(QStringLiteral("received")).toDouble();
    out.changeGiven = cash->value(QStringLiteral("change_total")).toDouble();

    out.movements = rows::records<CashMovement>(
        m_db.query(QStringLiteral("SELECT m.*, u.name AS user_name FROM cash_movements m "
                                  "LEFT JOIN users u ON u.id = m.user_id "
                                  "WHERE m.cash_session_id = ? ORDER BY m.id"),
                   {shiftId}));
    // Collects the names of values that could not be read, first from the shift row and then from
    // the movements, so a report can tell that its sums are incomplete.
    out.leftOut = out.shift.badValues;
    for (const CashMovement& movement : out.movements) {
        // Such a movement stays in the list but is kept out of both sums.
        if (!movement.badValues.isEmpty()) {
            out.leftOut << movement.badValues;
            continue;
        }
        (movement.paidIn ? out.paidIn : out.paidOut) += movement.amount;
    }

    // For example, 100000 at the start, 250000 received, 20000 change, 50000 paid in and 30000
    // paid out give 350000.
    out.expectedCash =
        wholeKip(out.shift.openingCash + out.cashReceived - out.changeGiven + out.paidIn - out.paidOut);
    // A closed shift keeps the figure its cashier was shown and counted against.
    if (out.shift.expectedCash)
        out.expectedCash = *out.shift.expectedCash;
    out.countedCash = out.shift.closingCash;
    return out;
}

// Takes the expected cash before the UPDATE, while the shift is still open and the figure is
// computed, and stores it. The second summary call then reads the closed row, so the answer shows
// the stored figure, the closing time and who closed it.
ShiftSummary ShiftService::closeShift(const ShiftClosing& closing)
{
    InputBounds::amount(closing.countedCash, kCountedCash);
    Transaction tx(m_db);
    const std::optional<Shift> open = currentShift();
    if (!open)
        throw StateError(kNoOpenShift);
    // Covers a shift that was closed and followed by another while the cashier was counting: if
    // the count was for shift 7 and shift 8 is now open, the count must not land on 8.
    if (open->id != closing.shiftId)
        throw StateError(kShiftClosed);
    const double expected = summary(open->id).expectedCash;
    m_db.execute(
        QStringLiteral("UPDATE cash_sessions SET closing_cash = ?, expected_cash = ?, closed_at = ?, "
                       "closed_by_user_id = ? WHERE id = ? AND closed_at IS NULL"),
        {closing.countedCash, expected, localNowText(), optionalValue(closing.userId), open->id});
    ShiftSummary z = summary(open->id);
    tx.commit();
    return z;
}

// A shift belongs to the period it was opened in, even if it closed later. The end is exclusive,
// so a shift opened exactly at period.end falls into the next period.
QList<ShiftSummary> ShiftService::history(const ReportPeriod& period)
{
    const QList<Row> found = m_db.query(QStringLiteral("SELECT id FROM cash_sessions "
                                                       "WHERE opened_at >= ? AND opened_at < ? "
                                                       "ORDER BY opened_at DESC, id DESC"),
                                        {toLocalText(period.start), toLocalText(period.end)});
    QList<ShiftSummary> out;
    out.reserve(found.size());
    // Each summary runs five queries, so ten shifts cost 51 statements with the one above.
    for (const Row& row : found)
        out << summary(row.value(QStringLiteral("id")).toLongLong());
    return out;
}

} // namespace zolvo
