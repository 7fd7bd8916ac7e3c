#pragma once

#include "models/shift.h"
#include "services/sales_report.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// The close of a shift as the cashier confirmed it: the shift the figures were shown for, the
/// cash counted in the drawer, and who counted.
struct ShiftClosing
{
    qint64 shiftId = 0;
    double countedCash = 0;
    std::optional<qint64> userId;
};

/// Cashier shifts over cash_sessions: one open at a time, cash paid in and out with a reason, the
/// X figures at any moment and the Z figures stored at the close. Payments join the shift open
/// when they are taken (OrderService records it). Holds no state between calls; failures are
/// ArgumentError (bad input) and StateError (no shift, or another one already open), in Lao.
class ShiftService
{
public:
    static inline const QString kAlreadyOpen =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ມີກະທີ່ເປີດຢູ່ແລ້ວ"));
    static inline const QString kNoOpenShift = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຍັງບໍ່ໄດ້ເປີດກະ"));
    static inline const QString kShiftClosed = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະນີ້ປິດໄປແລ້ວ"));
    static inline const QString kShiftMissing = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບໍ່ພົບກະນີ້"));
    static inline const QString kReasonMissing =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາໃສ່ເຫດຜົນ"));
    static inline const QString kAmountNotPositive =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຈຳນວນເງິນຕ້ອງຫຼາຍກວ່າ 0"));
    static inline const QString kNotEnoughInDrawer =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນໃນລິ້ນຊັກບໍ່ພໍ"));
    static inline const QString kStartingCash = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນເລີ່ມຕົ້ນ"));
    static inline const QString kCountedCash = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນທີ່ນັບໄດ້"));

    explicit ShiftService(Database& db);

    /// Opens a shift with the cash in the drawer at its start (0 allowed) and answers it. Throws
    /// StateError while another shift is open, ArgumentError for an amount outside the bounds.
    Shift openShift(double startingCash, std::optional<qint64> userId);
    /// The shift open now, if any.
    std::optional<Shift> currentShift();
    /// Records cash put into the open shift's drawer. Throws ArgumentError for an amount not above
    /// zero or over the bounds, or without a reason; StateError without an open shift.
    CashMovement payIn(double amount, const QString& reason, std::optional<qint64> userId);
    /// Records cash taken out of the drawer, as payIn; also refuses more than the drawer should hold.
    CashMovement payOut(double amount, const QString& reason, std::optional<qint64> userId);
    /// The shift's figures: per method, the cash lines and the expected cash (as stored at the
    /// close once closed). Throws StateError for an unknown shift.
    ShiftSummary summary(qint64 shiftId);
    /// Closes the shift the cashier counted: stores the counted and the expected cash, the time and
    /// who closed it in one transaction, and answers the Z figures. Throws StateError when that
    /// shift is not the open one (closed meanwhile), ArgumentError for a count outside the bounds.
    ShiftSummary closeShift(const ShiftClosing& closing);
    /// Every shift opened in the period, newest first, with its figures.
    QList<ShiftSummary> history(const ReportPeriod& period);

private:
    enum class Direction
    {
        In,
        Out
    };
    CashMovement move(Direction direction, double amount, const QString& reason,
                      std::optional<qint64> userId);
    Shift load(qint64 shiftId);

    Database& m_db;
};

} // namespace zolvo
