/*
 * Works out the time span of a report, reads the paid orders and cancelled lines inside it, and
 * builds the texts of a row. resolve() yields the ReportPeriod that paidOrders() and voids() bind
 * into their queries, start included and end excluded. Columns with unusable numbers are collected
 * in badValues while a row is read. sum() and leftOut() both rely on totalBad(), so each row is
 * either summed or counted as left out. orderDetail() is independent of the period and looks up
 * one order by id.
 */
#include "services/sales_report.h"

#include "db/database.h"
#include "models/payment_method.h"
#include "models/row_reader.h"
#include "services/screen_texts.h"
#include "utils/time_util.h"

#include <algorithm>

namespace zolvo {

namespace {
constexpr qint64 kDay = 86400;

QDateTime midnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

// The left joins keep orders that have no table or no recorded payer; those columns are then null
// and end up as absent optionals. Comparing with >= and < puts a payment made exactly at midnight
// into the day that starts, so two adjoining periods never both list the same order.
const QString kPaidOrdersSql =
    QStringLiteral("SELECT o.id, o.order_number, o.status, o.subtotal, o.discount, o.total, "
                   "o.payment_method, o.created_at, o.paid_at, "
                   "t.number AS table_number, "
                   "u_payer.name AS paid_by_name "
                   "FROM orders o "
                   "LEFT JOIN tables t        ON t.id = o.table_id "
                   "LEFT JOIN users  u_payer ON u_payer.id = o.paid_by_user_id "
                   "WHERE o.status = 'paid' "
                   "AND o.paid_at >= ? AND o.paid_at < ? "
                   "ORDER BY o.paid_at DESC");
} // namespace

ReportPeriod SalesReport::resolve(RangeOption option, const QDateTime& now, std::optional<QDate> customStart,
                                  std::optional<QDate> customEnd)
{
    // The conversion to local time comes before the date is taken, because near midnight the date
    // in another time zone can be a day off.
    const QDateTime today = midnight(now.toLocalTime().date());
    switch (option) {
    case RangeOption::Today:
        return {today, today.addSecs(kDay)};
    case RangeOption::Yesterday:
        return {today.addSecs(-kDay), today};
    case RangeOption::Last7:
        // Today is one of the seven days, so the start goes back only six. On the 10th, with no
        // clock change in between, the span runs from the 4th at 00:00 up to, but not including,
        // the 11th at 00:00.
        return {today.addSecs(-6 * kDay), today.addSecs(kDay)};
    case RangeOption::Last30:
        // Counted the same way: 29 earlier days plus today make 30.
        return {today.addSecs(-29 * kDay), today.addSecs(kDay)};
    case RangeOption::Custom:
        // Leaves the switch for the code below, the only place where customStart and customEnd are
        // read; the other choices ignore them.
        break;
    }
    const QDateTime first = customStart ? midnight(*customStart) : today;
    const QDateTime last = customEnd ? midnight(*customEnd) : today;
    // The end is exclusive, so a day is added to keep the last chosen day in the span: the 1st to
    // the 3rd ends at 00:00 on the 4th. With both dates unset the result equals Today.
    return {first, last.addSecs(kDay)};
}

QList<ReportRow> SalesReport::paidOrders(Database& db, const ReportPeriod& period)
{
    const QList<Row> result = db.query(kPaidOrdersSql, {toLocalText(period.start), toLocalText(period.end)});
    QList<ReportRow> rowsOut;
    rowsOut.reserve(result.size());
    for (const Row& row : result) {
        ReportRow r;
        r.id = rows::integerOr(row, QStringLiteral("id"), 0);
        r.orderNumber = rows::text(row, QStringLiteral("order_number"));
        r.status = rows::text(row, QStringLiteral("status"));
        r.subtotal = rows::amount(row, QStringLiteral("subtotal"), r.badValues);
        r.discount = rows::amount(row, QStringLiteral("discount"), r.badValues);
        // totalBad() looks for this exact column name in badValues, so renaming the column here or
        // in the query means changing it there too.
        r.total = rows::amount(row, QStringLiteral("total"), r.badValues);
        r.paymentMethod = rows::optionalText(row, QStringLiteral("payment_method"));
        r.createdAt = rows::text(row, QStringLiteral("created_at"));
        r.paidAt = rows::text(row, QStringLiteral("paid_at"));
        r.tableNumber = rows::optionalText(row, QStringLiteral("table_number"));
        r.paidByName = rows::optionalText(row, QStringLiteral("paid_by_name"));
        rowsOut.append(std::move(r));
    }
    return rowsOut;
}

std::optional<ReportDetail> SalesReport::orderDetail(Database& db, qint64 orderId)
{
    const QList<Row> lines =
        db.query(QStringLiteral("SELECT * FROM order_items WHERE order_id = ? ORDER BY id"), {orderId});
    const std::optional<Row> order =
        db.queryOne(QStringLiteral("SELECT * FROM orders WHERE id = ? LIMIT 1"), {orderId});
    // The order row alone decides: without it the result is absent, even if lines with this order
    // id were found above.
    if (!order)
        return std::nullopt;
    ReportDetail detail;
    detail.orderNumber = rows::text(*order, QStringLiteral("order_number"));
    detail.subtotal = rows::amount(*order, QStringLiteral("subtotal"), detail.badValues);
    detail.discount = rows::amount(*order, QStringLiteral("discount"), detail.badValues);
    detail.total = rows::amount(*order, QStringLiteral("total"), detail.badValues);
    detail.lines = rows::records<OrderItem>(lines);
    return detail;
}

QList<VoidRow> SalesReport::voids(Database& db, const ReportPeriod& period)
{
    // A cancellation is listed only while its order exists, but its line, table and user may be
    // missing because they are left joined. The id as second sort key fixes the order of
    // cancellations that carry the same time.
    const QList<Row> result = db.query(
        QStringLiteral("SELECT v.created_at, o.order_number, t.number AS table_number, oi.name_snapshot, "
                       "oi.name_lao_snapshot, oi.quantity, oi.price_snapshot, v.reason, u.name AS by_name "
                       "FROM order_voids v "
                       "JOIN orders o             ON o.id = v.order_id "
                       "LEFT JOIN order_items oi  ON oi.id = v.order_item_id "
                       "LEFT JOIN tables t        ON t.id = o.table_id "
                       "LEFT JOIN users u         ON u.id = v.voided_by_user_id "
                       "WHERE v.created_at >= ? AND v.created_at < ? "
                       "ORDER BY v.created_at DESC, v.id DESC"),
        {toLocalText(period.start), toLocalText(period.end)});
    QList<VoidRow> out;
    out.reserve(result.size());
    for (const Row& row : result) {
        VoidRow v;
        v.voidedAt = rows::text(row, QStringLiteral("created_at"));
        v.orderNumber = rows::text(row, QStringLiteral("order_number"));
        v.tableNumber = rows::optionalText(row, QStringLiteral("table_number"));
        const std::optional<QString> lao = rows::optionalText(row, QStringLiteral("name_lao_snapshot"));
        // An empty Lao name counts as missing, so the row falls back to the other stored name.
        v.name = lao && !lao->isEmpty() ? *lao : rows::text(row, QStringLiteral("name_snapshot"));
        // VoidRow has no field for unusable columns, so this list only serves the two reading
        // calls below and ends with the loop pass.
        QStringList bad;
        v.quantity =
            rows::checkedInteger(row, QStringLiteral("quantity"), 0, 0, InputBounds::kMaxQuantity, bad);
        // The worth of the line is its stored unit price times the quantity: 3 at 15000 give
        // 45000, and a quantity of 0 gives 0.
        v.amount = rows::amount(row, QStringLiteral("price_snapshot"), bad, InputBounds::kMaxAmount) *
                   double(v.quantity);
        v.reason = rows::text(row, QStringLiteral("reason"));
        v.voidedByName = rows::optionalText(row, QStringLiteral("by_name"));
        out.append(std::move(v));
    }
    return out;
}

double SalesReport::sum(const QList<ReportRow>& rows)
{
    double total = 0;
    // Totals of 50000 and 20000 plus one unusable total give 70000 here and 1 from leftOut(). An
    // empty list gives 0.
    for (const ReportRow& row : rows)
        if (!row.totalBad())
            total += row.total;
    return total;
}

qsizetype SalesReport::leftOut(const QList<ReportRow>& rows)
{
    return std::count_if(rows.cbegin(), rows.cend(), [](const ReportRow& row) { return row.totalBad(); });
}

QString SalesReport::paymentMethodLabel(const std::optional<QString>& code)
{
    // No code gives an empty label, which subtitle() then drops from its parts.
    if (!code)
        return {};
    // The macro only marks the text for the translation catalogue. What is returned is still Lao,
    // and the screen translates it through ScreenTexts::translated().
    if (*code == payment_method::kSplit)
        return QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ແບ່ງຈ່າຍ"));
    const std::optional<PaymentMethod::Method> method = PaymentMethod::fromCode(*code);
    return method ? PaymentMethod::label(*method) : *code;
}

QString SalesReport::subtitle(const ReportRow& row)
{
    QStringList parts;
    if (row.tableNumber)
        parts << QString::fromUtf8(ScreenTexts::kTable).arg(*row.tableNumber);
    parts << paymentMethodLabel(row.paymentMethod);
    if (row.paidByName)
        parts << QString::fromUtf8(ScreenTexts::kBy).arg(*row.paidByName);
    parts << row.paidAt;
    // Empty parts go before joining, otherwise two separators would stand side by side. A row
    // without table and payer shows just the payment method and the time.
    parts.removeAll(QString());
    // This separator is also one that ScreenTexts::translated() splits on, which lets a screen
    // translate the subtitle part by part. Change both together.
    return parts.join(QStringLiteral("  ·  "));
}

std::optional<RangeOption> SalesReport::optionFromName(const QString& name)
{
    // Names are compared through optionName(), so the spelling lives in one place. A new
    // RangeOption must be added to this list as well, or its name will not be found.
    for (RangeOption option : {RangeOption::Today, RangeOption::Yesterday, RangeOption::Last7,
                               RangeOption::Last30, RangeOption::Custom})
        if (optionName(option) == name)
            return option;
    return std::nullopt;
}

QString SalesReport::optionName(RangeOption option)
{
    // There is no default case, so a compiler that checks enum switches can point out a missing
    // option. The empty text at the end covers values outside the enum.
    switch (option) {
    case RangeOption::Today:
        return QStringLiteral("today");
    case RangeOption::Yesterday:
        return QStringLiteral("yesterday");
    case RangeOption::Last7:
        return QStringLiteral("last7");
    case RangeOption::Last30:
        return QStringLiteral("last30");
    case RangeOption::Custom:
        return QStringLiteral("custom");
    }
    return {};
}

} // namespace zolvo
