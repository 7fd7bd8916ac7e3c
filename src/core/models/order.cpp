/*
 * Builds orders, their lines and best-seller rows from database rows. Money and quantity that
 * cannot be used are set to 0 and named in the badValues of the order or line they belong to, so
 * the record still loads. Wrong kinds in flags, counts and times throw StateError instead and stop
 * the whole load.
 */
#include "models/order.h"

#include "models/codes.h"
#include "models/row_reader.h"

namespace zolvo {

OrderItem OrderItem::fromRow(const Row& row)
{
    OrderItem item;
    // A NULL id leaves the optional empty, where idText alone would give an empty string that
    // looks like an id.
    if (!row.value(QStringLiteral("id")).isNull())
        item.id = rows::idText(row, QStringLiteral("id"));
    item.nameSnapshot = rows::text(row, QStringLiteral("name_snapshot"));
    item.nameLaoSnapshot =
        rows::firstText(row, QStringLiteral("name_lao_snapshot"), QStringLiteral("name_snapshot"));
    // NULL or an absent column keeps the default of 1 and is not marked. A stored -3 lies below
    // the lower bound, so it gives 0 and adds "quantity" to badValues.
    if (!row.value(QStringLiteral("quantity")).isNull())
        item.quantity = rows::checkedInteger(row, QStringLiteral("quantity"), 0, 0, InputBounds::kMaxQuantity,
                                             item.badValues);
    // NULL is treated differently here than for quantity: the column is present without a figure,
    // so the price becomes 0 and is marked.
    item.priceSnapshot =
        rows::amount(row, QStringLiteral("price_snapshot"), item.badValues, InputBounds::kMaxAmount);
    item.note = rows::optionalText(row, QStringLiteral("note"));
    const QVariant stored = row.value(QStringLiteral("station"));
    item.station = stored.isNull() ? station::kKitchen : stored.toString();
    item.isCancelled = rows::flag(row, QStringLiteral("is_cancelled"), 0);
    const QVariant kitchen = row.value(QStringLiteral("kitchen_status"));
    if (!kitchen.isNull())
        item.kitchenStatus = kitchen.toString();
    return item;
}

Order Order::fromRow(const Row& row)
{
    Order order;
    order.id = rows::idText(row, QStringLiteral("id"));
    order.orderNumber = rows::text(row, QStringLiteral("order_number"));
    order.tableNumber = rows::text(row, QStringLiteral("table_number"));
    const QVariant status = row.value(QStringLiteral("status"));
    // Only NULL becomes pending; unknown text is kept as stored.
    order.status = status.isNull() ? order_status::kPending : status.toString();
    // Each of the three amounts is checked by itself, so a bad discount leaves the total usable.
    order.subtotal = rows::amount(row, QStringLiteral("subtotal"), order.badValues);
    order.discount = rows::amount(row, QStringLiteral("discount"), order.badValues);
    order.total = rows::amount(row, QStringLiteral("total"), order.badValues);
    order.paymentMethod = rows::optionalText(row, QStringLiteral("payment_method"));
    order.createdAt = rows::requiredTime(row, QStringLiteral("created_at"));
    order.paidAt = rows::optionalTime(row, QStringLiteral("paid_at"));
    order.note = rows::optionalText(row, QStringLiteral("note"));
    order.createdByName = rows::optionalText(row, QStringLiteral("created_by_name"));
    order.paidByName = rows::optionalText(row, QStringLiteral("paid_by_name"));
    return order;
}

Order Order::fromRowWithItems(const Row& row, const QList<Row>& itemRows)
{
    Order order = fromRow(row);
    order.items.reserve(itemRows.size());
    // The lines keep the sequence of itemRows; one that throws abandons the order too.
    for (const Row& itemRow : itemRows)
        order.items.append(OrderItem::fromRow(itemRow));
    return order;
}

TopItem TopItem::fromRow(const Row& row)
{
    TopItem item;
    item.nameLao = rows::firstText(row, QStringLiteral("name_lao"), QStringLiteral("name"));
    item.count = rows::integerOr(row, QStringLiteral("count"), 0);
    return item;
}

} // namespace zolvo
