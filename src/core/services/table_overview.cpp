#include "services/table_overview.h"

#include "services/id_text.h"
#include "services/order_service.h"
#include "services/tables_service.h"

#include <QHash>

namespace zolvo {

QList<TableInfo> TableOverview::build(const QList<Row>& activeTables, const QList<Order>& pendingOrders)
{
    // The first active table holding a number answers for it; numbers are unique, so this only
    // matters for a file that somehow has duplicates.
    QHash<QString, qint64> tableByNumber;
    tableByNumber.reserve(activeTables.size());
    for (const Row& table : activeTables) {
        const QString number = table.value(QStringLiteral("number")).toString();
        if (!tableByNumber.contains(number))
            tableByNumber.insert(number, table.value(QStringLiteral("id")).toLongLong());
    }

    QHash<qint64, const Order*> shown;
    for (const Order& order : pendingOrders) {
        if (order.tableNumber.isEmpty())
            continue;
        const auto table = tableByNumber.constFind(order.tableNumber);
        if (table != tableByNumber.cend())
            shown.insert(*table, &order);
    }

    QList<TableInfo> cards;
    cards.reserve(activeTables.size());
    for (const Row& table : activeTables) {
        TableInfo card;
        card.id = table.value(QStringLiteral("id")).toLongLong();
        card.number = table.value(QStringLiteral("number")).toString();
        if (const Order* order = shown.value(card.id)) {
            card.occupied = true;
            card.total = order->total;
            card.lineCount = order->items.size();
            card.orderId = parseDecimalId(order->id);
        }
        cards.append(card);
    }
    return cards;
}

QList<TableInfo> TableOverview::load(Database& db)
{
    const QList<Row> tables = TablesService(db).fetchActive();
    const QList<Order> orders = OrderService(db).fetchActiveOrders();
    return build(tables, orders);
}

std::optional<Order> TableOverview::findPending(Database& db, qint64 orderId)
{
    const QList<Order> orders = OrderService(db).fetchActiveOrders();
    for (const Order& order : orders) {
        if (parseDecimalId(order.id) == orderId)
            return order;
    }
    return std::nullopt;
}

} // namespace zolvo
