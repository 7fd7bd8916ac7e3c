/*
 * Turns a list of shift summaries into display-ready rows, with times, names and amounts formatted
 * as text when a view asks for a role. The list is replaced whole through setShifts and data reads
 * from that stored copy, so the figures stand still until a new list is handed in. roleNames gives
 * the names by which QML delegates reach the roles.
 */
#include "viewmodels/shift_history_model.h"

#include "printing/shift_report_renderer.h"
#include "viewmodels/screen_format.h"

#include <cmath>

namespace zolvo {

namespace {
const QString kNone = QStringLiteral("—");
}

void ShiftHistoryModel::setShifts(QList<ShiftSummary> shifts)
{
    // The swap has to happen between the two reset calls, so that attached views drop their old
    // rows and indexes before they read the new list.
    beginResetModel();
    m_shifts = std::move(shifts);
    endResetModel();
}

int ShiftHistoryModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row of this flat list and has no children.
    return parent.isValid() ? 0 : int(m_shifts.size());
}

QVariant ShiftHistoryModel::data(const QModelIndex& index, int role) const
{
    // Refuses an index outside the current rows or from another model, which keeps the at() below
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ShiftSummary& s = m_shifts.at(index.row());
    switch (role) {
    case TitleRole:
        return tr("ກະ #%1").arg(s.shift.id);
    case TimesRole:
        return ScreenFormat::dateTime(s.shift.openedAt) + QStringLiteral(" → ") +
               (s.shift.closedAt ? ScreenFormat::dateTime(*s.shift.closedAt) : tr("ຍັງເປີດຢູ່"));
    case PeopleRole: {
        QString people = s.shift.openedByName;
        // With A opening and B closing the text is "A → B"; with A doing both, or no closer's
        // name, it is just "A".
        if (!s.shift.closedByName.isEmpty() && s.shift.closedByName != people)
            people += QStringLiteral(" → ") + s.shift.closedByName;
        return people;
    }
    case StartingRole:
        return ScreenFormat::storedCurrency(s.shift.openingCash,
                                            s.shift.badValues.contains(QStringLiteral("opening_cash")));
    case ExpectedRole:
        return ScreenFormat::currency(s.expectedCash);
    case CountedRole:
        return s.countedCash ? ScreenFormat::currency(*s.countedCash) : kNone;
    case DifferenceRole:
        return s.difference() ? signedCurrency(*s.difference()) : kNone;
    case DifferenceSignRole: {
        const std::optional<double> difference = s.difference();
        // Less than one kip either way counts as right: -0.6 gives 0, -2000 gives -1 and 500 gives
        // 1.
        if (!difference || std::abs(*difference) < 1)
            return 0;
        return *difference < 0 ? -1 : 1;
    }
    case IsOpenRole:
        return s.shift.isOpen();
    default:
        return {};
    }
}

QHash<int, QByteArray> ShiftHistoryModel::roleNames() const
{
    return {{TitleRole, "title"},           {TimesRole, "times"},
            {PeopleRole, "people"},         {StartingRole, "starting"},
            {ExpectedRole, "expected"},     {CountedRole, "counted"},
            {DifferenceRole, "difference"}, {DifferenceSignRole, "differenceSign"},
            {IsOpenRole, "isOpen"}};
}

} // namespace zolvo
