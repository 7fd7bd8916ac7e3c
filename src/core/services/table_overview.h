#pragma once

#include "db/database.h"
#include "models/dining_table.h"
#include "models/order.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

/// One card of the table overview: an active dining table and what its pending orders (one per
/// send to the kitchen) add up to.
struct TableInfo
{
    qint64 id = 0;
    QString number;
    bool occupied = false;
    double total = 0;      // the pending orders' stored totals, without VAT; 0 when free
    qint64 itemCount = 0;  // units on their lines that are not cancelled, as the cart counts; 0 when free
    qint64 orderCount = 0; // how many pending orders (sends) the table has
    std::optional<qint64> orderId; // the newest pending order; absent when free
    qint64 leftOut = 0;            // pending orders whose stored total could not be used

    bool operator==(const TableInfo&) const = default;
};

/// What a card needs of one pending order.
struct PendingOrderSummary
{
    qint64 id = 0;
    QString tableNumber; // empty when the order has no table
    double total = 0;
    qint64 itemCount = 0;  // units on the lines that are not cancelled
    bool totalBad = false; // the stored total could not be used: left out of the card's sum
};

/// What the table overview and the table order dialog read; holds no state between calls.
class TableOverview
{
public:
    /// One card per active table, in the tables' order, summing every pending order of the table.
    /// Pending orders come oldest first, so the newest is the card's order id. Orders without a
    /// table, or whose table is not among the active ones, show nowhere.
    static QList<TableInfo> build(const QList<DiningTable>& activeTables,
                                  const QList<PendingOrderSummary>& pendingOrders);
    /// The pending orders, oldest first (ties by id), as the cards need them.
    static QList<PendingOrderSummary> pendingSummaries(Database& db);
    /// Reads the active tables, then the pending orders, and builds the cards. Throws what the
    /// reads throw.
    static QList<TableInfo> load(Database& db);
    /// The order with this id while it is still pending, with its lines that are not cancelled;
    /// absent once it was paid or cancelled (or never existed). Throws what the read throws.
    static std::optional<Order> findPending(Database& db, qint64 orderId);
    /// Every pending order of the table with this id (matched by its number, as the cards are),
    /// oldest first, each with its lines that are not cancelled. Throws what the read throws.
    static QList<Order> pendingOfTable(Database& db, qint64 tableId);
    /// One bill over several orders of one table: their lines in order, their amounts summed, the
    /// order numbers joined. The orders must not be empty.
    static Order combinedBill(const QList<Order>& orders);
};

} // namespace zolvo
