/*
 * Loads the shifts of a chosen period into the list model and writes that list to a file. Choosing
 * another period reloads at once, and the total is summed from the rows the model holds. An export
 * runs in steps: a request asks the screen for a file name, the chosen file may need an overwrite
 * confirmation, and then a coroutine writes it. The pending flag and path link these steps, and
 * cancelling clears both.
 */
#include "viewmodels/shift_history_view_model.h"

#include "app_context.h"
#include "printing/shift_report_renderer.h"
#include "services/export_service.h"
#include "services/screen_texts.h"
#include "services/shift_export.h"
#include "services/shift_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "utils/time_util.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace zolvo {

ShiftHistoryViewModel::ShiftHistoryViewModel(QObject* parent)
    : ViewModel(parent), m_model(new ShiftHistoryModel(this))
{
}

ReportPeriod ShiftHistoryViewModel::currentPeriod() const
{
    // Resolved against the clock on every call, so a screen left open past midnight gets the new
    // day's range at its next load.
    return SalesReport::resolve(m_option, localNow());
}

void ShiftHistoryViewModel::selectPeriod(const QString& name)
{
    const std::optional<RangeOption> option = SalesReport::optionFromName(name);
    // An unknown name, the custom range or the period already chosen changes nothing and triggers
    // no reload.
    if (!option || *option == RangeOption::Custom || *option == m_option)
        return;
    m_option = *option;
    Q_EMIT periodChanged();
    load();
}

void ShiftHistoryViewModel::load()
{
    if (!hasContext())
        return;
    setLoading(true);
    try {
        QList<ShiftSummary> shifts = ShiftService(app().database()).history(currentPeriod());
        // Counted before the list is moved into the model, since the local list can't be relied on
        // afterwards.
        const qsizetype leftOut = std::count_if(shifts.cbegin(), shifts.cend(),
                                                [](const ShiftSummary& s) { return !s.leftOut.isEmpty(); });
        m_model->setShifts(std::move(shifts));
        setLeftOutText(leftOutNote(leftOut));
        setErrorText(QString());
    } catch (const std::exception&) {
        // When reading the history throws, setShifts is not reached and the model keeps the rows
        // it had.
        showCurrentError();
    }
    setLoading(false);
    Q_EMIT listChanged();
}

QString ShiftHistoryViewModel::differenceTotal() const
{
    double total = 0;
    for (const ShiftSummary& s : m_model->shifts())
        if (const std::optional<double> difference = s.difference())
            total += *difference;
    return signedCurrency(total);
}

void ShiftHistoryViewModel::requestExport()
{
    if (m_exporting)
        return;
    // Stays set until a save starts or the export is cancelled; a file chosen without it is
    // ignored.
    m_exportPending = true;
    Q_EMIT saveFileRequested(ScreenTexts::translated(ExportService::kDialogTitle),
                             ShiftExport::historyFileName(currentPeriod()));
}

void ShiftHistoryViewModel::chooseExportFile(const QUrl& file)
{
    if (!m_exportPending)
        return;
    m_pendingPath = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (QFileInfo::exists(m_pendingPath)) {
        Q_EMIT overwriteConfirmationRequested(QFileInfo(m_pendingPath).fileName());
        return;
    }
    confirmOverwrite();
}

void ShiftHistoryViewModel::confirmOverwrite()
{
    // Taking the path out leaves the member empty, so a second confirmation passes an empty path
    // and saveExportAsync returns at once.
    runDetached(saveExportAsync(std::exchange(m_pendingPath, QString())),
                QStringLiteral("ShiftHistory.export"));
}

void ShiftHistoryViewModel::cancelExport()
{
    m_exportPending = false;
    m_pendingPath.clear();
}

QCoro::Task<> ShiftHistoryViewModel::saveExportAsync(QString path)
{
    if (!hasContext() || !m_exportPending || m_exporting || path.isEmpty())
        co_return;
    m_exportPending = false;
    AppContext& context = app();
    BusyScope busy(this, [this](bool on) {
        m_exporting = on;
        Q_EMIT exportingChanged();
    });
    try {
        // The list as the owner sees it, read afresh: an open shift's figures move on.
        load();
        // The rows are built before the wait, so reloading the list while the file is being
        // written doesn't alter what is written.
        QList<QStringList> rows = ShiftExport::historyRows(m_model->shifts());
        const QString saved = co_await ShiftExport::write(std::move(rows), path);
        // The screen may have gone during the write, so its members are used after the wait only
        // while the scope is alive.
        if (busy.alive())
            context.messages().showSuccess(tr("✓ ບັນທຶກໄປ: ") + saved);
    } catch (const std::exception& e) {
        qWarning("[Export] %s", qPrintable(exceptionMessage(e)));
        if (busy.alive())
            showError(exceptionMessage(e));
    }
}

} // namespace zolvo
