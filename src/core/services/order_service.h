#pragma once

#include "models/cart_item.h"
#include "models/order.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// The owner's figures for the current local day.
struct DashboardData
{
    double todaySales = 0;     // sum of totals paid today
    qint64 todayOrders = 0;    // orders created today, any status
    QList<TopItem> topItems;   // today's ten best sellers
    QList<Order> recentOrders; // the ten newest orders, without lines
};

/// What cancelling one order line left behind.
struct CancelResult
{
    qint64 orderId = 0;
    qint64 orderItemId = 0;
    double newSubtotal = 0;
    double newTotal = 0;
    bool orderCancelled = false; // the line was the order's last one, so the order is cancelled

    bool operator==(const CancelResult&) const = default;
};

/// The only writer of orders and their lines; holds no state between calls.
class OrderService
{
public:
    static inline const QString kVoidReasonMissing = QStringLiteral("ກະລຸນາໃສ່ເຫດຜົນທີ່ຍົກເລີກ");

    explicit OrderService(Database& db);

    /// Stores a pending order with its lines and the day's next number in one transaction and
    /// returns it as stored. Throws ArgumentError for an empty cart; any failure stores nothing.
    Order createOrder(const QList<CartItem>& items, const std::optional<QString>& paymentMethod,
                      std::optional<qint64> tableId, std::optional<qint64> createdByUserId, double discount);
    /// Marks a pending order paid; any other order stays as it is. True when the order was paid now.
    bool payOrder(qint64 orderId, const QString& paymentMethod, std::optional<qint64> paidByUserId);
    /// Marks every order paid with the same method, payer and time in one transaction: a table's
    /// bill over all its sends. False, and nothing paid, when any of them is no longer pending.
    bool payOrders(const QList<qint64>& orderIds, const QString& paymentMethod,
                   std::optional<qint64> paidByUserId);
    /// Moves every pending order of one table (its number, as the cards match them) to another
    /// active table in one transaction: a party that changes tables, or two tables merged into
    /// one. Nothing is cooked again. Returns how many orders moved; throws StateError (nothing
    /// moved) for the same table, a target that is not an active table, or a table with nothing
    /// open.
    int moveOpenOrders(qint64 fromTableId, qint64 toTableId);
    /// Cancels one line and recomputes the order's amounts in one transaction; a line already
    /// cancelled changes nothing and answers the order as it stands.
    CancelResult cancelOrderItem(qint64 orderItemId);
    /// Cancels a line already sent, as cancelOrderItem, and records why, by whom and when in the
    /// same transaction. Throws ArgumentError (nothing cancelled) without a reason; a line already
    /// cancelled records nothing again.
    CancelResult voidOrderItem(qint64 orderItemId, const QString& reason, std::optional<qint64> userId);
    /// The pending orders, oldest first, each with its lines that are not cancelled.
    QList<Order> fetchActiveOrders();
    /// One order with all its lines, cancelled ones included; throws StateError when missing.
    Order fetchOrderById(qint64 orderId);
    /// Today's sales, order count, best sellers and the newest orders.
    DashboardData fetchDashboard();

    /// The statement every order read starts with; each read adds its own closing line.
    static const QString& orderSelect();

private:
    QString nextOrderNumber();
    Order loadOrderById(qint64 orderId);

    Database& m_db;
};

} // namespace zolvo
