#pragma once

#include "models/shift.h"
#include "services/sales_report.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace zolvo {

/// The X and Z reports and the shift history as CSV files, in the layout ExportService writes
/// (UTF-8 with a byte-order mark, CR LF, free texts made safe for spreadsheets). Holds no state.
class ShiftExport
{
public:
    /// "shift_12_X_20250307-2130.csv": the shift, the report and when it was taken.
    static QString reportFileName(const ShiftSummary& summary, bool closing, const QDateTime& now);
    /// "shifts_<first>_to_<last>.csv" for the days of the period.
    static QString historyFileName(const ReportPeriod& period);
    /// Header "Section,Item,Count,Amount,Detail", then the shift, each method, the drawer's lines
    /// and each cash movement.
    static QList<QStringList> reportRows(const ShiftSummary& summary, bool closing);
    /// Header and one row per shift.
    static QList<QStringList> historyRows(const QList<ShiftSummary>& shifts);
    /// Writes the rows to `path` on a worker thread (a slow drive never holds the window) and
    /// answers the path; throws StateError with a Lao message when the file cannot be written.
    static QCoro::Task<QString> write(QList<QStringList> rows, QString path);
};

} // namespace zolvo
