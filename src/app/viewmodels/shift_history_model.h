#pragma once

#include "models/shift.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace zolvo {

/// The owner's shift history, one row per shift, as the rows show it.
class ShiftHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ShiftHistoryViewModel")

public:
    enum Role
    {
        TitleRole = Qt::UserRole + 1, // "ກະ #12"
        TimesRole,    // "07/03 08:00 → 07/03 14:00", "… → ຍັງເປີດຢູ່" while open
        PeopleRole,   // who opened, and who closed when another person did
        StartingRole, // the amounts in kip
        ExpectedRole,
        CountedRole,        // "—" while open
        DifferenceRole,     // signed, "—" while open
        DifferenceSignRole, // -1 short, 0 right or open, 1 over
        IsOpenRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setShifts(QList<ShiftSummary> shifts);
    const QList<ShiftSummary>& shifts() const { return m_shifts; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ShiftSummary> m_shifts;
};

} // namespace zolvo
