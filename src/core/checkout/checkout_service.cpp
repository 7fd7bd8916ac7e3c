/*
 * Takes orders from cart to paid and printed. The keyed steps look up an attempt, join it when it
 * is running or has succeeded, and otherwise start it, do the database work, print and settle it.
 * Nothing is awaited between the lookup and start(), so two calls on one thread cannot both begin
 * the same work. Bills, reprints, splits and table moves use no attempt.
 */
#include "checkout/checkout_service.h"

#include "db/database.h"
#include "services/floor_settings.h"
#include "services/order_service.h"
#include "services/print_service.h"
#include "services/table_overview.h"
#include "utils/time_util.h"

#include <QDebug>
#include <algorithm>

namespace zolvo {

namespace {

void logTicket(const char* which, const PrintResult& result)
{
    qDebug().noquote().nospace() << "[Pay] " << which
                                 << " ticket: success=" << (result.success ? "true" : "false") << " msg=\""
                                 << result.message << '"';
}

CheckoutAttempt::Sale saleOf(const SaleRequest& sale)
{
    // The user and the payment method are left out, so a retry that changes only those still
    // counts as the same sale.
    return CheckoutAttempt::Sale{sale.lines, sale.discount, sale.tableId};
}

} // namespace

OrderNotPendingError::OrderNotPendingError() : StateError(CheckoutService::kNoLongerPending) {}

CheckoutService::CheckoutService(Database& db, const PrintService& print) : m_db(db), m_print(print) {}

std::shared_ptr<CheckoutAttempt> CheckoutService::attemptFor(const QString& key)
{
    // A one-off attempt is not entered in m_attempts, so no later call can find or join it, and it
    // goes away with its caller.
    if (key.isEmpty())
        return std::make_shared<CheckoutAttempt>();
    if (const auto found = m_attempts.constFind(key); found != m_attempts.constEnd())
        return *found;
    // Forget the oldest ended attempts; one still running stays until it ends.
    for (qsizetype i = 0; m_keys.size() >= kRememberedKeys && i < m_keys.size();) {
        // A running attempt is stepped over, while a removal leaves i where it is because takeAt()
        // shifts the next key into that place. With 256 keys and only the first running, the
        // second is dropped, 255 remain and the loop ends. When every attempt is running, nothing
        // is dropped and the list grows past the limit.
        if (m_attempts.value(m_keys[i])->running()) {
            ++i;
            continue;
        }
        m_attempts.remove(m_keys.takeAt(i));
    }
    auto attempt = std::make_shared<CheckoutAttempt>();
    m_attempts.insert(key, attempt);
    m_keys.append(key);
    return attempt;
}

Order CheckoutService::storeOnce(CheckoutAttempt& attempt, const SaleRequest& sale,
                                 const std::optional<QString>& method)
{
    if (attempt.storedOrder()) {
        // The same key with another cart is a different sale; paying the stored one would charge
        // the guest for what the cart no longer holds.
        if (attempt.storedSale() != saleOf(sale))
            throw ArgumentError(kKeyReused);
        return *attempt.storedOrder();
    }
    // The key goes into the order itself: a retry after an answer lost on the way back (a
    // dropped server connection, a restarted program) finds the stored order instead of a second.
    Order order = OrderService(m_db).createOrder(sale.lines, method, sale.tableId, sale.userId, sale.discount,
                                                 sale.key);
    // Kept before any payment is tried: when the payment then throws, the next call under this key
    // takes the branch above and pays this same order.
    attempt.keepStored(order, saleOf(sale));
    return order;
}

// Both arguments come by value, so the coroutine owns them for as long as the print is awaited.
QCoro::Task<PrintResult> CheckoutService::printPaidReceipt(Order order, PaymentRequest payment) const
{
    ReceiptOptions options;
    options.cashReceived = payment.cashReceived;
    co_return co_await m_print.printReceipt(std::move(order), std::move(payment.shop), options);
}

QCoro::Task<CheckoutResult> CheckoutService::sendToKitchen(SaleRequest sale)
{
    const std::shared_ptr<CheckoutAttempt> attempt = attemptFor(sale.key);
    // A failed attempt is neither running nor succeeded, so a retry passes this check and start()
    // clears the old error.
    if (attempt->running() || attempt->succeeded())
        co_return co_await CheckoutAttempt::join(attempt);
    attempt->start();
    CheckoutResult result;
    try {
        result.order = storeOnce(*attempt, sale, std::nullopt);
    } catch (...) {
        attempt->fail(std::current_exception());
        throw;
    }
    result.tickets = co_await m_print.printTickets(result.order);
    // A ticket that did not print still ends the attempt well, with the failure inside the result.
    // A repeat under the same key gets that answer back and prints nothing again.
    attempt->succeed(result);
    co_return result;
}

QCoro::Task<CheckoutResult> CheckoutService::payWalkIn(SaleRequest sale, PaymentRequest payment)
{
    const std::shared_ptr<CheckoutAttempt> attempt = attemptFor(sale.key);
    if (attempt->running() || attempt->succeeded())
        co_return co_await CheckoutAttempt::join(attempt);
    attempt->start();
    CheckoutResult result;
    try {
        result.order = storeOnce(*attempt, sale, payment.method);
        const QList<qint64> ids{result.order.id.toLongLong()};
        // A false answer is turned into an exception so that it ends the attempt through the same
        // catch as a database error. The order stored above stays with the attempt.
        if (!OrderService(m_db).payOrders(ids, payment.method, sale.userId, payment.cashReceived))
            throw OrderNotPendingError();
    } catch (...) {
        attempt->fail(std::current_exception());
        throw;
    }
    // The order in hand was stored before the payment, so its status and method are set here for
    // the tickets and the receipt. On a retry the method may differ too: an order first stored as
    // cash and now paid another way must print the new method.
    result.order.status = order_status::kPaid;
    result.order.paymentMethod = payment.method;

    // Both tickets of a paid sale go out, whatever became of the caller meanwhile.
    result.tickets = co_await m_print.printTickets(result.order);
    logTicket("counter", result.tickets->counter);
    logTicket("kitchen", result.tickets->kitchen);
    if (payment.withReceipt)
        result.receipt = co_await printPaidReceipt(result.order, payment);
    // Settled only after the printing, so callers that joined also receive the ticket and receipt
    // outcomes.
    attempt->succeed(result);
    co_return result;
}

QCoro::Task<CheckoutResult> CheckoutService::payPendingOrder(QString key, qint64 orderId,
                                                             std::optional<qint64> userId,
                                                             PaymentRequest payment)
{
    QList<qint64> ids;
    ids << orderId;
    // A single order is paid as a list of one, which gives it the same attempt handling and
    // receipt as a table's bill.
    co_return co_await payOrders(std::move(key), std::move(ids), userId, std::move(payment));
}

QCoro::Task<CheckoutResult> CheckoutService::payOrders(QString key, QList<qint64> orderIds,
                                                       std::optional<qint64> userId, PaymentRequest payment)
{
    const std::shared_ptr<CheckoutAttempt> attempt = attemptFor(key);
    if (attempt->running() || attempt->succeeded())
        co_return co_await CheckoutAttempt::join(attempt);
    attempt->start();
    CheckoutResult result;
    try {
        if (!OrderService(m_db).payOrders(orderIds, payment.method, userId, payment.cashReceived))
            throw OrderNotPendingError(); // nothing was paid here
    } catch (...) {
        attempt->fail(std::current_exception());
        throw;
    }
    // The money is booked by now, so an error while reading the orders back must not fail the
    // attempt: a retry under this key would then run the payment a second time.
    try {
        QList<Order> paid;
        for (const qint64 id : std::as_const(orderIds))
            paid.append(OrderService(m_db).fetchOrderById(id));
        result.order = TableOverview::combinedBill(paid);
    } catch (const std::exception& e) {
        // The payment is stored whatever happens to its receipt.
        result.order.id = QString::number(orderIds.constLast());
        // Only the id, status and method are filled in here, since the combined bill could not be
        // built; the order's other fields keep their defaults.
        result.order.status = order_status::kPaid;
        result.order.paymentMethod = payment.method;
        // Reported as a failed receipt, so printFailures() lists it although no print was tried.
        if (payment.withReceipt)
            result.receipt = PrintResult{false, exceptionMessage(e), std::nullopt};
        attempt->succeed(result);
        co_return result;
    }
    if (payment.withReceipt)
        result.receipt = co_await printPaidReceipt(result.order, payment);
    attempt->succeed(result);
    co_return result;
}

QCoro::Task<CheckoutResult> CheckoutService::payShare(QString key, QList<qint64> orderIds, ShareRequest share,
                                                      std::optional<qint64> userId, PaymentRequest payment)
{
    const std::shared_ptr<CheckoutAttempt> attempt = attemptFor(key);
    if (attempt->running() || attempt->succeeded())
        co_return co_await CheckoutAttempt::join(attempt);
    attempt->start();
    CheckoutResult result;
    try {
        const QList<Order> before = ordersOf(orderIds);
        // ordersOf() drops cancelled orders, so the sizes differ when one was cancelled: three ids
        // with one cancelled give two orders. Orders already paid are still in the list and are
        // caught by the status check.
        const bool open = before.size() == orderIds.size() &&
                          std::all_of(before.cbegin(), before.cend(),
                                      [](const Order& o) { return o.status == order_status::kPending; });
        if (!open)
            throw OrderNotPendingError();
        OrderService(m_db).payShare(orderIds, share.amount, payment.method, userId, payment.cashReceived);
        // Read again after the share is booked, because the share that completes the bill also
        // changes the orders' status.
        result.order = TableOverview::combinedBill(ordersOf(orderIds));
    } catch (...) {
        attempt->fail(std::current_exception());
        throw;
    }
    if (payment.withReceipt) {
        ReceiptOptions options;
        options.cashReceived = payment.cashReceived;
        // The second of three guests gets "ສ່ວນທີ 2/3" on the slip.
        options.shareLabel =
            QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ສ່ວນທີ %1/%2")).arg(share.index).arg(share.count);
        options.shareAmount = share.amount;
        // A copy is changed, so the result given to the caller keeps the bill as it was read.
        Order receipt = result.order;
        // The guest's slip names how they paid their share, whatever the others used.
        receipt.paymentMethod = payment.method;
        result.receipt = co_await m_print.printReceipt(std::move(receipt), payment.shop, std::move(options));
    }
    attempt->succeed(result);
    co_return result;
}

QList<qint64> CheckoutService::splitOff(const QList<SplitPick>& picks, std::optional<qint64> userId)
{
    return OrderService(m_db).splitOff(picks, userId);
}

QCoro::Task<std::optional<PrintResult>> CheckoutService::moveTable(qint64 fromTableId, qint64 toTableId)
{
    const auto number = [this](qint64 id) {
        return m_db.scalar(QStringLiteral("SELECT number FROM tables WHERE id = ?"), {id}).toString();
    };
    MoveNote note;
    note.fromTable = number(fromTableId);
    note.toTable = number(toTableId);
    // Read before the move, since afterwards these orders no longer belong to the old table and
    // the query would miss them. It matches by table number, not id, so it covers every table row
    // that carries the same number.
    const QList<Row> moving =
        m_db.query(QStringLiteral("SELECT order_number FROM orders WHERE status = 'pending' AND table_id IN "
                                  "(SELECT id FROM tables WHERE number = ?) ORDER BY id"),
                   {note.fromTable});
    OrderService(m_db).moveOpenOrders(fromTableId, toTableId);
    // Checked after the move is stored, so the setting decides only about the note. No value means
    // that no note was wanted, which differs from a note that failed to print.
    if (!FloorSettings::printMoveNote(m_db))
        co_return std::nullopt;
    for (const Row& row : moving)
        note.orderNumbers << row.value(QStringLiteral("order_number")).toString();
    note.at = localNow();
    co_return co_await m_print.printMoveNote(std::move(note));
}

// Reads the orders afresh in the sequence of the ids and leaves out cancelled ones, so the answer
// can be shorter than the list asked for.
QList<Order> CheckoutService::ordersOf(const QList<qint64>& orderIds)
{
    QList<Order> orders;
    for (const qint64 id : orderIds) {
        Order order = OrderService(m_db).fetchOrderById(id);
        if (order.status != order_status::kCancelled)
            orders.append(std::move(order));
    }
    return orders;
}

QCoro::Task<PrintResult> CheckoutService::printBill(qint64 orderId, std::optional<ShopSettings> shop)
{
    QList<qint64> ids;
    ids << orderId;
    co_return co_await printBill(std::move(ids), std::move(shop));
}

QCoro::Task<PrintResult> CheckoutService::printBill(QList<qint64> orderIds, std::optional<ShopSettings> shop)
{
    QList<Order> orders;
    // All orders are read and checked before anything is printed, so one that is no longer pending
    // stops the whole bill.
    for (const qint64 id : std::as_const(orderIds)) {
        Order order = OrderService(m_db).fetchOrderById(id);
        // A bill for an order that is no longer open would ask the guests to pay again.
        if (order.status != order_status::kPending)
            throw OrderNotPendingError();
        orders.append(std::move(order));
    }
    // An empty list never enters the loop above and would otherwise reach combinedBill() with
    // nothing to combine.
    if (orders.isEmpty())
        throw OrderNotPendingError();
    ReceiptOptions options;
    options.notYetPaid = true;
    co_return co_await m_print.printReceipt(TableOverview::combinedBill(orders), std::move(shop), options);
}

QCoro::Task<PrintResult> CheckoutService::reprint(qint64 orderId, std::optional<ShopSettings> shop)
{
    // Unlike printBill(), this does not look at the status; the order is printed as it is stored
    // now, with the reprint mark.
    Order order = OrderService(m_db).fetchOrderById(orderId);
    ReceiptOptions options;
    options.reprint = true;
    co_return co_await m_print.printReceipt(std::move(order), std::move(shop), options);
}

} // namespace zolvo
