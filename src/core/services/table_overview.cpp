/*
 * Turns pending orders into the cards of the table screen and into the bill for one table. For the
 * cards, load fetches the active tables and short order summaries, and build joins the two by
 * table number. For a bill, pendingOfTable reads the full orders and combinedBill merges them into
 * one. Both paths rely on orders arriving oldest first, because the last one gives the id that
 * stands for the table.
 */
#include "services/table_overview.h"

#include "models/row_reader.h"
#include "services/order_service.h"
#include "services/tables_service.h"

#include <QHash>
#include <QStringList>

namespace zolvo {

QList<TableInfo> TableOverview::build(const QList<DiningTable>& activeTables,
                                      const QList<PendingOrderSummary>& pendingOrders)
{
    // The first active table holding a number answers for it; numbers are unique, so this only
    // matters for a file that somehow has duplicates.
    QHash<QString, qint64> tableByNumber;
    tableByNumber.reserve(activeTables.size());
    // Numbers are looked up once here, so each order below finds its table without searching the
    // list again.
    for (const DiningTable& table : activeTables) {
        if (!tableByNumber.contains(table.number))
            tableByNumber.insert(table.number, table.id);
    }

    QHash<qint64, TableInfo> sums;
    for (const PendingOrderSummary& order : pendingOrders) {
        // Orders without a table have an empty number and belong to no card.
        if (order.tableNumber.isEmpty())
            continue;
        const auto table = tableByNumber.constFind(order.tableNumber);
        // The number is not among the active tables, so there is no card to add the order to.
        if (table == tableByNumber.cend())
            continue;
        // The first order for a table creates its entry here, so an entry exists only for tables
        // with at least one pending order.
        TableInfo& sum = sums[*table];
        // An unreadable total is counted in leftOut instead of being added, but the order still
        // adds its items and still marks the table as occupied.
        if (order.totalBad)
            sum.leftOut += 1;
        else
            sum.total += order.total;
        sum.itemCount += order.itemCount;
        sum.orderCount += 1;
        sum.orderId = order.id; // oldest first: the last one seen is the newest
    }

    QList<TableInfo> cards;
    cards.reserve(activeTables.size());
    // Walks the tables rather than the sums, so free tables get a card too and the cards keep the
    // order of activeTables. Orders 10 (50000, 2 items) and 12 (30000, 1 item) on one table give a
    // total of 80000, 3 items, 2 orders and order id 12.
    for (const DiningTable& table : activeTables) {
        TableInfo card;
        card.id = table.id;
        card.number = table.number;
        if (const auto sum = sums.constFind(card.id); sum != sums.cend()) {
            card.occupied = true;
            card.total = sum->total;
            card.itemCount = sum->itemCount;
            card.orderCount = sum->orderCount;
            card.orderId = sum->orderId;
            card.leftOut = sum->leftOut;
        }
        cards.append(card);
    }
    return cards;
}

QList<PendingOrderSummary> TableOverview::pendingSummaries(Database& db)
{
    // The cards refresh every few seconds with every table's orders on screen: one statement that
    // counts the units in SQL, instead of reading each order with all its lines and times.
    const QList<Row> rows =
        db.query(QStringLiteral("SELECT o.id, t.number AS table_number, o.total, "
                                "(SELECT COALESCE(SUM(i.quantity), 0) FROM order_items i "
                                "WHERE i.order_id = o.id AND i.is_cancelled = 0) AS item_count "
                                "FROM orders o LEFT JOIN tables t ON t.id = o.table_id "
                                "WHERE o.status = 'pending' ORDER BY o.created_at ASC, o.id ASC"));
    // The LEFT JOIN above also returns orders without a table; their null number becomes an empty
    // string here, which build skips.
    QList<PendingOrderSummary> orders;
    orders.reserve(rows.size());
    for (const Row& row : rows) {
        // Fresh for each row, so one unreadable total does not mark the orders after it.
        QStringList bad;
        const double total = rows::amount(row, QStringLiteral("total"), bad);
        orders.append(PendingOrderSummary{row.value(QStringLiteral("id")).toLongLong(),
                                          row.value(QStringLiteral("table_number")).toString(), total,
                                          row.value(QStringLiteral("item_count")).toLongLong(),
                                          !bad.isEmpty()});
    }
    return orders;
}

QList<TableInfo> TableOverview::load(Database& db)
{
    const QList<DiningTable> tables = TablesService(db).fetchActive();
    return build(tables, pendingSummaries(db));
}

// Answers nothing when the order is unknown or no longer pending, so a caller holding an old id
// can tell that it was settled meanwhile. Cancelled lines are left out.
std::optional<Order> TableOverview::findPending(Database& db, qint64 orderId)
{
    const std::optional<Row> row = db.queryOne(
        OrderService::orderSelect() + QStringLiteral("WHERE o.id = ? AND o.status = 'pending' LIMIT 1"),
        {orderId});
    if (!row)
        return std::nullopt;
    const QList<Row> lines = db.query(
        QStringLiteral("SELECT * FROM order_items WHERE order_id = ? AND is_cancelled = 0 ORDER BY id"),
        {orderId});
    return Order::fromRowWithItems(*row, lines);
}

QList<Order> TableOverview::pendingOfTable(Database& db, qint64 tableId)
{
    // Matches by the table's number rather than its id, the same way build groups orders, so the
    // bill covers the orders counted on the card.
    const QList<Row> rows = db.query(
        OrderService::orderSelect() +
            QStringLiteral("WHERE o.status = 'pending' AND t.number = "
                           "(SELECT number FROM tables WHERE id = ?) ORDER BY o.created_at ASC, o.id ASC"),
        {tableId});
    QList<Order> orders;
    orders.reserve(rows.size());
    for (const Row& row : rows) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        const QList<Row> lines = db.query(
            QStringLiteral("SELECT * FROM order_items WHERE order_id = ? AND is_cancelled = 0 ORDER BY id"),
            {id});
        orders.append(Order::fromRowWithItems(row, lines));
    }
    return orders;
}

// Expects a list that is not empty, oldest first. A single order is returned unchanged; several
// are merged into a copy of the first, which supplies the fields not rewritten below.
Order TableOverview::combinedBill(const QList<Order>& orders)
{
    Q_ASSERT(!orders.isEmpty());
    Order bill = orders.constFirst();
    if (orders.size() == 1)
        return bill;
    QStringList numbers;
    // The copy already holds the first order's items and amounts, and the loop adds every order
    // including the first, so without this reset the first would count twice.
    bill.items.clear();
    bill.subtotal = bill.discount = bill.total = 0;
    for (const Order& order : orders) {
        numbers << order.orderNumber;
        bill.items += order.items;
        bill.subtotal += order.subtotal;
        bill.discount += order.discount;
        bill.total += order.total;
    }
    bill.orderNumber = numbers.join(QStringLiteral(", "));
    // Takes the newest order's id, as the card does, while the number lists all of them, such as
    // "A1, A2".
    bill.id = orders.constLast().id;
    return bill;
}

} // namespace zolvo
