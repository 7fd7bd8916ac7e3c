/*
 * Turns a list of orders into rows of ready-made text for the dashboard. setOrders() swaps the
 * whole list inside a model reset, and data() then derives each value on request from the order at
 * that row, with the status helpers supplying label and kind. Nothing derived is stored, so a new
 * list is all it takes to refresh the rows.
 */
#include "viewmodels/dashboard_order_model.h"

#include "viewmodels/screen_format.h"

namespace zolvo {

void DashboardOrderModel::setOrders(QList<Order> orders)
{
    beginResetModel();
    m_orders = std::move(orders);
    endResetModel();
}

int DashboardOrderModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QString DashboardOrderModel::statusText(const QString& status)
{
    if (status == QLatin1String("paid"))
        return tr("ຊຳລະແລ້ວ");
    if (status == QLatin1String("pending"))
        return tr("ກຳລັງເຮັດ");
    if (status == QLatin1String("cancelled"))
        return tr("ຍົກເລີກ");
    return status;
}

// Unknown codes are folded into one kind here but kept by statusText(): "refunded" gives the kind
// "other" and the label "refunded".
QString DashboardOrderModel::statusKind(const QString& status)
{
    if (status == QLatin1String("paid") || status == QLatin1String("pending") ||
        status == QLatin1String("cancelled"))
        return status;
    return QStringLiteral("other");
}

QVariant DashboardOrderModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Order& order = m_orders.at(index.row());
    // An empty table number is what marks take-away; title and badge both rely on this one test.
    const bool takeAway = order.tableNumber.isEmpty();
    switch (role) {
    case TitleRole:
        return takeAway ? u'#' + order.orderNumber
                        : u'#' + order.orderNumber + tr(" — ໂຕະ ") + order.tableNumber;
    case BadgeTextRole:
        return takeAway ? QStringLiteral("—") : order.tableNumber;
    case CreatedTextRole:
        return ScreenFormat::dateTime(order.createdAt);
    case StaffTextRole:
        // The payer wins over the order taker. StaffPaidRole repeats this test, so the two must
        // change together or the flag no longer matches the name shown.
        if (order.paidByName)
            return tr("ຜູ້ຮັບເງິນ: ") + *order.paidByName;
        if (order.createdByName)
            return tr("ຮັບ order ໂດຍ: ") + *order.createdByName;
        return QString();
    case StaffPaidRole:
        return order.paidByName.has_value();
    case TotalTextRole:
        return ScreenFormat::storedCurrency(order.total, order.totalBad());
    case StatusRole:
        return order.status;
    case StatusTextRole:
        return statusText(order.status);
    case StatusKindRole:
        return statusKind(order.status);
    default:
        return {};
    }
}

// QML delegates reach the values by these names, so renaming one breaks its bindings without a C++
// compile error.
QHash<int, QByteArray> DashboardOrderModel::roleNames() const
{
    return {{TitleRole, "title"},         {BadgeTextRole, "badgeText"},   {CreatedTextRole, "createdText"},
            {StaffTextRole, "staffText"}, {StaffPaidRole, "staffPaid"},   {TotalTextRole, "totalText"},
            {StatusRole, "status"},       {StatusTextRole, "statusText"}, {StatusKindRole, "statusKind"}};
}

} // namespace zolvo
