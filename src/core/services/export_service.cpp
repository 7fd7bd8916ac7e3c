/*
 * Turns a period's paid orders, order lines or voided lines into rows of cells and into CSV bytes.
 * Orders and order lines go through scan(), which reads a Statement row by row into one reused
 * RowCells buffer and hands it to a sink: rows() copies the cells into strings, csv() appends them
 * straight to the output. Voids come from SalesReport as finished values and go through encode()
 * instead. Both ways share the helpers for numbers, formula prefixes and quoting, so a change
 * there reaches every layout. exportToFile() runs csv() and then writeFile() on a worker thread.
 */
#include "services/export_service.h"

#include "db/database.h"
#include "db/sqlite_database.h"
#include "models/row_reader.h"
#include "utils/durable_file.h"
#include "utils/errors.h"
#include "utils/off_thread.h"
#include "utils/time_util.h"

#include <QCoroFuture>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <sqlite3.h>

namespace zolvo {

namespace {
constexpr qint64 kDay = 86400;

// The left joins keep an order whose table or users are missing; those cells stay empty. scan()
// reads the columns by position, so a column added or moved here must be matched there. The period
// is half open: an order paid exactly at the end belongs to the next period, not to both.
const QString kOrdersSql = QStringLiteral("SELECT o.id, o.order_number, o.status, "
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

// Names and prices come from the snapshots in order_items. The inner join limits the lines to
// orders paid in the period, and cancelled lines are not filtered out but marked in their own
// column.
const QString kOrderItemsSql = QStringLiteral("SELECT "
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

// The file-name date: "YYYYMMDD".
QString fileDate(const QDateTime& time)
{
    const QDate d = time.toLocalTime().date();
    // Month and day are padded to two digits, so the fifth of May ends in 0505 and names sort by
    // date.
    return QStringLiteral("%1%2%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString failedWrite(const QString& reason)
{
    return QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບັນທຶກໄຟລ໌ບໍ່ສຳເລັດ: ")) + reason;
}
} // namespace

QString ExportService::suggestedFileName(Layout layout, const ReportPeriod& period)
{
    const QString prefix = layout == Layout::Orders       ? QStringLiteral("orders_")
                           : layout == Layout::OrderItems ? QStringLiteral("order_items_")
                                                          : QStringLiteral("voids_");
    // The end is exclusive, so one day is taken off: a period from 1 May up to 8 May is named for
    // the 1st and the 7th.
    return prefix + fileDate(period.start) + QStringLiteral("_to_") + fileDate(period.end.addSecs(-kDay)) +
           QStringLiteral(".csv");
}

namespace {
// One result row's cells as UTF-8, back to back in one reused buffer.
struct RowCells
{
    // Cell i runs from the end of cell i - 1 to ends[i]. The cells "ab", "" and "c" give the bytes
    // "abc" and the ends 2, 2, 3, so the middle one has length zero.
    QByteArray bytes;
    // Room for the widest layout, the twelve order columns. close() does not check the bound, so a
    // thirteenth column needs a larger array.
    std::array<qsizetype, 12> ends{};
    int count = 0;

    void clear()
    {
        bytes.clear(); // keeps its capacity for the next row
        count = 0;
    }
    void close() { ends[count++] = bytes.size(); }
    QByteArrayView at(int i) const
    {
        const qsizetype begin = i == 0 ? 0 : ends[i - 1];
        return QByteArrayView(bytes.constData() + begin, ends[i] - begin);
    }
};

// The period's rows one at a time: straight from SQLite's statement on the file (an export of a
// year stays a few megabytes in memory), from one result on a server.
class Statement
{
public:
    Statement(Database& db, const QString& sql, const ReportPeriod& period)
    {
        const QString start = toLocalText(period.start);
        const QString end = toLocalText(period.end);
        // Only a SqliteDatabase can hand out a raw handle. For any other engine m_stmt stays null,
        // and the methods below take that as the sign to read from m_rows.
        auto* file = dynamic_cast<SqliteDatabase*>(&db);
        if (!file) {
            m_rows = db.query(sql, {start, end});
            return;
        }
        m_db = file->handle();
        const QByteArray utf8 = sql.toUtf8();
        check(sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr));
        const QByteArray startText = start.toUtf8();
        const QByteArray endText = end.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; startText and endText are gone when the
        // constructor returns, before the first step.
        check(sqlite3_bind_text(m_stmt, 1, startText.constData(), int(startText.size()), SQLITE_TRANSIENT));
        check(sqlite3_bind_text(m_stmt, 2, endText.constData(), int(endText.size()), SQLITE_TRANSIENT));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Moves to the next row and returns false at the end. The cell readers below may be called
    // only after it has returned true.
    bool next()
    {
        if (!m_stmt) {
            // m_index starts at -1, so the first call lands on row 0.
            if (++m_index >= m_rows.size())
                return false;
            const Row& row = m_rows.at(m_index);
            // The texts are converted once per row and kept, because text() returns a view and
            // needs bytes that outlive the call.
            m_texts.resize(row.size());
            for (qsizetype i = 0; i < row.size(); ++i)
                m_texts[i] = row.at(i).isNull() ? QByteArray() : row.at(i).toString().toUtf8();
            return true;
        }
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        // Anything other than a row or the regular end is an error and throws, so a read that
        // breaks off cannot pass for a complete export.
        if (rc != SQLITE_DONE)
            check(rc);
        return false;
    }
    // The view holds only until the next call of next(), so the caller must copy the bytes before
    // moving on. A NULL reads as an empty text.
    QByteArrayView text(int i) const
    {
        if (!m_stmt)
            return m_texts.at(i);
        // The text is fetched before its length: sqlite3_column_text may convert the value, and
        // sqlite3_column_bytes then counts the converted bytes.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
    }
    // A NULL reads as 0 on both paths, so an amount that is missing is exported as "0.0".
    double real(int i) const
    {
        return m_stmt ? sqlite3_column_double(m_stmt, i) : m_rows.at(m_index).at(i).toDouble();
    }
    qint64 integer(int i) const
    {
        return m_stmt ? sqlite3_column_int64(m_stmt, i) : m_rows.at(m_index).at(i).toLongLong();
    }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QList<Row> m_rows;
    qsizetype m_index = -1;
    QList<QByteArray> m_texts;
};

// Spreadsheets may run a cell that starts with one of these characters as a formula. Both
// cellFreeText() and safeText() ask here, so the two ways of building cells agree.
bool startsFormula(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    const char c = text.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Appends one whole cell. close() must follow each cell, even an empty one, or the later cells
// move one column to the left.
void cellText(RowCells& cells, QByteArrayView text)
{
    cells.bytes.append(text);
    cells.close();
}

// For text that people type in: "-5 spicy" becomes "'-5 spicy". Numbers do not come this way, so a
// negative amount keeps its plain minus sign.
void cellFreeText(RowCells& cells, QByteArrayView text)
{
    if (startsFormula(text))
        cells.bytes.append('\'');
    cellText(cells, text);
}

void cellInteger(RowCells& cells, qint64 value)
{
    // The longest 64-bit value, with its minus sign, takes 20 characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    cellText(cells, QByteArrayView(buffer, result.ptr - buffer));
}

// std::to_chars without a precision gives the shortest text that reads back exactly; "fixed"
// keeps large amounts out of exponent form; a whole number still shows it is a real (".0").
using RealBuffer = char[400];
QByteArrayView realBytes(RealBuffer& buffer, double value)
{
    // Two bytes are held back for the ".0" added below. The largest doubles need 309 digits in
    // fixed form, which the 400 bytes hold.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 2, value, std::chars_format::fixed);
    // 12000 is written as "12000" and becomes "12000.0", while 0.5 already has its point and
    // stays. Infinity and NaN have no point either, but are left as they are.
    if (std::find(buffer, result.ptr, '.') == result.ptr && std::isfinite(value)) {
        *result.ptr++ = '.';
        *result.ptr++ = '0';
    }
    return QByteArrayView(buffer, result.ptr - buffer);
}

void cellReal(RowCells& cells, double value)
{
    RealBuffer buffer;
    cellText(cells, realBytes(buffer, value));
}

// The names must stand in the order in which scan() writes the cells. Voids are not handled here;
// voidRows() brings its own header.
const QList<QByteArray>& headerOf(ExportService::Layout layout)
{
    static const QList<QByteArray> orders = {"ID",         "Order Number", "Table",      "Status",
                                             "Subtotal",   "Discount",     "Total",      "Payment Method",
                                             "Created At", "Paid At",      "Created By", "Paid By"};
    static const QList<QByteArray> items = {"Order Number", "Paid At",  "Name",    "Name (Lao)", "Unit Price",
                                            "Quantity",     "Subtotal", "Station", "Cancelled",  "Note"};
    return layout == ExportService::Layout::Orders ? orders : items;
}

// Walks the period's rows once, handing each row's finished cells to `sink`.
template <typename Sink>
void scan(Database& db, ExportService::Layout layout, const ReportPeriod& period, Sink&& sink)
{
    RowCells cells;
    for (const QByteArray& name : headerOf(layout))
        cellText(cells, name);
    // The header goes to the sink before the query runs, so a period without orders still yields
    // one row.
    sink(cells);
    const bool orders = layout == ExportService::Layout::Orders;
    Statement st(db, orders ? kOrdersSql : kOrderItemsSql, period);
    while (st.next()) {
        cells.clear();
        // The cells follow the header's order, not the query's: the table number is column 9 of
        // the query but the third cell. Names and table numbers go through cellFreeText().
        if (orders) {
            cellInteger(cells, st.integer(0));
            cellText(cells, st.text(1));
            cellFreeText(cells, st.text(9)); // table number
            cellText(cells, st.text(2));
            cellReal(cells, st.real(3));
            cellReal(cells, st.real(4));
            cellReal(cells, st.real(5));
            cellText(cells, st.text(6));
            cellText(cells, st.text(7));
            cellText(cells, st.text(8));
            cellFreeText(cells, st.text(10)); // created by
            cellFreeText(cells, st.text(11)); // paid by
        } else {
            const double price = st.real(4);
            const qint64 quantity = st.integer(5);
            cellText(cells, st.text(0));
            cellText(cells, st.text(1));
            cellFreeText(cells, st.text(2));
            cellFreeText(cells, st.text(3));
            cellReal(cells, price);
            cellInteger(cells, quantity);
            // The line's subtotal is worked out here: a price of 15000 and a quantity of 3 give
            // "45000.0". A cancelled line gets its subtotal too, so a sum over the column must
            // look at the Cancelled cell.
            cellReal(cells, price * static_cast<double>(quantity));
            cellText(cells, st.text(6));
            cellText(cells, st.integer(7) == 1 ? QByteArrayView("YES") : QByteArrayView());
            cellFreeText(cells, st.text(8));
        }
        // The sink sees the buffer only during this call; the next row overwrites it.
        sink(cells);
    }
}

void appendCsvField(QByteArray& out, QByteArrayView field)
{
    bool quote = false;
    // Looking at single bytes is enough, because in UTF-8 these ASCII characters do not occur
    // inside a longer character.
    for (const char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(field);
        return;
    }
    out.append('"');
    for (const char c : field) {
        // A quote inside the field is written twice: 5" pipe becomes "5"" pipe".
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}
} // namespace

QList<QStringList> ExportService::orderRows(Database& db, const ReportPeriod& period)
{
    return rows(db, Layout::Orders, period);
}

QList<QStringList> ExportService::orderItemRows(Database& db, const ReportPeriod& period)
{
    return rows(db, Layout::OrderItems, period);
}

QList<QStringList> ExportService::voidRows(Database& db, const ReportPeriod& period)
{
    QList<QStringList> out;
    out << QStringList{QStringLiteral("Voided At"), QStringLiteral("Order Number"), QStringLiteral("Table"),
                       QStringLiteral("Item"),      QStringLiteral("Quantity"),     QStringLiteral("Amount"),
                       QStringLiteral("Reason"),    QStringLiteral("Voided By")};
    // An absent table number or name becomes an empty cell, so each row keeps its eight columns.
    for (const VoidRow& v : SalesReport::voids(db, period))
        out << QStringList{v.voidedAt,
                           v.orderNumber,
                           safeText(v.tableNumber.value_or(QString())),
                           safeText(v.name),
                           QString::number(v.quantity),
                           realText(v.amount),
                           safeText(v.reason),
                           safeText(v.voidedByName.value_or(QString()))};
    return out;
}

QList<QStringList> ExportService::rows(Database& db, Layout layout, const ReportPeriod& period)
{
    // Must come before scan(), which treats every layout other than Orders as order lines.
    if (layout == Layout::Voids)
        return voidRows(db, period);
    QList<QStringList> out;
    scan(db, layout, period, [&out](const RowCells& cells) {
        QStringList row;
        row.reserve(cells.count);
        // fromUtf8() makes a copy of its own, which is needed because the cells lie in the reused
        // buffer.
        for (int i = 0; i < cells.count; ++i)
            row.append(QString::fromUtf8(cells.at(i)));
        out.append(std::move(row));
    });
    return out;
}

QByteArray ExportService::csv(Database& db, Layout layout, const ReportPeriod& period)
{
    if (layout == Layout::Voids)
        return encode(voidRows(db, period));
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    bool first = true;
    scan(db, layout, period, [&](const RowCells& cells) {
        // The separator goes in front of each row but the first, so none follows the last.
        // encode() does the same, and the two must stay alike.
        if (!first)
            out.append("\r\n");
        first = false;
        for (int i = 0; i < cells.count; ++i) {
            if (i > 0)
                out.append(',');
            appendCsvField(out, cells.at(i));
        }
    });
    return out;
}

QByteArray ExportService::encode(const QList<QStringList>& rows)
{
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out.append("\r\n");
        const QStringList& fields = rows.at(r);
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (f > 0)
                out.append(',');
            appendCsvField(out, fields.at(f).toUtf8());
        }
    }
    return out;
}

QString ExportService::realText(double value)
{
    RealBuffer buffer;
    return QString::fromLatin1(realBytes(buffer, value));
}

QString ExportService::safeText(const QString& text)
{
    // The first character is enough for the test, so long notes are not converted as a whole.
    return startsFormula(text.left(1).toUtf8()) ? u'\'' + text : text;
}

void ExportService::writeFile(const QString& path, const QByteArray& bytes)
{
    // An empty text from DurableFile::write means success; anything else is the reason, which goes
    // into the message.
    if (const QString error = DurableFile::write(path, bytes); !error.isEmpty())
        throw StateError(failedWrite(error));
}

QCoro::Task<QString> ExportService::exportToFile(Layout layout,
                                                 std::function<std::unique_ptr<Database>()> open,
                                                 ReportPeriod period, QString path)
{
    // The arguments are captured by value or moved in, so the worker does not depend on the
    // coroutine's own variables.
    QFuture<std::exception_ptr> future = runOffThread([layout, open = std::move(open), period, path] {
        std::exception_ptr failure;
        try {
            // Its own connection: the shared one belongs to the UI thread and caches statements.
            const std::unique_ptr<Database> connection = open();
            Database& db = *connection;
            // All bytes are built in memory before the file is touched, so a failing query leaves
            // an earlier file as it was.
            const QByteArray bytes = csv(db, layout, period);
            writeFile(path, bytes);
        } catch (...) {
            // The exception is carried back as the worker's result and thrown again after the
            // wait, so the caller catches the original type.
            failure = std::current_exception();
        }
        return failure;
    });
    const std::exception_ptr failure = co_await future;
    if (failure)
        std::rethrow_exception(failure);
    co_return path;
}

} // namespace zolvo
