#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace zolvo {

/// The dashboard's latest orders, as the rows show them.
class DashboardOrderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by DashboardViewModel")

public:
    enum Role
    {
        TitleRole = Qt::UserRole + 1, // "#12 — ໂຕະ 3", or "#12" for take-away
        BadgeTextRole,                // the table number, "—" for take-away
        CreatedTextRole,              // "dd/MM HH:mm"
        StaffTextRole,                // who took the money, else who took the order, else ""
        StaffPaidRole,                // true when StaffTextRole names the cashier who was paid
        TotalTextRole,                // the total in kip
        StatusRole,                   // the stored code
        StatusTextRole,               // the Lao label of the code (the code itself when unknown)
        StatusKindRole,               // "paid", "pending", "cancelled" or "other": picks the colour
    };

    using QAbstractListModel::QAbstractListModel;

    void setOrders(QList<Order> orders);
    const QList<Order>& orders() const { return m_orders; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The Lao label of an order status code; unknown codes come back unchanged.
    static QString statusText(const QString& status);
    /// "paid", "pending", "cancelled" for the known codes, "other" for the rest.
    static QString statusKind(const QString& status);

private:
    QList<Order> m_orders;
};

} // namespace zolvo
