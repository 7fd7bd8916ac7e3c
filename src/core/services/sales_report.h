#pragma once

#include "models/order.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// The report's period choices, in the order of the chips on screen.
enum class RangeOption
{
    Today,
    Yesterday,
    Last7,
    Last30,
    Custom
};

/// A half-open span of local time: start inclusive, end exclusive.
struct ReportPeriod
{
    QDateTime start;
    QDateTime end;
    bool operator==(const ReportPeriod&) const = default;
};

/// One paid order as the sales report lists it.
struct ReportRow
{
    qint64 id = 0;
    QString orderNumber;
    QString status;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    std::optional<QString> paymentMethod;
    QString createdAt; // as stored
    QString paidAt;    // as stored
    std::optional<QString> tableNumber;
    std::optional<QString> paidByName;
    /// Columns whose stored number could not be used (shown marked; a bad total is not summed).
    QStringList badValues;

    bool totalBad() const { return badValues.contains(QStringLiteral("total")); }
};

/// One order as the report's detail dialog shows it: its stored amounts and all its lines.
struct ReportDetail
{
    QString orderNumber;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    QList<OrderItem> lines; // in stored order, cancelled ones included
    QStringList badValues;  // columns of the order whose stored number could not be used
};

/// The paid orders of a period: the period arithmetic, the query and the texts of one row.
/// One cancelled line with who cancelled it and why.
struct VoidRow
{
    QString voidedAt; // as stored
    QString orderNumber;
    std::optional<QString> tableNumber;
    QString name; // the line's Lao name when it has one
    qint64 quantity = 0;
    double amount = 0; // what the line was worth
    QString reason;
    std::optional<QString> voidedByName;
};

/// Reads only; holds no state.
class SalesReport
{
public:
    /// The span of `option` at the moment `now`. Offsets are exact durations from local
    /// midnight of now's date; a custom range covers its first to its last day, each falling
    /// back to today while unset.
    static ReportPeriod resolve(RangeOption option, const QDateTime& now,
                                std::optional<QDate> customStart = std::nullopt,
                                std::optional<QDate> customEnd = std::nullopt);
    /// The paid orders whose payment falls in the period, newest payment first.
    static QList<ReportRow> paidOrders(Database& db, const ReportPeriod& period);
    /// The order with all its lines; absent when the order no longer exists.
    static std::optional<ReportDetail> orderDetail(Database& db, qint64 orderId);
    /// The lines cancelled with a reason in the period, newest first.
    static QList<VoidRow> voids(Database& db, const ReportPeriod& period);
    /// The sum of the rows' totals, those that could not be read left out.
    static double sum(const QList<ReportRow>& rows);
    /// How many rows sum() left out.
    static qsizetype leftOut(const QList<ReportRow>& rows);

    /// The screen's label of a payment method code; other codes unchanged, none empty.
    static QString paymentMethodLabel(const std::optional<QString>& code);
    /// Table, payment method, payer and payment time, empty parts left out.
    static QString subtitle(const ReportRow& row);

    /// Option from its name ("today", "yesterday", "last7", "last30", "custom"); absent otherwise.
    static std::optional<RangeOption> optionFromName(const QString& name);
    static QString optionName(RangeOption option);
};

} // namespace zolvo
