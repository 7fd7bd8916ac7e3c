/*
 * Turns carts into orders, takes payment for them, splits, moves and cancels what is still open,
 * and works out the dashboard's figures. An order starts as 'pending' in createOrder and ends as
 * 'paid' through markPaid or as 'cancelled' through cancelOrderItem, and the methods that change
 * one check that status inside their own transaction. Such a method writes its rows, announces
 * kOrders on the ChangeFeed and commits last, so a throw or an early return on the way leaves
 * without a commit. Order lines carry their own copy of name and price, so later sums come from
 * order_items and never from the menu.
 */
#include "services/order_service.h"

#include "db/change_feed.h"
#include "db/database.h"
#include "models/codes.h"
#include "models/row_reader.h"
#include "services/id_text.h"
#include "services/input_bounds.h"
#include "services/payment_rules.h"
#include "services/screen_texts.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace zolvo {

namespace {
// Binds a missing value as SQL NULL through an empty QVariant, so "no note" or "no payment method"
// stays distinct from an empty text.
QVariant optionalValue(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

// The same for ids: an order without a table or a user gets NULL there, not 0, which the joins
// would look up as an id.
QVariant optionalValue(std::optional<qint64> number)
{
    return number ? QVariant(*number) : QVariant();
}

QString notFound(qint64 orderId)
{
    return QStringLiteral("Order id=%1 not found after insert").arg(orderId);
}

// The day windows take the program's clock as their base (rather than SQLite's own 'now'), so the
// figures follow the same clock that stamps the orders. The base is local time text already.
// The local day's bounds in the stored text form, worked out here: the SQL stays the part both
// engines speak alike.
QVariantList todayBounds()
{
    // On 7 March the pair is midnight of the 7th and midnight of the 8th. Callers compare with >=
    // on the first and < on the second, so an order stamped exactly at midnight belongs to one day
    // only. addDays carries over month and year ends.
    const QDate today = localNow().date();
    return {toLocalText(QDateTime(today, QTime(0, 0))),
            toLocalText(QDateTime(today.addDays(1), QTime(0, 0)))};
}
} // namespace

OrderService::OrderService(Database& db) : m_db(db) {}

// The shared head of the queries that build an Order. It ends in a space and has no WHERE, so
// callers append their own condition or ordering straight after it. The LEFT JOINs keep orders
// that have no table, creator or payer; inner joins would drop them from the lists.
const QString& OrderService::orderSelect()
{
    static const QString sql =
        QStringLiteral("SELECT     o.id, o.order_number, o.table_id, o.status, "
                       "o.subtotal, o.discount, o.total, "
                       "o.payment_method, o.note, "
                       "o.created_by_user_id, o.paid_by_user_id, "
                       "o.created_at, o.paid_at, "
                       "t.number       AS table_number, "
                       "u_creator.name AS created_by_name, "
                       "u_payer.name   AS paid_by_name "
                       "FROM orders o "
                       "LEFT JOIN tables t        ON t.id = o.table_id "
                       "LEFT JOIN users  u_creator ON u_creator.id = o.created_by_user_id "
                       "LEFT JOIN users  u_payer   ON u_payer.id   = o.paid_by_user_id ");
    return sql;
}

// Gives the day's next number as "YYYYMMDD-NNNN". Call it only inside the Transaction that inserts
// the order, as createOrder and splitOff do: the raised counter and the order then stand or fall
// together.
QString OrderService::nextOrderNumber()
{
    const QDate today = m_db.orderDay();
    const QString prefix = QStringLiteral("%1%2%3")
                               .arg(today.year(), 4, 10, QLatin1Char('0'))
                               .arg(today.month(), 2, 10, QLatin1Char('0'))
                               .arg(today.day(), 2, 10, QLatin1Char('0'));
    // The day's counter row is raised inside the order's transaction, so a second counter on the
    // same server waits for this one's commit and takes the next number. Every sale but the
    // day's first finds the row and only raises it.
    QVariant sequence = m_db.scalar(QStringLiteral("UPDATE order_counters SET last_number = last_number + 1 "
                                                   "WHERE day = ? RETURNING last_number"),
                                    {prefix});
    // No row came back from the UPDATE, so the day has no counter yet. With 7 orders already
    // stored for 7 March 2025 the insert starts at 7 + 1, and the number becomes "20250307-0008".
    if (sequence.isNull()) {
        // A day without a row starts after the orders it already holds (numbered before the
        // counter existed, or brought in by a copy); a counter that made the row meanwhile makes
        // this one raise it instead. "prefix-%" as a LIKE pattern could not use the unique index;
        // the numbers starting with "prefix-" are exactly the text range [prefix-, prefix.), '.'
        // being the character after '-', which the index answers by reading only that day's entries.
        sequence = m_db.scalar(
            QStringLiteral("INSERT INTO order_counters (day, last_number) "
                           "VALUES (?, (SELECT COUNT(*) FROM orders "
                           "WHERE order_number >= ? AND order_number < ?) + 1) "
                           "ON CONFLICT (day) DO UPDATE SET last_number = order_counters.last_number + 1 "
                           "RETURNING last_number"),
            {prefix, prefix + u'-', prefix + u'.'});
    }
    // Four digits is a minimum width, not a limit: the 10,000th order of a day ends in "-10000".
    return prefix + u'-' + QStringLiteral("%1").arg(sequence.toLongLong(), 4, 10, QLatin1Char('0'));
}

// Loads the order with every line, cancelled ones included, in the order they were entered;
// fetchActiveOrders leaves the cancelled ones out. An unknown id throws a StateError.
Order OrderService::loadOrderById(qint64 orderId)
{
    const auto row = m_db.queryOne(orderSelect() + QStringLiteral("WHERE o.id = ? LIMIT 1"), {orderId});
    if (!row)
        throw StateError(notFound(orderId));
    const QList<Row> lines =
        m_db.query(QStringLiteral("SELECT * FROM order_items WHERE order_id = ? ORDER BY id"), {orderId});
    return Order::fromRowWithItems(*row, lines);
}

// Stores a cart as one pending order with its lines and returns it as read back from the database.
// The work runs in a fixed order: check the whole cart, look for an earlier send with the same
// clientKey, then open the transaction, take a number and insert. Bad input therefore throws
// before a number is used or a row is written.
Order OrderService::createOrder(const QList<CartItem>& items, const std::optional<QString>& paymentMethod,
                                std::optional<qint64> tableId, std::optional<qint64> createdByUserId,
                                double discount, const QString& clientKey)
{
    if (items.isEmpty())
        throw ArgumentError(QStringLiteral("createOrder: items must not be empty"));
    // Amounts the receipt and the reports can show; a menu row from before these bounds or a
    // cart built elsewhere is refused here rather than stored.
    InputBounds::amount(discount, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ສ່ວນຫຼຸດ")));
    // The cleaned notes, one entry per cart item and in the same order, because the insert loop
    // below picks them by index. An item without a note still adds an empty entry to keep the two
    // lists in step.
    QList<std::optional<QString>> notes;
    for (const CartItem& item : items) {
        InputBounds::amount(item.menuItem.price);
        if (item.quantity > InputBounds::kMaxQuantity)
            throw ArgumentError(
                QString::fromUtf8(ScreenTexts::kQuantityLimit).arg(InputBounds::kMaxQuantity));
        notes << (item.note ? std::optional(InputBounds::multiLine(*item.note)) : std::nullopt);
    }

    // A client that repeats a send with the same key gets the order stored the first time, with
    // its stored lines and amounts, and no second order is made. The cart sent with the repeat is
    // checked above but otherwise not used.
    if (!clientKey.isEmpty()) {
        const QVariant stored =
            m_db.scalar(QStringLiteral("SELECT id FROM orders WHERE client_key = ?"), {clientKey});
        if (!stored.isNull())
            return loadOrderById(stored.toLongLong());
    }

    // Asked only once the order is known to be new, so a repeated send still gets its stored order
    // back without passing this check.
    m_db.requireRoomForNewSale();
    Transaction tx(m_db);
    const QString orderNumber = nextOrderNumber();
    double subtotal = 0;
    for (const CartItem& item : items)
        subtotal += item.menuItem.price * static_cast<double>(item.quantity);
    // Two dishes at 25,000 and one at 10,000 make a subtotal of 60,000; a discount of 5,000 leaves
    // 55,000. A discount above the subtotal gives 0, never a negative total, while the discount
    // itself is stored as given.
    const double total = std::max(0.0, subtotal - discount);
    const QString now = localNowText();

    const qint64 orderId = m_db.insert(
        QStringLiteral("INSERT INTO orders (order_number, table_id, status, subtotal, discount, total, "
                       "payment_method, note, created_by_user_id, created_at, client_key) "
                       "VALUES (?, ?, 'pending', ?, ?, ?, ?, NULL, ?, ?, ?)"),
        {orderNumber, optionalValue(tableId), subtotal, discount, total, optionalValue(paymentMethod),
         optionalValue(createdByUserId), now, clientKey.isEmpty() ? QVariant() : QVariant(clientKey)});

    for (qsizetype i = 0; i < items.size(); ++i) {
        const CartItem& item = items.at(i);
        // Name, price and station are copied into the line, so a later change to the menu does not
        // alter this order. A menu id that is not a number is stored as NULL, and the line still
        // stands on its copy.
        m_db.execute(QStringLiteral("INSERT INTO order_items (order_id, menu_item_id, name_snapshot, "
                                    "name_lao_snapshot, price_snapshot, quantity, note, station, created_at) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {orderId, optionalValue(parseDecimalId(item.menuItem.id)), item.menuItem.name,
                      item.menuItem.nameLao, item.menuItem.price, item.quantity, optionalValue(notes.at(i)),
                      item.menuItem.station, now});
    }

    // Read back before the commit, so a failure to load throws while the order is still
    // uncommitted.
    Order order = loadOrderById(orderId);
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return order;
}

// Goes through payOrders with a list of one, so a single order follows the same checks, VAT and
// payment record as a whole table's bill.
bool OrderService::payOrder(qint64 orderId, const QString& paymentMethod, std::optional<qint64> paidByUserId)
{
    const QList<qint64> ids{orderId};
    return payOrders(ids, paymentMethod, paidByUserId);
}

// The gate for payOrders and payShare, which call it inside their transaction before writing. It
// refuses an empty list, which also protects their use of constLast(), and an id listed twice,
// whose total would otherwise be added twice. An id that is not in the database yields an empty
// status and is refused too.
bool OrderService::allPending(const QList<qint64>& orderIds)
{
    if (orderIds.isEmpty())
        return false;
    QSet<qint64> seen;
    for (const qint64 id : orderIds) {
        if (seen.contains(id))
            return false;
        seen.insert(id);
        const QVariant status =
            m_db.scalar(QStringLiteral("SELECT status FROM orders WHERE id = ? LIMIT 1"), {id});
        if (status.toString() != order_status::kPending)
            return false;
    }
    return true;
}

// Adds up what the listed orders cost together and what has already been paid on them. Totals
// count only for pending orders, payments for every listed id. A total that cannot be read as an
// amount raises leftOut by one.
BillBalance OrderService::balance(const QList<qint64>& orderIds)
{
    BillBalance bill;
    double total = 0;
    for (const qint64 id : orderIds) {
        // Gone or no longer open: nothing to pay for it (the payment itself refuses it).
        const std::optional<Row> order = m_db.queryOne(
            QStringLiteral("SELECT id, total FROM orders WHERE id = ? AND status = 'pending'"), {id});
        if (order) {
            QStringList bad;
            total += rows::amount(*order, QStringLiteral("total"), bad);
            bill.leftOut += bad.isEmpty() ? 0 : 1;
        }
        bill.paid += m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM order_payments "
                                                "WHERE order_id = ?"),
                                 {id})
                         .toDouble();
    }
    // VAT is applied once to the sum and not order by order, so any rounding happens once per
    // bill. Without a shop row the scalar reads as 0 and no VAT is added.
    const bool vat =
        m_db.scalar(QStringLiteral("SELECT vat_enabled FROM shop WHERE id = 1")).toLongLong() == 1;
    bill.due = PaymentRules::amountDue(total, vat);
    return bill;
}

// Writes one payment row; it neither checks the order's status nor changes it, which is left to
// the callers. Cash received and change matter for cash only: 85,000 paid with 100,000 stores a
// change of 15,000, while other methods store NULL received and 0 change. With no shift open the
// session id is NULL.
void OrderService::recordPayment(qint64 orderId, double amount, const QString& method,
                                 std::optional<qint64> userId, std::optional<double> cashReceived,
                                 const QString& paidAt)
{
    const bool cash = method == payment_method::kCash;
    const std::optional<double> received = cash ? cashReceived : std::nullopt;
    const double change = received ? std::max(0.0, *received - amount) : 0.0;
    // The drawer's count follows the shift that was open when the money came in.
    const QVariant session = m_db.scalar(
        QStringLiteral("SELECT id FROM cash_sessions WHERE closed_at IS NULL ORDER BY id DESC LIMIT 1"));
    m_db.execute(QStringLiteral("INSERT INTO order_payments(order_id, amount, method, cash_received, "
                                "change_given, paid_by_user_id, cash_session_id, paid_at) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {orderId, amount, method, received ? QVariant(*received) : QVariant(), change,
                  optionalValue(userId), session, paidAt});
}

// Closes the orders of a bill under one common payment method. Callers record the last payment
// themselves; this only sets the status, method, payer and time.
void OrderService::markPaid(const QList<qint64>& orderIds, const QString& method,
                            std::optional<qint64> userId, const QString& paidAt)
{
    QString stored = method;
    // A single earlier payment by another method marks the whole bill as split: if one guest paid
    // a share in cash and the last one pays otherwise, every order on the bill gets kSplit. All
    // orders are looked at before the first is updated, so they end up with the same value.
    for (const qint64 id : orderIds) {
        const QVariant other = m_db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM order_payments WHERE order_id = ? AND method <> ?"),
            {id, method});
        if (other.toLongLong() > 0)
            stored = payment_method::kSplit;
    }
    for (const qint64 id : orderIds)
        m_db.execute(QStringLiteral("UPDATE orders SET status = 'paid', payment_method = ?, "
                                    "paid_by_user_id = ?, paid_at = ? "
                                    "WHERE id = ? AND status = 'pending'"),
                     {stored, optionalValue(userId), paidAt, id});
}

// Pays all that is still owed on the listed orders in one go, or returns false with nothing
// written. Shares taken earlier through payShare are part of the balance, so only the rest is
// recorded.
bool OrderService::payOrders(const QList<qint64>& orderIds, const QString& paymentMethod,
                             std::optional<qint64> paidByUserId, std::optional<double> cashReceived)
{
    Transaction tx(m_db);
    // One order paid or cancelled meanwhile (or listed twice): the guests' bill is no longer what
    // the cashier saw, so none of it is paid.
    if (!allPending(orderIds))
        return false;
    const QString paidAt = localNowText();
    const BillBalance bill = balance(orderIds);
    // One row on the last order carries the payment for the whole bill. balance adds payments over
    // all listed orders, so the sum is right for the list as a whole, not for each order by
    // itself.
    recordPayment(orderIds.constLast(), bill.remaining(), paymentMethod, paidByUserId, cashReceived, paidAt);
    markPaid(orderIds, paymentMethod, paidByUserId, paidAt);
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return true;
}

// Takes one guest's part of a bill and closes the bill when nothing is left to pay. True means
// this share closed it. False means either that an order was no longer pending and nothing was
// recorded, or that the share was recorded and money is still owed.
bool OrderService::payShare(const QList<qint64>& orderIds, double amount, const QString& paymentMethod,
                            std::optional<qint64> paidByUserId, std::optional<double> cashReceived)
{
    // Written as a negation so that NaN, which fails every comparison, is refused together with
    // zero and negative amounts.
    if (!(amount > 0))
        throw ArgumentError(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຈຳນວນເງິນຕ້ອງຫຼາຍກວ່າ 0")));
    InputBounds::amount(amount);
    Transaction tx(m_db);
    if (!allPending(orderIds))
        return false;
    const QString paidAt = localNowText();
    const BillBalance bill = balance(orderIds);
    // Half a kip short is the rounding of a share, not money still owed.
    const bool last = amount >= bill.remaining() - 0.5;
    // The closing share is recorded as exactly what was left, so the payments add up to the amount
    // due. With 33,333.4 left, a share of 33,333 closes the bill and is stored as 33,333.4; with
    // 33,334 left it is stored as 33,333 and the bill stays open. A share above the rest is cut
    // down to it.
    recordPayment(orderIds.constLast(), last ? bill.remaining() : amount, paymentMethod, paidByUserId,
                  cashReceived, paidAt);
    if (last)
        markPaid(orderIds, paymentMethod, paidByUserId, paidAt);
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return last;
}

// Separates the picked lines so they can be paid on their own and returns the ids of the orders
// that make up that part. All picks are checked first, then orders picked whole are set aside
// unchanged, and the remaining picks move to one new order, after which subtotals, discounts and
// totals are worked out again. The picks must be open lines of pending orders at one table.
QList<qint64> OrderService::splitOff(const QList<SplitPick>& picks, std::optional<qint64> userId)
{
    if (picks.isEmpty())
        throw ArgumentError(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາເລືອກລາຍການທີ່ຈະແຍກ")));
    Transaction tx(m_db);
    // A checked pick: quantity is what the line held when read, picked is how much of it goes to
    // the new bill.
    struct Line
    {
        qint64 id = 0;
        qint64 orderId = 0;
        int quantity = 0;
        int picked = 0;
    };
    QList<Line> lines;
    QVariant tableId;
    for (const SplitPick& pick : picks) {
        const auto row = m_db.queryOne(
            QStringLiteral("SELECT oi.order_id, oi.quantity, oi.is_cancelled, o.status, o.table_id "
                           "FROM order_items oi JOIN orders o ON o.id = oi.order_id WHERE oi.id = ? LIMIT 1"),
            {pick.orderItemId});
        const bool open = row && row->value(QStringLiteral("is_cancelled")).toLongLong() == 0 &&
                          row->value(QStringLiteral("status")).toString() == order_status::kPending;
        if (!open)
            throw ArgumentError(
                QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຍການນີ້ຖືກຊຳລະ ຫຼື ຍົກເລີກໄປແລ້ວ ກະລຸນາໂຫລດໃໝ່")));
        const int quantity = row->value(QStringLiteral("quantity")).toInt();
        if (pick.quantity < 1 || pick.quantity > quantity)
            throw ArgumentError(QString::fromUtf8(ScreenTexts::kSplitQuantity).arg(quantity));
        const QVariant table = row->value(QStringLiteral("table_id"));
        // The first pick sets the table for all others. Orders without a table have a NULL here,
        // so they can be split among themselves but not mixed with those of a table.
        if (lines.isEmpty())
            tableId = table;
        else if (table != tableId)
            throw ArgumentError(
                QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ແຍກບິນໄດ້ສະເພາະລາຍການຂອງໂຕະດຽວກັນ")));
        // Each pick was checked against the line's full quantity, so a line of 3 picked twice at 2
        // would pass both checks and move 4.
        if (std::any_of(lines.cbegin(), lines.cend(),
                        [&](const Line& l) { return l.id == pick.orderItemId; }))
            throw ArgumentError(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຍການດຽວກັນຖືກເລືອກສອງເທື່ອ")));
        lines.append(
            {pick.orderItemId, row->value(QStringLiteral("order_id")).toLongLong(), quantity, pick.quantity});
    }
    // Shares already taken are counted against the orders they were paid on; moving lines away
    // from under them would let the two bills disagree with the money in the drawer.
    const QVariant shares =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_payments p JOIN orders o ON o.id = p.order_id "
                                   "WHERE o.status = 'pending' AND o.table_id IS NOT DISTINCT FROM ?"),
                    {tableId});
    if (shares.toLongLong() > 0)
        throw ArgumentError(QStringLiteral(
            QT_TRANSLATE_NOOP("zolvo::Core", "ບິນນີ້ມີຄົນຈ່າຍສ່ວນແບ່ງແລ້ວ ກະລຸນາຈ່າຍສ່ວນທີ່ເຫຼືອຕາມການແບ່ງເທົ່າກັນ")));

    // Orders whose every open line is picked whole go onto the new bill as they are.
    QList<qint64> wholeOrders;
    // The orders the picks belong to, each listed once, in the order the picks name them.
    QList<qint64> touched;
    for (const Line& line : std::as_const(lines))
        if (!touched.contains(line.orderId))
            touched.append(line.orderId);
    for (const qint64 orderId : std::as_const(touched)) {
        const QList<Row> open = m_db.query(
            QStringLiteral("SELECT id, quantity FROM order_items WHERE order_id = ? AND is_cancelled = 0"),
            {orderId});
        // Compares the picks with the lines that are still open; cancelled ones do not count. For
        // an order of 2 coffees and 1 soup, picking both in full makes it whole, while 1 coffee
        // and the soup does not, since one coffee has to stay behind.
        const bool whole = std::all_of(open.cbegin(), open.cend(), [&](const Row& r) {
            const qint64 id = r.value(QStringLiteral("id")).toLongLong();
            return std::any_of(lines.cbegin(), lines.cend(), [&](const Line& l) {
                return l.id == id && l.picked == r.value(QStringLiteral("quantity")).toInt();
            });
        });
        if (whole)
            wholeOrders.append(orderId);
    }

    // Whole orders keep their number, discount and lines. When every touched order is whole, no
    // new order is made and the list simply names the existing ones.
    QList<qint64> part = wholeOrders;
    qint64 newOrderId = 0;
    const QString now = localNowText();
    for (const Line& line : std::as_const(lines)) {
        if (wholeOrders.contains(line.orderId))
            continue;
        // The new order is made on the first line that needs it, so no number is spent when all
        // orders go over whole. Its amounts start at 0 and are filled in after the lines have
        // moved.
        if (newOrderId == 0) {
            newOrderId = m_db.insert(
                QStringLiteral("INSERT INTO orders (order_number, table_id, status, subtotal, discount, "
                               "total, created_by_user_id, created_at) "
                               "VALUES (?, ?, 'pending', 0, 0, 0, ?, ?)"),
                {nextOrderNumber(), tableId, optionalValue(userId), now});
            part.append(newOrderId);
        }
        // A line taken in full is moved and keeps its id. Of a line of 3 with 1 picked, the old
        // row drops to 2 and a new row of 1 is inserted with the same price, note, kitchen status
        // and creation time, so the kitchen's progress carries over.
        if (line.picked == line.quantity) {
            m_db.execute(QStringLiteral("UPDATE order_items SET order_id = ? WHERE id = ?"),
                         {newOrderId, line.id});
        } else {
            m_db.execute(QStringLiteral("UPDATE order_items SET quantity = quantity - ? WHERE id = ?"),
                         {line.picked, line.id});
            m_db.execute(QStringLiteral("INSERT INTO order_items (order_id, menu_item_id, name_snapshot, "
                                        "name_lao_snapshot, price_snapshot, quantity, note, station, "
                                        "kitchen_status, created_at) "
                                        "SELECT ?, menu_item_id, name_snapshot, name_lao_snapshot, "
                                        "price_snapshot, ?, note, station, kitchen_status, created_at "
                                        "FROM order_items WHERE id = ?"),
                         {newOrderId, line.picked, line.id});
        }
    }

    if (newOrderId != 0) {
        // Each order the new bill took lines from gives it the same share of its discount as of its
        // amount, in whole kip; the two discounts still add up to the one the cashier gave.
        double newDiscount = 0;
        for (const qint64 orderId : std::as_const(touched)) {
            if (wholeOrders.contains(orderId))
                continue;
            // The order's row still holds the amounts from before the move, because only its lines
            // have changed so far. That old subtotal is needed for the share below, so read it
            // before the UPDATE.
            const auto order = m_db.queryOne(
                QStringLiteral("SELECT subtotal, discount FROM orders WHERE id = ?"), {orderId});
            const double before = order->value(QStringLiteral("subtotal")).toDouble();
            const double discount = order->value(QStringLiteral("discount")).toDouble();
            const double left =
                m_db.scalar(
                        QStringLiteral("SELECT COALESCE(SUM(price_snapshot * quantity), 0) FROM order_items "
                                       "WHERE order_id = ? AND is_cancelled = 0"),
                        {orderId})
                    .toDouble();
            // An order of 90,000 with a discount of 10,000 loses lines worth 30,000: 10,000 *
            // 30,000 / 90,000 rounds to 3,333. It keeps a discount of 6,667 and a total of 53,333,
            // the new bill gets 26,667, and together they are still 80,000. A subtotal of 0 moves
            // no discount and avoids a division by zero.
            const double moved = before > 0 ? std::round(discount * (before - left) / before) : 0.0;
            newDiscount += moved;
            m_db.execute(
                QStringLiteral("UPDATE orders SET subtotal = ?, discount = ?, total = ? WHERE id = ?"),
                {left, discount - moved, std::max(0.0, left - (discount - moved)), orderId});
        }
        // Summed from the new order's own lines, since they may have come from several orders.
        const double subtotal =
            m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(price_snapshot * quantity), 0) FROM order_items "
                                       "WHERE order_id = ? AND is_cancelled = 0"),
                        {newOrderId})
                .toDouble();
        m_db.execute(QStringLiteral("UPDATE orders SET subtotal = ?, discount = ?, total = ? WHERE id = ?"),
                     {subtotal, newDiscount, std::max(0.0, subtotal - newDiscount), newOrderId});
    }
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return part;
}

// Cancels a line through cancelOrderItem and records who did it and why, both in one transaction,
// so a void is not stored without its reason.
CancelResult OrderService::voidOrderItem(qint64 orderItemId, const QString& reason,
                                         std::optional<qint64> userId)
{
    // Line breaks become spaces before the trim, so a reason made of nothing but breaks and blanks
    // counts as missing.
    const QString why =
        InputBounds::singleLine(reason, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເຫດຜົນ"))).trimmed();
    if (why.isEmpty())
        throw ArgumentError(kVoidReasonMissing);
    Transaction tx(m_db);
    // Must be read before cancelOrderItem, which leaves the line cancelled in either case. It
    // keeps a repeated void from adding a second record for the same line.
    const bool wasCancelled =
        m_db.scalar(QStringLiteral("SELECT is_cancelled FROM order_items WHERE id = ?"), {orderItemId})
            .toLongLong() == 1;
    const CancelResult result = cancelOrderItem(orderItemId);
    if (!wasCancelled)
        m_db.execute(
            QStringLiteral("INSERT INTO order_voids(order_id, order_item_id, reason, voided_by_user_id, "
                           "created_at) VALUES (?, ?, ?, ?, ?)"),
            {result.orderId, orderItemId, why, optionalValue(userId), localNowText()});
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return result;
}

// Gives all pending orders of one table to another and returns how many moved; paid and cancelled
// orders keep their table. Both tables must exist and be active. Finding nothing to move is an
// error, not a result of 0.
int OrderService::moveOpenOrders(qint64 fromTableId, qint64 toTableId)
{
    Transaction tx(m_db);
    const auto number = [this](qint64 id) {
        return m_db.scalar(QStringLiteral("SELECT number FROM tables WHERE id = ? AND is_active = 1"), {id});
    };
    const QVariant from = number(fromTableId);
    const QVariant to = number(toTableId);
    if (from.isNull() || to.isNull())
        throw StateError(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບໍ່ພົບໂຕະນີ້ ກະລຸນາໂຫລດໃໝ່")));
    // Compared by number and not by id, because the update below gathers orders from every table
    // row that carries the source's number. Two rows with the same number count as one table here.
    if (from.toString() == to.toString())
        throw StateError(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາເລືອກໂຕະອື່ນ")));
    const int moved =
        m_db.execute(QStringLiteral("UPDATE orders SET table_id = ? WHERE status = 'pending' AND "
                                    "table_id IN (SELECT id FROM tables WHERE number = ?)"),
                     {toTableId, from});
    if (moved == 0)
        throw StateError(QString::fromUtf8(ScreenTexts::kNothingToMove).arg(from.toString()));
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return moved;
}

// Cancels one line of a pending order and works out the order's amounts again; the order itself
// becomes cancelled with its last open line. An unknown line, or an open line on an order that is
// no longer pending, throws a StateError. voidOrderItem calls this inside its own transaction.
CancelResult OrderService::cancelOrderItem(qint64 orderItemId)
{
    Transaction tx(m_db);
    const auto line = m_db.queryOne(
        QStringLiteral("SELECT order_id, is_cancelled FROM order_items WHERE id = ? LIMIT 1"), {orderItemId});
    if (!line)
        throw StateError(QStringLiteral("order_item id=%1 not found").arg(orderItemId));
    const qint64 orderId = line->value(QStringLiteral("order_id")).toLongLong();

    CancelResult result{.orderId = orderId, .orderItemId = orderItemId};
    const auto order = m_db.queryOne(
        QStringLiteral("SELECT subtotal, total, discount, status FROM orders WHERE id = ? LIMIT 1"),
        {orderId});

    // Cancelling the same line again is not an error: it changes no amounts and reports the order
    // as it now stands. This comes before the pending check, because cancelling the last line has
    // already closed the order.
    if (line->value(QStringLiteral("is_cancelled")).toLongLong() == 1) {
        if (!order)
            throw StateError(notFound(orderId));
        result.newSubtotal = order->value(QStringLiteral("subtotal")).toDouble();
        result.newTotal = order->value(QStringLiteral("total")).toDouble();
        result.orderCancelled = order->value(QStringLiteral("status")).toString() == order_status::kCancelled;
        ChangeFeed::announce(m_db, ChangeFeed::kOrders);
        tx.commit();
        return result;
    }

    // A paid sale's amounts are what the customer paid; only an open order's lines may go.
    if (!order || order->value(QStringLiteral("status")).toString() != order_status::kPending)
        throw StateError(
            QString::fromUtf8(ScreenTexts::kNotPending)
                .arg(order ? order->value(QStringLiteral("status")).toString() : QStringLiteral("?")));

    m_db.execute(QStringLiteral("UPDATE order_items SET is_cancelled = 1, cancelled_at = ? WHERE id = ?"),
                 {localNowText(), orderItemId});
    // Summed again from the lines still open, after the update above, so the line just cancelled
    // is no longer in it. COALESCE gives 0 when no line is left.
    const auto active =
        m_db.queryOne(QStringLiteral("SELECT "
                                     "COALESCE(SUM(price_snapshot * quantity), 0) AS subtotal, "
                                     "COUNT(*)                                    AS active_count "
                                     "FROM order_items "
                                     "WHERE order_id = ? AND is_cancelled = 0"),
                      {orderId});

    const double newSubtotal = active->value(QStringLiteral("subtotal")).toDouble();
    // The discount stays the absolute amount the cashier gave; it is neither scaled nor capped.
    const double newTotal = std::max(0.0, newSubtotal - order->value(QStringLiteral("discount")).toDouble());
    // Decided by the number of open lines and not by the amount, so an order that still holds a
    // free dish stays open at a total of 0.
    const bool cancelled = active->value(QStringLiteral("active_count")).toLongLong() == 0;

    if (cancelled) {
        m_db.execute(
            QStringLiteral("UPDATE orders SET subtotal = ?, total = ?, status = 'cancelled' WHERE id = ?"),
            {newSubtotal, newTotal, orderId});
    } else {
        m_db.execute(QStringLiteral("UPDATE orders SET subtotal = ?, total = ? WHERE id = ?"),
                     {newSubtotal, newTotal, orderId});
    }
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();

    result.newSubtotal = newSubtotal;
    result.newTotal = newTotal;
    result.orderCancelled = cancelled;
    return result;
}

QList<Order> OrderService::fetchActiveOrders()
{
    // The id breaks ties between orders stamped in the same second, so the list never reshuffles.
    const QList<Row> rows = m_db.query(
        orderSelect() + QStringLiteral("WHERE o.status = 'pending' ORDER BY o.created_at ASC, o.id ASC"));
    QList<Order> orders;
    orders.reserve(rows.size());
    for (const Row& row : rows) {
        // Cancelled lines are left out here, unlike in loadOrderById, so an order from this list
        // can hold fewer lines than the same order fetched by its id.
        const QList<Row> lines = m_db.query(
            QStringLiteral("SELECT * FROM order_items WHERE order_id = ? AND is_cancelled = 0 ORDER BY id"),
            {row.value(QStringLiteral("id"))});
        orders.append(Order::fromRowWithItems(row, lines));
    }
    return orders;
}

Order OrderService::fetchOrderById(qint64 orderId)
{
    return loadOrderById(orderId);
}

// Gathers the dashboard from four separate queries that do not share one window: sales go by the
// day of payment, the order count and top dishes by the day of creation, and the recent orders
// have no day limit. An order made yesterday and paid today adds to today's sales but not to
// today's count.
DashboardData OrderService::fetchDashboard()
{
    const QVariantList today = todayBounds();
    DashboardData data;

    // Summed here rather than by SUM(): a total another tool wrote as text or as a huge or infinite
    // number is left out (and counted) instead of turning the day's figure into nonsense.
    const QList<Row> paid =
        m_db.query(QStringLiteral("SELECT id, total FROM orders "
                                  "WHERE status = 'paid' AND paid_at >= ? AND paid_at < ?"),
                   today);
    // A fresh list for each row, so one unreadable total raises leftOut by one and does not mark
    // the rows after it.
    for (const Row& row : paid) {
        QStringList bad;
        data.todaySales += rows::amount(row, QStringLiteral("total"), bad);
        data.leftOut += bad.isEmpty() ? 0 : 1;
    }

    // Counts orders of every status, so cancelled and still unpaid ones are included.
    const QVariant count = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) AS c FROM orders WHERE created_at >= ? AND created_at < ?"), today);
    data.todayOrders = count.isNull() ? 0 : count.toLongLong();

    // A dish whose Lao name was changed during the day stays one row (the latest name shown).
    const QList<Row> top = m_db.query(QStringLiteral("SELECT "
                                                     "oi.name_snapshot          AS name, "
                                                     "MAX(oi.name_lao_snapshot) AS name_lao, "
                                                     "SUM(oi.quantity)          AS count "
                                                     "FROM order_items oi "
                                                     "JOIN orders o ON o.id = oi.order_id "
                                                     "WHERE oi.is_cancelled = 0 "
                                                     "AND o.created_at >= ? "
                                                     "AND o.created_at <  ? "
                                                     "GROUP BY oi.menu_item_id, oi.name_snapshot "
                                                     "ORDER BY count DESC, oi.menu_item_id, oi.name_snapshot "
                                                     "LIMIT 10"),
                                      today);
    // The order's status is not a condition, so dishes on unpaid orders count as well; cancelled
    // lines do not. Ties are broken by menu id and name, which keeps the ten rows in a steady
    // order.
    data.topItems = rows::records<TopItem>(top);

    const QList<Row> recent =
        m_db.query(orderSelect() + QStringLiteral("ORDER BY o.created_at DESC, o.id DESC LIMIT 10"));
    // Built from the order rows alone, with no query for their lines; use fetchOrderById where the
    // lines are needed.
    data.recentOrders = rows::records<Order>(recent);
    return data;
}

} // namespace zolvo
