#pragma once

#include "services/sales_report.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zolvo {

class Database;

/// Writes the paid orders of a period, or their lines, as CSV files a spreadsheet opens:
/// UTF-8 with a byte-order mark, CR LF between rows. Holds no state.
class ExportService
{
public:
    /// The two file layouts.
    enum class Layout
    {
        Orders,
        OrderItems,
        Voids // the lines cancelled with a reason, who cancelled them and why
    };

    static inline const QString kDialogTitle = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບັນທຶກ CSV"));

    /// "orders_<first>_to_<last>.csv" or "order_items_…": the last day is the exclusive end less 24 h.
    static QString suggestedFileName(Layout layout, const ReportPeriod& period);

    /// Header and one row of cells per paid order of the period, newest payment first.
    static QList<QStringList> orderRows(Database& db, const ReportPeriod& period);
    /// Header and one row of cells per line of those orders, cancelled lines included.
    static QList<QStringList> orderItemRows(Database& db, const ReportPeriod& period);
    /// Header and one row per line cancelled with a reason in the period, newest first.
    static QList<QStringList> voidRows(Database& db, const ReportPeriod& period);
    static QList<QStringList> rows(Database& db, Layout layout, const ReportPeriod& period);
    /// The whole file's bytes for the period: the same cells as rows(), encoded as encode() does,
    /// in one pass over the result without building the cells as texts first.
    static QByteArray csv(Database& db, Layout layout, const ReportPeriod& period);

    /// The byte-order mark and the rows as CSV text: "," between fields, CR LF between rows and
    /// none after the last; a field with a comma, quote, CR or LF is quoted, quotes doubled.
    static QByteArray encode(const QList<QStringList>& rows);
    /// The shortest text that reads back to the same number, with at least one decimal.
    static QString realText(double value);
    /// A free text (name, note, table number) made safe for spreadsheets: a leading "'" when it
    /// would otherwise start a formula.
    static QString safeText(const QString& text);

    /// Replaces `path` with `bytes` only once all of them are on disk; the earlier file stays
    /// untouched when anything fails. Throws StateError with a Lao message and the reason.
    static void writeFile(const QString& path, const QByteArray& bytes);

    /// Reads the period on a connection of its own and writes the file, both on a worker thread
    /// so a long export never freezes the window. Returns `path`; throws as writeFile does, or
    /// the database's own error.
    /// `open` gives the worker its connection (connectorFor the window's one).
    static QCoro::Task<QString> exportToFile(Layout layout, std::function<std::unique_ptr<Database>()> open,
                                             ReportPeriod period, QString path);
};

} // namespace zolvo
