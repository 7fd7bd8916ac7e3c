#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zolvo {

/// The lines of a table's pending orders the table order dialog shows, each with the send it
/// came with (one pending order per send to the kitchen), oldest first.
class TableOrderDialogLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the dialog's view-model owns its lines")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        LineIdRole = Qt::UserRole + 1,
        TitleRole,      // the Lao name as sold
        SubtitleRole,   // quantity × price
        AmountTextRole, // price × quantity as money text
        SendRole,       // "#20260302-0001 · 12:05": the send the line came with, for sections
        ReadyRole,      // the kitchen marked the line ready
    };

    explicit TableOrderDialogLineModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_lines.size()); }
    void setOrders(const QList<Order>& orders);

Q_SIGNALS:
    void countChanged();

private:
    struct Line
    {
        OrderItem item;
        QString send;
    };
    QList<Line> m_lines;
};

} // namespace zolvo
