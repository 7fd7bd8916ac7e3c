/*
 * Flattens a list of orders into one row per order item for a Qt view. setOrders() copies the
 * items and builds each order's heading once, and data() then formats a row's texts on request.
 * Rows keep the sequence of the orders and items passed in; nothing is sorted here.
 */
#include "viewmodels/table_order_dialog_line_model.h"

#include "viewmodels/screen_format.h"

namespace zolvo {

TableOrderDialogLineModel::TableOrderDialogLineModel(QObject* parent) : QAbstractListModel(parent) {}

int TableOrderDialogLineModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TableOrderDialogLineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderItem& line = m_lines.at(index.row()).item;
    switch (role) {
    case LineIdRole:
        return line.id.value_or(QString());
    case TitleRole:
        return line.nameLaoSnapshot;
    case SubtitleRole:
        return QStringLiteral("%1 × %2")
            .arg(line.quantity)
            .arg(ScreenFormat::storedCurrency(line.priceSnapshot, !line.badValues.isEmpty()));
    case AmountTextRole:
        // Price times quantity, so 3 at 15000 gives 45000. The bad-values flag goes along here as
        // in the subtitle, so both texts treat a doubtful line alike.
        return ScreenFormat::storedCurrency(line.priceSnapshot * static_cast<double>(line.quantity),
                                            !line.badValues.isEmpty());
    case SendRole:
        return m_lines.at(index.row()).send;
    case ReadyRole:
        return line.kitchenStatus == QLatin1String("ready");
    default:
        return {};
    }
}

QHash<int, QByteArray> TableOrderDialogLineModel::roleNames() const
{
    return {{LineIdRole, "lineId"},         {TitleRole, "title"}, {SubtitleRole, "subtitle"},
            {AmountTextRole, "amountText"}, {SendRole, "send"},   {ReadyRole, "ready"}};
}

void TableOrderDialogLineModel::setOrders(const QList<Order>& orders)
{
    QList<Line> lines;
    // Items of one order share the same heading text, which lets a view group them; an order
    // without items adds no row.
    for (const Order& order : orders) {
        const QString send = u'#' + order.orderNumber + QStringLiteral(" · ") +
                             order.createdAt.toString(QStringLiteral("HH:mm"));
        for (const OrderItem& item : order.items)
            lines.append(Line{item, send});
    }
    // Compared before the move, while the old size is still known. countChanged goes out after the
    // reset, so its listeners read the new count.
    const bool countChanges = lines.size() != m_lines.size();
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace zolvo
