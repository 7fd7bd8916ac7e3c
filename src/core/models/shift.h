#pragma once

#include "db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

/// One cashier shift (a cash_sessions row): who opened and closed it, when, the cash it started
/// with, and at its close the cash counted and the cash the drawer should have held.
struct Shift
{
    qint64 id = 0;
    std::optional<qint64> openedByUserId;
    QString openedByName; // empty when the user is gone
    QDateTime openedAt;
    double openingCash = 0;
    std::optional<QDateTime> closedAt;
    std::optional<qint64> closedByUserId;
    QString closedByName;
    std::optional<double> closingCash;  // counted at the close
    std::optional<double> expectedCash; // frozen at the close
    /// Columns whose stored number could not be used: left out of the drawer's figures.
    QStringList badValues;

    bool isOpen() const { return !closedAt.has_value(); }
    /// Reads a cash_sessions row joined with the names of its two users (opened_by_name,
    /// closed_by_name). Throws StateError for a row without its times.
    static Shift fromRow(const Row& row);
};

/// Cash put into the drawer or taken out of it during a shift, with why.
struct CashMovement
{
    qint64 id = 0;
    bool paidIn = true; // kind 'in'; 'out' otherwise
    double amount = 0;
    QString reason;
    QString userName;
    QDateTime createdAt;
    /// Holds "amount" when the stored amount could not be used (then left out of the sums).
    QStringList badValues;

    static CashMovement fromRow(const Row& row);
};

/// What one payment method brought in during a shift.
struct MethodTotal
{
    QString method;      // the stored code: cash, qr, bank_transfer (others as stored)
    qint64 payments = 0; // amounts taken (a bill paid in shares counts each share)
    double amount = 0;   // VAT included
};

/// A shift's figures: the X report while it is open, the Z report once closed. Drawer amounts are
/// whole kip.
struct ShiftSummary
{
    Shift shift;
    QList<MethodTotal> methods; // cash, qr and bank_transfer always, in that order, then any other
    qint64 orders = 0;          // distinct orders with a payment in the shift
    double totalTaken = 0;      // every method together
    double cashReceived = 0;    // notes handed over for cash payments (the amount when not recorded)
    double changeGiven = 0;
    double paidIn = 0;
    double paidOut = 0;
    /// starting cash + cash received − change + paid in − paid out.
    double expectedCash = 0;
    std::optional<double> countedCash;
    QList<CashMovement> movements; // oldest first
    /// Stored numbers of the shift and its movements that could not be used and were left out of
    /// the figures above (by column: "opening_cash", "amount", …); empty when all were read.
    QStringList leftOut;

    /// Counted less expected: below 0 when the drawer is short. Absent until counted.
    std::optional<double> difference() const
    {
        if (!countedCash)
            return std::nullopt;
        return *countedCash - expectedCash;
    }
    /// The cash that came in through sales: received less change.
    double cashTaken() const { return cashReceived - changeGiven; }
    /// The method's line, or an empty one for a method not taken.
    MethodTotal method(const QString& code) const;
};

} // namespace zolvo
