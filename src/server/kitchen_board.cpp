/*
 * Groups the open kitchen lines of recent orders into tickets and marks one order's ticket ready.
 * The list and the tap both go through the query in tickets(), so the version a tap brings back is
 * compared with one computed by the same rules. Nothing is cached here: each call reads the
 * database again.
 */
#include "kitchen_board.h"

#include "db/change_feed.h"
#include "db/database.h"
#include "utils/time_util.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace zolvo {

QList<KitchenTicket> KitchenBoard::tickets(std::optional<qint64> orderId)
{
    // The cutoff is compared with created_at as text, so both must keep the same sortable format.
    // At 14:00 the 12 hours put it at 02:00 the same day.
    const QString since = toLocalText(localNow().addSecs(-static_cast<qint64>(kHoursShown) * 3600));
    QString sql = QStringLiteral(
        "SELECT o.id AS order_id, o.order_number, o.created_at, t.number AS table_number, i.id AS line_id, "
        "COALESCE(NULLIF(i.name_lao_snapshot, ''), i.name_snapshot) AS name, i.quantity, i.note, "
        "i.kitchen_status FROM orders o JOIN order_items i ON i.order_id = o.id "
        "LEFT JOIN tables t ON t.id = o.table_id "
        "WHERE o.status <> 'cancelled' AND i.is_cancelled = 0 AND i.station = 'kitchen' "
        "AND i.kitchen_status IN ('new','cooking') AND o.created_at >= ?");
    QVariantList params{since};
    if (orderId) {
        sql += QStringLiteral(" AND o.id = ?");
        params << *orderId;
    }
    // The order id breaks ties: two orders with the same created_at could otherwise mix their
    // lines, and the grouping below, which looks only at the last ticket, would split them.
    sql += QStringLiteral(" ORDER BY o.created_at, o.id, i.id");

    QList<KitchenTicket> out;
    for (const Row& row : m_db.query(sql, params)) {
        const qint64 id = row.value(QStringLiteral("order_id")).toLongLong();
        if (out.isEmpty() || out.last().orderId != id) {
            KitchenTicket ticket;
            ticket.orderId = id;
            ticket.orderNumber = row.value(QStringLiteral("order_number")).toString();
            ticket.tableNumber = row.value(QStringLiteral("table_number")).toString();
            ticket.createdAt = row.value(QStringLiteral("created_at")).toString();
            out << ticket;
        }
        KitchenLine line;
        line.id = row.value(QStringLiteral("line_id")).toLongLong();
        line.name = row.value(QStringLiteral("name")).toString();
        line.quantity = row.value(QStringLiteral("quantity")).toLongLong();
        line.note = row.value(QStringLiteral("note")).toString();
        out.last().lines << line;
    }
    for (KitchenTicket& ticket : out) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const KitchenLine& line : ticket.lines)
            hash.addData(QStringLiteral("%1:%2;").arg(line.id).arg(line.quantity).toUtf8());
        ticket.version = QString::fromLatin1(hash.result().toHex().left(16));
    }
    return out;
}

QList<KitchenTicket> KitchenBoard::openTickets()
{
    return tickets(std::nullopt);
}

KitchenBoard::MarkResult KitchenBoard::markReady(qint64 orderId, const QString& version)
{
    // The read, the version check and the updates share one transaction; both early returns leave
    // before anything is written.
    Transaction tx(m_db);
    const QList<KitchenTicket> now = tickets(orderId);
    if (now.isEmpty())
        return MarkResult::Gone;
    if (now.first().version != version)
        return MarkResult::Changed;
    // Updates go by the ids just compared, so exactly the lines behind the version are marked.
    for (const KitchenLine& line : now.first().lines)
        m_db.execute(QStringLiteral("UPDATE order_items SET kitchen_status = 'ready' WHERE id = ?"),
                     {line.id});
    ChangeFeed::announce(m_db, ChangeFeed::kOrders);
    tx.commit();
    return MarkResult::Marked;
}

QJsonArray KitchenBoard::toJson(const QList<KitchenTicket>& tickets)
{
    QJsonArray out;
    for (const KitchenTicket& ticket : tickets) {
        QJsonArray lines;
        for (const KitchenLine& line : ticket.lines)
            lines.append(QJsonObject{{QStringLiteral("id"), line.id},
                                     {QStringLiteral("name"), line.name},
                                     {QStringLiteral("quantity"), line.quantity},
                                     {QStringLiteral("note"), line.note}});
        // The time skips the 11 characters of the date and its separator and keeps the next five,
        // hours and minutes.
        out.append(QJsonObject{{QStringLiteral("orderId"), ticket.orderId},
                               {QStringLiteral("orderNumber"), ticket.orderNumber},
                               {QStringLiteral("table"), ticket.tableNumber},
                               {QStringLiteral("time"), ticket.createdAt.mid(11, 5)},
                               {QStringLiteral("version"), ticket.version},
                               {QStringLiteral("lines"), lines}});
    }
    return out;
}

} // namespace zolvo
