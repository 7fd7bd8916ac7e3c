#pragma once

#include "services/export_service.h"
#include "services/sales_report.h"
#include "viewmodels/cashier_report_line_model.h"
#include "viewmodels/cashier_report_order_model.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QDate>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <optional>

namespace zolvo {

/// The cashier's sales report: the chosen period and its paid orders with count and sum, one
/// order's lines for the detail dialog, receipt reprints and the two CSV exports. Each screen
/// visit builds a new one, so every visit starts at "today" with no custom dates.
class CashierReportViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString period READ period NOTIFY periodChanged)
    Q_PROPERTY(zolvo::CashierReportOrderModel* orders READ orders CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY reportChanged)
    Q_PROPERTY(double total READ total NOTIFY reportChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY reportChanged)
    /// The lines cancelled with a reason in the period: {at, order, table, name, quantity,
    /// amountText, reason, by} each, newest first.
    Q_PROPERTY(QVariantList voids READ voids NOTIFY reportChanged)
    Q_PROPERTY(bool hasCustomRange READ hasCustomRange NOTIFY customRangeChanged)
    // Days travel to QML as "yyyy-MM-dd" texts: a QDate would arrive as a UTC midnight and
    // could land on the day before in a local Date.
    Q_PROPERTY(QString customStart READ customStartText NOTIFY customRangeChanged)
    Q_PROPERTY(QString customEnd READ customEndText NOTIFY customRangeChanged)
    Q_PROPERTY(QString earliestPickable READ earliestPickableText CONSTANT)
    Q_PROPERTY(QString latestPickable READ latestPickableText NOTIFY periodChanged)
    Q_PROPERTY(qint64 reprintingId READ reprintingId NOTIFY reprintingIdChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(zolvo::CashierReportLineModel* detailLines READ detailLines CONSTANT)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY detailChanged)
    Q_PROPERTY(QString detailSubtotalText READ detailSubtotalText NOTIFY detailChanged)
    Q_PROPERTY(QString detailDiscountText READ detailDiscountText NOTIFY detailChanged)
    Q_PROPERTY(QString detailTotalText READ detailTotalText NOTIFY detailChanged)

public:
    static inline const QString kSavedPrefix = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກໄປ: "));

    explicit CashierReportViewModel(QObject* parent = nullptr);

    QString period() const { return SalesReport::optionName(m_period); }
    CashierReportOrderModel* orders() const { return m_orders; }
    int count() const { return int(m_orders->rows().size()); }
    double total() const { return m_total; }
    QString totalText() const;
    QVariantList voids() const { return m_voids; }
    bool hasCustomRange() const { return m_customStart.has_value() && m_customEnd.has_value(); }
    QString customStartText() const;
    QString customEndText() const;
    /// 1 January of the year two years before the current one.
    QString earliestPickableText() const;
    /// Today.
    QString latestPickableText() const;
    /// The order whose receipt is being reprinted; -1 when none.
    qint64 reprintingId() const { return m_reprintingId; }
    bool exporting() const { return m_exporting; }
    CashierReportLineModel* detailLines() const { return m_detailLines; }
    QString detailTitle() const { return m_detailTitle; }
    QString detailSubtotalText() const { return m_detailSubtotalText; }
    QString detailDiscountText() const { return m_detailDiscountText; }
    QString detailTotalText() const { return m_detailTotalText; }

    /// The period the report shows right now (resolved against the clock at this moment).
    ReportPeriod currentPeriod() const;

    /// Makes `name` the selected period and loads it. For "custom" the screen asks the date-range
    /// picker first and calls setCustomRange when the person confirmed.
    Q_INVOKABLE void selectPeriod(const QString& name);
    /// The picker's confirmed first and last day, as "yyyy-MM-dd".
    Q_INVOKABLE void setCustomRange(const QString& first, const QString& last);
    void setCustomRange(const QDate& first, const QDate& last);
    /// Reads the selected period's paid orders again.
    Q_INVOKABLE void load();
    /// Fills the detail dialog's texts and lines; false (and nothing changed) when the order is gone.
    Q_INVOKABLE bool showOrderDetail(qint64 orderId);
    /// Prints the order's receipt again with the reprint mark.
    Q_INVOKABLE void reprint(qint64 orderId);
    QCoro::Task<> reprintAsync(qint64 orderId);

    /// Resolves the selected period now and asks the screen for a place to save ("orders" or
    /// "items"); saveFileRequested carries the suggested name.
    Q_INVOKABLE void requestExport(const QString& kind);
    /// The file the save dialog gave (a file URL or a plain path, taken as given). An existing
    /// file is only replaced after overwriteConfirmationRequested was answered with
    /// confirmOverwrite.
    Q_INVOKABLE void chooseExportFile(const QUrl& file);
    Q_INVOKABLE void confirmOverwrite();
    /// The save dialog or the overwrite question was closed without a file: nothing is written
    /// or shown.
    Q_INVOKABLE void cancelExport();
    /// Writes the requested export to `path`; the success or failure shows in the message bar.
    QCoro::Task<> saveExportAsync(QString path);

Q_SIGNALS:
    void periodChanged();
    void reportChanged();
    void customRangeChanged();
    void reprintingIdChanged();
    void exportingChanged();
    void detailChanged();
    /// The screen opens its save dialog titled `title` with `suggestedName` preselected.
    void saveFileRequested(const QString& title, const QString& suggestedName);
    /// The chosen file exists: the screen asks before replacing it.
    void overwriteConfirmationRequested(const QString& fileName);

protected:
    void contextReady() override;

private:
    void setReprintingId(qint64 id);
    void setExporting(bool value);

    RangeOption m_period = RangeOption::Today;
    std::optional<QDate> m_customStart;
    std::optional<QDate> m_customEnd;
    CashierReportOrderModel* m_orders;
    double m_total = 0;
    qint64 m_reprintingId = -1;
    bool m_exporting = false;
    CashierReportLineModel* m_detailLines;
    QString m_detailTitle;
    QString m_detailSubtotalText;
    QString m_detailDiscountText;
    QString m_detailTotalText;
    struct PendingExport
    {
        ExportService::Layout layout;
        ReportPeriod period;
    };
    std::optional<PendingExport> m_pendingExport;
    QString m_pendingPath;
    QVariantList m_voids;
};

} // namespace zolvo
