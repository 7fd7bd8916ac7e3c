/*
 * Runs the sales report: it turns the selected period into order rows, a sum and a list of voids,
 * and handles order details, reprints and exports. The first load comes with the context, later
 * ones from selectPeriod or a direct call. An export passes through several steps: requestExport
 * fixes layout and period, chooseExportFile sets the path, confirmOverwrite hands it on and
 * saveExportAsync writes. m_pendingExport and m_pendingPath carry the state between those steps.
 * Reprints and exports are coroutines, so they check that the view model still exists after
 * waiting.
 */
#include "viewmodels/cashier_report_view_model.h"

#include "app_context.h"
#include "db/database.h"
#include "db/database_connector.h"
#include "services/print_service.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/shop_settings_service.h"
#include "utils/errors.h"
#include "utils/time_util.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/screen_text.h"

#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>
#include <utility>

namespace zolvo {

CashierReportViewModel::CashierReportViewModel(QObject* parent)
    : ViewModel(parent), m_orders(new CashierReportOrderModel(this)),
      m_detailLines(new CashierReportLineModel(this))
{
    // Loading from the start, so the still empty report is not taken for a result before the first
    // load.
    setLoading(true);
}

void CashierReportViewModel::contextReady()
{
    load();
}

QString CashierReportViewModel::totalText() const
{
    return ScreenFormat::currency(m_total);
}

namespace {
QString dayText(const std::optional<QDate>& day)
{
    return day ? day->toString(Qt::ISODate) : QString();
}
} // namespace

QString CashierReportViewModel::customStartText() const
{
    return dayText(m_customStart);
}

QString CashierReportViewModel::customEndText() const
{
    return dayText(m_customEnd);
}

QString CashierReportViewModel::earliestPickableText() const
{
    // On any day in 2025 this gives 2023-01-01.
    return dayText(QDate(localNow().date().year() - 2, 1, 1));
}

QString CashierReportViewModel::latestPickableText() const
{
    // The property notifies with periodChanged, so a screen left open past midnight gets the new
    // day at the next period choice.
    return dayText(localNow().date());
}

ReportPeriod CashierReportViewModel::currentPeriod() const
{
    // The clock is read on each call, so "today" moves on with the date.
    return SalesReport::resolve(m_period, localNow(), m_customStart, m_customEnd);
}

void CashierReportViewModel::selectPeriod(const QString& name)
{
    // An unknown name changes nothing and loads nothing.
    const std::optional<RangeOption> option = SalesReport::optionFromName(name);
    if (!option)
        return;
    m_period = *option;
    emit periodChanged(); // also when unchanged: the chips redraw, the load below runs either way
    load();
}

void CashierReportViewModel::setCustomRange(const QString& first, const QString& last)
{
    // Text that is not an ISO date becomes an invalid QDate, which the other overload turns away.
    setCustomRange(QDate::fromString(first, Qt::ISODate), QDate::fromString(last, Qt::ISODate));
}

void CashierReportViewModel::setCustomRange(const QDate& first, const QDate& last)
{
    if (!first.isValid() || !last.isValid())
        return;
    // The days may come in either order: 9 May and 2 May are stored as 2 May to 9 May.
    m_customStart = std::min(first, last);
    m_customEnd = std::max(first, last);
    // Nothing is read here; the new range takes effect at the next load, which
    // selectPeriod("custom") brings.
    emit customRangeChanged();
}

void CashierReportViewModel::load()
{
    if (!hasContext())
        return;
    setLoading(true);
    try {
        QList<ReportRow> rows = SalesReport::paidOrders(app().database(), currentPeriod());
        // The sum and the left-out note need the rows, so both come before the list is moved into
        // the model.
        m_total = SalesReport::sum(rows);
        setLeftOutText(leftOutNote(SalesReport::leftOut(rows)));
        m_orders->setRows(std::move(rows));
        m_voids.clear();
        // A missing table or person becomes empty text, so each map has the same keys.
        for (const VoidRow& v : SalesReport::voids(app().database(), currentPeriod()))
            m_voids << QVariantMap{{QStringLiteral("at"), v.voidedAt},
                                   {QStringLiteral("order"), QStringLiteral("#") + v.orderNumber},
                                   {QStringLiteral("table"), v.tableNumber.value_or(QString())},
                                   {QStringLiteral("name"), v.name},
                                   {QStringLiteral("quantity"), v.quantity},
                                   {QStringLiteral("amountText"), ScreenFormat::currency(v.amount)},
                                   {QStringLiteral("reason"), v.reason},
                                   {QStringLiteral("by"), v.voidedByName.value_or(QString())}};
        setLoading(false);
        // Count, sum and voids share this signal, so it waits until all of them are filled.
        emit reportChanged();
    } catch (const std::exception& e) {
        // The last good rows and sum stay on screen.
        setLoading(false);
        showError(ReadableErrors::ownTextOrLostLink(e));
    }
}

bool CashierReportViewModel::showOrderDetail(qint64 orderId)
{
    if (!hasContext())
        return false;
    try {
        const std::optional<ReportDetail> detail = SalesReport::orderDetail(app().database(), orderId);
        if (!detail)
            return false;
        m_detailTitle = QStringLiteral("#") + detail->orderNumber;
        m_detailSubtotalText = ScreenFormat::currency(detail->subtotal);
        m_detailDiscountText = ScreenFormat::currency(detail->discount);
        m_detailTotalText = ScreenFormat::currency(detail->total);
        m_detailLines->setLines(detail->lines);
        // Sent once the texts and lines are all in place, so the dialog does not show a mix of two
        // orders.
        emit detailChanged();
        return true;
    } catch (const std::exception& e) {
        showError(ReadableErrors::ownTextOrLostLink(e));
        return false;
    }
}

void CashierReportViewModel::reprint(qint64 orderId)
{
    // Does not wait for the printer; the outcome shows as a message.
    reprintAsync(orderId);
}

QCoro::Task<> CashierReportViewModel::reprintAsync(qint64 orderId)
{
    if (!hasContext())
        co_return;
    // The screen can close while the printer works. The pointer then turns null, and no member may
    // be touched after the wait.
    QPointer<CashierReportViewModel> self(this);
    AppContext& context = app();
    // Read once per reprint; absent settings make the print service use its own defaults.
    const std::optional<ShopSettings> shop = context.shopSettings().settings();
    setReprintingId(orderId);
    try {
        const PrintResult result = co_await context.checkout().reprint(orderId, shop);
        if (!self)
            co_return;
        if (result.success)
            context.messages().showSuccess(result.message);
        else
            showError(result.message);
    } catch (const std::exception& e) {
        if (self)
            showError(ReadableErrors::ownTextOrLostLink(e));
    }
    // The first reprint to finish clears the mark, also when a newer one moved it.
    if (self)
        setReprintingId(-1);
}

void CashierReportViewModel::requestExport(const QString& kind)
{
    if (m_exporting)
        return;
    // Any other name, "orders" included, selects the order layout.
    const ExportService::Layout layout = kind == QLatin1String("items")   ? ExportService::Layout::OrderItems
                                         : kind == QLatin1String("voids") ? ExportService::Layout::Voids
                                                                          : ExportService::Layout::Orders;
    // The period is fixed now, so the file matches its suggested name even if another period is
    // selected or midnight passes while the dialog is open.
    m_pendingExport = PendingExport{layout, currentPeriod()};
    emit saveFileRequested(ScreenTexts::translated(ExportService::kDialogTitle),
                           ExportService::suggestedFileName(layout, m_pendingExport->period));
}

void CashierReportViewModel::cancelExport()
{
    // Both parts go, so a late confirmOverwrite finds nothing to write.
    m_pendingExport.reset();
    m_pendingPath.clear();
}

void CashierReportViewModel::chooseExportFile(const QUrl& file)
{
    if (!m_pendingExport)
        return;
    // A file URL gives its local path. A plain path such as /tmp/a.csv has no scheme, does not
    // count as a local file and is taken as its own text.
    m_pendingPath = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (QFileInfo::exists(m_pendingPath)) {
        emit overwriteConfirmationRequested(QFileInfo(m_pendingPath).fileName());
        return;
    }
    // With no file to replace, the question is skipped and the same last step runs directly.
    confirmOverwrite();
}

void CashierReportViewModel::confirmOverwrite()
{
    // Empties the stored path while taking it, so a second confirmation passes an empty path,
    // which saveExportAsync ignores.
    const QString path = std::exchange(m_pendingPath, QString());
    saveExportAsync(path);
}

QCoro::Task<> CashierReportViewModel::saveExportAsync(QString path)
{
    if (!hasContext() || !m_pendingExport || m_exporting || path.isEmpty())
        co_return;
    // Copied and cleared before the wait: the running export keeps its own layout and period, and
    // the request cannot be used twice.
    const PendingExport pending = *m_pendingExport;
    m_pendingExport.reset();
    BusyScope busy(this, [this](bool on) { setExporting(on); });
    AppContext& context = app();
    try {
        const QString saved = co_await ExportService::exportToFile(
            pending.layout, connectorFor(context.database()), pending.period, path);
        // The screen may have closed during the write; the file is then finished without a
        // message.
        if (!busy.alive())
            co_return;
        context.messages().showSuccess(translated<CashierReportViewModel>(kSavedPrefix) + saved);
    } catch (const std::exception& e) {
        // Also in the start-up log, for whoever looks into it later.
        qWarning("[Export] %s", qPrintable(exceptionMessage(e)));
        if (busy.alive())
            showError(exceptionMessage(e));
    }
}

void CashierReportViewModel::setReprintingId(qint64 id)
{
    // No signal for an unchanged id, so bindings are not evaluated for nothing.
    if (m_reprintingId == id)
        return;
    m_reprintingId = id;
    emit reprintingIdChanged();
}

void CashierReportViewModel::setExporting(bool value)
{
    if (m_exporting == value)
        return;
    m_exporting = value;
    emit exportingChanged();
}

} // namespace zolvo
