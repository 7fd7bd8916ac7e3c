/*
 * Turns shift summaries into CSV files: it builds the file names, lays the figures out as rows of
 * text and writes them. reportRows() spreads one shift over many five-column rows, while
 * historyRows() gives each shift one row of fourteen; both put the header first and touch no file.
 * Such rows then go to write(), which encodes and saves them on a worker thread and hands a
 * failure back to the awaiting coroutine.
 */
#include "services/shift_export.h"

#include "services/export_service.h"
#include "utils/off_thread.h"

#include <QCoroFuture>
#include <exception>
#include <memory>

namespace zolvo {

namespace {
constexpr qint64 kDay = 86400;

// An invalid time becomes an empty cell.
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString optionalTime(const std::optional<QDateTime>& time)
{
    return time ? timeText(*time) : QString();
}

// An absent amount gives an empty cell, which keeps "not counted" apart from a counted amount of
// zero.
QString optionalAmount(const std::optional<double>& amount)
{
    return amount ? ExportService::realText(*amount) : QString();
}

QString day(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyyMMdd"));
}
} // namespace

// Shift 12 closed at 18:30 gives "shift_12_Z_", the day, then "-1830.csv"; without closing the
// letter is X. The time stops at minutes, so two reports of the same kind for one shift within a
// minute get the same name.
QString ShiftExport::reportFileName(const ShiftSummary& summary, bool closing, const QDateTime& now)
{
    return QStringLiteral("shift_%1_%2_%3.csv")
        .arg(summary.shift.id)
        .arg(closing ? QStringLiteral("Z") : QStringLiteral("X"))
        .arg(now.toString(QStringLiteral("yyyyMMdd-HHmm")));
}

// The period's end is exclusive, so a day is taken off to name the last day covered. A period from
// the 1st that ends at 00:00 on the 8th is named from the 1st to the 7th, and a single day appears
// twice.
QString ShiftExport::historyFileName(const ReportPeriod& period)
{
    return QStringLiteral("shifts_") + day(period.start) + QStringLiteral("_to_") +
           day(period.end.addSecs(-kDay)) + QStringLiteral(".csv");
}

QList<QStringList> ShiftExport::reportRows(const ShiftSummary& s, bool closing)
{
    const auto amount = [](double value) { return ExportService::realText(value); };
    // Each row below has five cells in the order of this header. An empty {} holds the place of a
    // cell that does not apply, since leaving it out would shift the later cells to the left.
    QList<QStringList> rows{{QStringLiteral("Section"), QStringLiteral("Item"), QStringLiteral("Count"),
                             QStringLiteral("Amount"), QStringLiteral("Detail")}};
    const QString shift = QStringLiteral("Shift");
    // The letter follows the same rule as in reportFileName(), so both need the same `closing`
    // value for the name and the content to agree.
    rows << QStringList{shift,
                        QStringLiteral("Report"),
                        {},
                        {},
                        closing ? QStringLiteral("Z") : QStringLiteral("X")}
         << QStringList{shift, QStringLiteral("ID"), {}, {}, QString::number(s.shift.id)}
         << QStringList{shift, QStringLiteral("Opened At"), {}, {}, timeText(s.shift.openedAt)}
         << QStringList{shift,
                        QStringLiteral("Opened By"),
                        {},
                        {},
                        ExportService::safeText(s.shift.openedByName)}
         << QStringList{shift, QStringLiteral("Closed At"), {}, {}, optionalTime(s.shift.closedAt)}
         << QStringList{
                shift, QStringLiteral("Closed By"), {}, {}, ExportService::safeText(s.shift.closedByName)};
    for (const MethodTotal& line : s.methods)
        rows << QStringList{
            QStringLiteral("Payments"), line.method, QString::number(line.payments), amount(line.amount), {}};
    // The method rows above count payments, but this one counts orders, as its last cell says, so
    // the counts need not add up.
    rows << QStringList{QStringLiteral("Payments"), QStringLiteral("Total"), QString::number(s.orders),
                        amount(s.totalTaken), QStringLiteral("orders")};
    const QString cash = QStringLiteral("Cash");
    // The figures come ready from the summary and are only formatted here. Counted cash and
    // difference stay empty when they are absent.
    rows << QStringList{cash, QStringLiteral("Starting Cash"), {}, amount(s.shift.openingCash), {}}
         << QStringList{cash, QStringLiteral("Cash Received"), {}, amount(s.cashReceived), {}}
         << QStringList{cash, QStringLiteral("Change Given"), {}, amount(s.changeGiven), {}}
         << QStringList{cash, QStringLiteral("Paid In"), {}, amount(s.paidIn), {}}
         << QStringList{cash, QStringLiteral("Paid Out"), {}, amount(s.paidOut), {}}
         << QStringList{cash, QStringLiteral("Expected Cash"), {}, amount(s.expectedCash), {}}
         << QStringList{cash, QStringLiteral("Counted Cash"), {}, optionalAmount(s.countedCash), {}}
         << QStringList{cash, QStringLiteral("Difference"), {}, optionalAmount(s.difference()), {}};
    // Movements use the Item column for their time. Reason and user name each pass through
    // safeText() before they are joined as "reason (user)".
    for (const CashMovement& m : s.movements)
        rows << QStringList{m.paidIn ? QStringLiteral("Paid In") : QStringLiteral("Paid Out"),
                            timeText(m.createdAt),
                            {},
                            amount(m.amount),
                            ExportService::safeText(m.reason) + QStringLiteral(" (") +
                                ExportService::safeText(m.userName) + u')'};
    return rows;
}

QList<QStringList> ShiftExport::historyRows(const QList<ShiftSummary>& shifts)
{
    // Header and cells are matched by position alone, so a column added here needs its cell at the
    // same place in the loop below.
    QList<QStringList> rows{{QStringLiteral("ID"), QStringLiteral("Opened At"), QStringLiteral("Opened By"),
                             QStringLiteral("Closed At"), QStringLiteral("Closed By"),
                             QStringLiteral("Starting Cash"), QStringLiteral("Cash"), QStringLiteral("QR"),
                             QStringLiteral("Bank Transfer"), QStringLiteral("Paid In"),
                             QStringLiteral("Paid Out"), QStringLiteral("Expected Cash"),
                             QStringLiteral("Counted Cash"), QStringLiteral("Difference")}};
    // Three payment methods have a column of their own, picked by the codes "cash", "qr" and
    // "bank_transfer". A shift without a closing time or a count keeps all fourteen cells, some of
    // them empty.
    for (const ShiftSummary& s : shifts)
        rows << QStringList{QString::number(s.shift.id),
                            timeText(s.shift.openedAt),
                            ExportService::safeText(s.shift.openedByName),
                            optionalTime(s.shift.closedAt),
                            ExportService::safeText(s.shift.closedByName),
                            ExportService::realText(s.shift.openingCash),
                            ExportService::realText(s.method(QStringLiteral("cash")).amount),
                            ExportService::realText(s.method(QStringLiteral("qr")).amount),
                            ExportService::realText(s.method(QStringLiteral("bank_transfer")).amount),
                            ExportService::realText(s.paidIn),
                            ExportService::realText(s.paidOut),
                            ExportService::realText(s.expectedCash),
                            optionalAmount(s.countedCash),
                            optionalAmount(s.difference())};
    return rows;
}

// The parameters are taken by value because a coroutine can outlive the call that started it, and
// references could then dangle. The rows are moved into the worker, while the path is copied
// because it is returned at the end.
QCoro::Task<QString> ShiftExport::write(QList<QStringList> rows, QString path)
{
    QFuture<std::exception_ptr> future = runOffThread([rows = std::move(rows), path] {
        // The worker catches every exception and returns it as a value; a null pointer means the
        // file was written.
        std::exception_ptr failure;
        try {
            ExportService::writeFile(path, ExportService::encode(rows));
        } catch (...) {
            failure = std::current_exception();
        }
        return failure;
    });
    const std::exception_ptr failure = co_await future;
    // Rethrowing here, after the await, lets the caller catch the original exception type as if
    // the write had run in place. The path is returned only on success.
    if (failure)
        std::rethrow_exception(failure);
    co_return path;
}

} // namespace zolvo
