#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zolvo {

/// The lines of the order shown in the report's detail dialog, cancelled ones included.
class CashierReportLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role
    {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        AmountTextRole,
        CancelledRole
    };

    explicit CashierReportLineModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setLines(QList<OrderItem> lines);

private:
    QList<OrderItem> m_lines;
};

} // namespace zolvo
