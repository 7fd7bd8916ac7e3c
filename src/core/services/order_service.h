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
    qint64 leftOut = 0;        // today's paid orders whose stored total could not be used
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

/// One line (or part of its quantity) taken onto a separate bill.
struct SplitPick
{
    qint64 orderItemId = 0;
    int quantity = 0;
};

/// What a table's bill (one or more pending orders) still asks of its guests.
struct BillBalance
{
    double due = 0;     // the orders' totals with VAT when the shop charges it
    double paid = 0;    // shares already taken from guests who paid separately
    qint64 leftOut = 0; // orders whose stored total could not be used: not in `due`
    double remaining() const { return due > paid ? due - paid : 0.0; }
};

/// The only writer of orders and their lines; holds no state between calls.
class OrderService
{
public:
    static inline const QString kVoidReasonMissing =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາໃສ່ເຫດຜົນທີ່ຍົກເລີກ"));

    explicit OrderService(Database& db);

    /// Stores a pending order with its lines and the day's next number in one transaction and
    /// returns it as stored. Throws ArgumentError for an empty cart; any failure stores nothing.
    /// A non-empty `clientKey` names the tap: when an order with that key is stored already (its
    /// answer was lost on the way back), that order is returned and nothing new is stored.
    Order createOrder(const QList<CartItem>& items, const std::optional<QString>& paymentMethod,
                      std::optional<qint64> tableId, std::optional<qint64> createdByUserId, double discount,
                      const QString& clientKey = {});
    /// Marks a pending order paid; any other order stays as it is. True when the order was paid now.
    bool payOrder(qint64 orderId, const QString& paymentMethod, std::optional<qint64> paidByUserId);
    /// Marks every order paid with the same method, payer and time in one transaction: a table's
    /// bill over all its sends. False, and nothing paid, when any of them is no longer pending.
    /// Records what was taken (the bill's remaining amount, in the shift that is open) beside it.
    bool payOrders(const QList<qint64>& orderIds, const QString& paymentMethod,
                   std::optional<qint64> paidByUserId, std::optional<double> cashReceived = std::nullopt);
    /// What the bill of these pending orders comes to and what its guests already paid of it.
    BillBalance balance(const QList<qint64>& orderIds);
    /// Takes one guest's share of a bill: records the amount with its method in one transaction;
    /// the share that reaches the bill's remaining amount pays the orders (as payOrders). True when
    /// the bill is now paid; false, and nothing stored, when any order is no longer pending.
    /// Throws ArgumentError for an amount that is not above zero.
    bool payShare(const QList<qint64>& orderIds, double amount, const QString& paymentMethod,
                  std::optional<qint64> paidByUserId, std::optional<double> cashReceived = std::nullopt);
    /// Takes the picked lines (a line's whole quantity or part of it) off a table's pending orders
    /// onto a bill of their own, in one transaction, and answers the orders that make that bill:
    /// an order picked whole stays as it is, the rest go onto one new order of the same table.
    /// Discounts are shared in proportion, so both bills add up to what the table owed. Throws
    /// ArgumentError (nothing moved) for a line that is cancelled, not on a pending order of one
    /// table, or a quantity outside 1 to the line's own.
    QList<qint64> splitOff(const QList<SplitPick>& picks, std::optional<qint64> userId);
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
    /// The rows of `orderIds` that are still pending; empty when any is not (or is listed twice).
    bool allPending(const QList<qint64>& orderIds);
    void recordPayment(qint64 orderId, double amount, const QString& method, std::optional<qint64> userId,
                       std::optional<double> cashReceived, const QString& paidAt);
    /// Marks the orders paid; the method is "split" when earlier shares were paid another way.
    void markPaid(const QList<qint64>& orderIds, const QString& method, std::optional<qint64> userId,
                  const QString& paidAt);
    Order loadOrderById(qint64 orderId);

    Database& m_db;
};

} // namespace zolvo
