#include "services/export_service.h"

#include "db/database.h"
#include "models/row_reader.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QCoroFuture>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>
#include <charconv>
#include <exception>
#include <memory>

namespace zolvo {

namespace {
constexpr qint64 kDay = 86400;

const QString kOrdersSql = QStringLiteral(
    "SELECT o.id, o.order_number, o.status, "
    "o.subtotal, o.discount, o.total, "
    "o.payment_method, o.created_at, o.paid_at, "
    "t.number       AS table_number, "
    "u_creator.name AS created_by_name, "
    "u_payer.name   AS paid_by_name "
    "FROM orders o "
    "LEFT JOIN tables t        ON t.id = o.table_id "
    "LEFT JOIN users u_creator ON u_creator.id = o.created_by_user_id "
    "LEFT JOIN users u_payer   ON u_payer.id   = o.paid_by_user_id "
    "WHERE o.status = 'paid' "
    "AND o.paid_at >= ? AND o.paid_at < ? "
    "ORDER BY o.paid_at DESC");

const QString kOrderItemsSql = QStringLiteral(
    "SELECT "
    "o.order_number, "
    "o.paid_at, "
    "oi.name_snapshot, "
    "oi.name_lao_snapshot, "
    "oi.price_snapshot, "
    "oi.quantity, "
    "oi.station, "
    "oi.is_cancelled, "
    "oi.note "
    "FROM order_items oi "
    "JOIN orders o ON o.id = oi.order_id "
    "WHERE o.status = 'paid' "
    "AND o.paid_at >= ? AND o.paid_at < ? "
    "ORDER BY o.paid_at DESC, oi.id");

QVariantList bounds(const ReportPeriod& period)
{
    return {ExportService::fmtDt(period.start), ExportService::fmtDt(period.end)};
}

// Cells by position: the statements above fix the column order, and a name lookup per cell
// would cost more than the rest of a row.
QString textAt(const QVariantList& values, int i)
{
    const QVariant& v = values.at(i);
    return v.isNull() ? QString() : v.toString();
}

QString realAt(const QVariantList& values, int i)
{
    const QVariant& v = values.at(i);
    return ExportService::realText(v.isNull() ? 0.0 : v.toDouble());
}

bool needsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

void appendField(QString& out, const QString& field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

QString failedWrite(const QString& reason)
{
    return QStringLiteral("ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: ") + reason;
}
} // namespace

QString ExportService::fmtDt(const QDateTime& time)
{
    return toLocalText(time);
}

QString ExportService::fmtFile(const QDateTime& time)
{
    const QDate d = time.toLocalTime().date();
    return QStringLiteral("%1%2%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString ExportService::suggestedFileName(Layout layout, const ReportPeriod& period)
{
    const QString prefix = layout == Layout::Orders ? QStringLiteral("orders_") : QStringLiteral("order_items_");
    return prefix + fmtFile(period.start) + QStringLiteral("_to_") + fmtFile(period.end.addSecs(-kDay)) +
           QStringLiteral(".csv");
}

QList<QStringList> ExportService::orderRows(Database& db, const ReportPeriod& period)
{
    const QList<Row> result = db.query(kOrdersSql, bounds(period));
    QList<QStringList> out;
    out.reserve(result.size() + 1);
    out.append({QStringLiteral("ID"), QStringLiteral("Order Number"), QStringLiteral("Table"),
                QStringLiteral("Status"), QStringLiteral("Subtotal"), QStringLiteral("Discount"),
                QStringLiteral("Total"), QStringLiteral("Payment Method"), QStringLiteral("Created At"),
                QStringLiteral("Paid At"), QStringLiteral("Created By"), QStringLiteral("Paid By")});
    for (const Row& row : result) {
        QVariantList v;
        v.reserve(row.size());
        for (const QString& column : row.columns())
            v.append(row.value(column));
        out.append({QString::number(v.at(0).toLongLong()), textAt(v, 1), safeText(textAt(v, 9)), textAt(v, 2),
                    realAt(v, 3), realAt(v, 4), realAt(v, 5), textAt(v, 6), textAt(v, 7), textAt(v, 8),
                    safeText(textAt(v, 10)), safeText(textAt(v, 11))});
    }
    return out;
}

QList<QStringList> ExportService::orderItemRows(Database& db, const ReportPeriod& period)
{
    const QList<Row> result = db.query(kOrderItemsSql, bounds(period));
    QList<QStringList> out;
    out.reserve(result.size() + 1);
    out.append({QStringLiteral("Order Number"), QStringLiteral("Paid At"), QStringLiteral("Name"),
                QStringLiteral("Name (Lao)"), QStringLiteral("Unit Price"), QStringLiteral("Quantity"),
                QStringLiteral("Subtotal"), QStringLiteral("Station"), QStringLiteral("Cancelled"),
                QStringLiteral("Note")});
    for (const Row& row : result) {
        QVariantList v;
        v.reserve(row.size());
        for (const QString& column : row.columns())
            v.append(row.value(column));
        const double price = v.at(4).isNull() ? 0.0 : v.at(4).toDouble();
        const qint64 quantity = v.at(5).toLongLong();
        out.append({textAt(v, 0), textAt(v, 1), safeText(textAt(v, 2)), safeText(textAt(v, 3)), realText(price),
                    QString::number(quantity), realText(price * static_cast<double>(quantity)), textAt(v, 6),
                    v.at(7).toLongLong() == 1 ? QStringLiteral("YES") : QString(), safeText(textAt(v, 8))});
    }
    return out;
}

QList<QStringList> ExportService::rows(Database& db, Layout layout, const ReportPeriod& period)
{
    return layout == Layout::Orders ? orderRows(db, period) : orderItemRows(db, period);
}

QByteArray ExportService::encode(const QList<QStringList>& rows)
{
    QString text;
    text.reserve(rows.size() * 96);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            text += QStringLiteral("\r\n");
        const QStringList& fields = rows.at(r);
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (f > 0)
                text += u',';
            appendField(text, fields.at(f));
        }
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString ExportService::realText(double value)
{
    // std::to_chars without a precision gives the shortest text that reads back exactly;
    // "fixed" keeps large amounts out of exponent form.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString ExportService::safeText(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
        return u'\'' + text;
    return text;
}

void ExportService::writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StateError(failedWrite(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw StateError(failedWrite(reason));
    }
    if (!file.commit())
        throw StateError(failedWrite(file.errorString()));
}

QCoro::Task<QString> ExportService::exportToFile(Layout layout, QString databasePath, ReportPeriod period,
                                                 QString path)
{
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    QFuture<std::exception_ptr> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, layout, databasePath, period, path] {
        std::exception_ptr failure;
        try {
            // Its own connection: the shared one belongs to the UI thread and caches statements.
            Database db(databasePath);
            const QByteArray bytes = encode(rows(db, layout, period));
            writeFile(path, bytes);
        } catch (...) {
            failure = std::current_exception();
        }
        promise->addResult(failure);
        promise->finish();
    });
    const std::exception_ptr failure = co_await future;
    if (failure)
        std::rethrow_exception(failure);
    co_return path;
}

} // namespace zolvo
