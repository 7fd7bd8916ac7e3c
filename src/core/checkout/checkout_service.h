#pragma once

#include "checkout/checkout_attempt.h"
#include "checkout/checkout_result.h"
#include "models/cart_item.h"
#include "models/codes.h"
#include "models/shop_settings.h"
#include "services/order_service.h"
#include "services/print_result.h"
#include "utils/errors.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace zolvo {

class Database;
class PrintService;

/// The order a step was asked about is no longer pending (paid or cancelled meanwhile).
class OrderNotPendingError : public StateError
{
public:
    OrderNotPendingError();
};

/// A cart on its way to becoming an order. The key names one tap (or one request of another
/// device): calls under the same key store at most one order. An empty key is a one-off call.
struct SaleRequest
{
    QString key;
    QList<CartItem> lines;
    double discount = 0;
    std::optional<qint64> tableId;
    std::optional<qint64> userId; // who takes the order (and pays it, for a walk-in sale)
};

/// How an order is paid and what is printed for it.
struct PaymentRequest
{
    QString method = payment_method::kCash;
    std::optional<double> cashReceived; // cash handed over: the receipt prints it and the change
    bool withReceipt = false;
    std::optional<ShopSettings> shop; // the receipt's shop; the print service's defaults when absent
};

/// One guest's part of a bill split equally: what they pay and how the receipt names it.
struct ShareRequest
{
    double amount = 0;
    int index = 1; // this share's place, from 1
    int count = 1; // how many guests share the bill
};

/// The money flow every till uses: sending a table's order to the kitchen, paying a walk-in sale
/// or a table's order, the bill before payment and reprints. The counter's screens call it, and so
/// can any other front. Calls under one key store at most one order and pay it at most once: a call
/// while another under the same key runs joins it, a retry after a failed payment pays the order
/// the first call stored. Database failures throw (StateError, ArgumentError, DatabaseError), and
/// then nothing is printed; printouts never throw, their outcome is in the result. Lives as long
/// as the application context.
class CheckoutService
{
public:
    static inline const QString kNoLongerPending =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ອໍເດີນີ້ຖືກຊຳລະ ຫຼື ຍົກເລີກໄປແລ້ວ"));
    static inline const QString kKeyReused =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຍການໃນກະຕ່າປ່ຽນໄປ ກະລຸນາລອງໃໝ່"));
    /// How many ended keys are remembered for late retries.
    static constexpr qsizetype kRememberedKeys = 256;

    CheckoutService(Database& db, const PrintService& print);

    /// Stores the sale as a pending order of its table, then prints its counter and kitchen tickets.
    QCoro::Task<CheckoutResult> sendToKitchen(SaleRequest sale);
    /// Stores the sale (or takes the order an earlier call under its key stored), marks it paid,
    /// prints its counter and kitchen tickets and, when asked, the receipt.
    QCoro::Task<CheckoutResult> payWalkIn(SaleRequest sale, PaymentRequest payment);
    /// Marks a pending order paid and prints the receipt when asked. Throws OrderNotPendingError
    /// when it was paid or cancelled meanwhile.
    QCoro::Task<CheckoutResult> payPendingOrder(QString key, qint64 orderId, std::optional<qint64> userId,
                                                PaymentRequest payment);
    /// Pays several pending orders (a table's sends) in one transaction, all with the same method
    /// and time, and prints one receipt listing every line when asked; the result's order is
    /// that combined bill. Throws OrderNotPendingError, and pays none, when any of them was paid
    /// or cancelled meanwhile.
    QCoro::Task<CheckoutResult> payOrders(QString key, QList<qint64> orderIds, std::optional<qint64> userId,
                                          PaymentRequest payment);
    /// Takes one guest's share of a table's bill (the orders as the table dialog lists them) and
    /// prints that guest's receipt with the share on it when asked. The share that completes the
    /// bill pays the orders; the result's order is the bill, paid or still pending. Throws
    /// OrderNotPendingError, and takes nothing, when any order was paid or cancelled meanwhile.
    QCoro::Task<CheckoutResult> payShare(QString key, QList<qint64> orderIds, ShareRequest share,
                                         std::optional<qint64> userId, PaymentRequest payment);
    /// Takes picked lines of a table onto a bill of their own (see OrderService::splitOff) and
    /// answers its orders, to be paid as any table bill.
    QList<qint64> splitOff(const QList<SplitPick>& picks, std::optional<qint64> userId);
    /// Moves every open order of one table to another (see OrderService::moveOpenOrders) and,
    /// when the owner turned it on, prints a note of the move on the counter ticket printer. The
    /// move is stored whatever the printer does; the note's outcome is the answer, none when off.
    QCoro::Task<std::optional<PrintResult>> moveTable(qint64 fromTableId, qint64 toTableId);
    /// Prints the bill of a pending order, marked as not yet paid; stores nothing. Throws
    /// OrderNotPendingError for an order that is no longer pending.
    QCoro::Task<PrintResult> printBill(qint64 orderId, std::optional<ShopSettings> shop);
    /// The same for several orders of one table on one bill.
    QCoro::Task<PrintResult> printBill(QList<qint64> orderIds, std::optional<ShopSettings> shop);
    /// Prints the receipt of a stored order again, with the reprint mark.
    QCoro::Task<PrintResult> reprint(qint64 orderId, std::optional<ShopSettings> shop);

private:
    /// The attempt remembered under `key`, or a new one (remembered unless the key is empty).
    std::shared_ptr<CheckoutAttempt> attemptFor(const QString& key);
    /// The stored order of `attempt` when it was stored from `sale`, else a new one stored now.
    Order storeOnce(CheckoutAttempt& attempt, const SaleRequest& sale, const std::optional<QString>& method);
    QList<Order> ordersOf(const QList<qint64>& orderIds);
    /// The guest's receipt of a paid order, with the cash handed over and the change.
    QCoro::Task<PrintResult> printPaidReceipt(Order order, PaymentRequest payment) const;

    Database& m_db;
    const PrintService& m_print;
    QHash<QString, std::shared_ptr<CheckoutAttempt>> m_attempts;
    QList<QString> m_keys; // oldest first
};

} // namespace zolvo
