/*
 * Declares the list model that owns the report's order rows. Views read them through roles, while
 * the report's view model takes its count from rows().
 */
#pragma once

#include "services/sales_report.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zolvo {

/// The report's paid orders, newest payment first, with the texts each entry shows.
class CashierReportOrderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role
    {
        // Starts above Qt::UserRole to stay clear of Qt's own roles.
        OrderIdRole = Qt::UserRole + 1,
        OrderNumberRole,
        TitleRole,
        SubtitleRole,
        TotalTextRole
    };

    explicit CashierReportOrderModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<ReportRow> rows);
    // Refers to the model's own list, which the next setRows replaces.
    const QList<ReportRow>& rows() const { return m_rows; }

private:
    QList<ReportRow> m_rows;
};

} // namespace zolvo
