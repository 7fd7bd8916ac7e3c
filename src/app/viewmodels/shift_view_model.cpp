/*
 * Drives the shift dialog: opening a shift, paying cash in or out, closing with a counted amount,
 * and printing or exporting the report. The current shift and its summary are reread by refresh
 * after changes, and the figures shown are derived from that summary and the typed amount. Closing
 * switches the dialog to a closed state, in which the final summary is held in place until
 * resetForm. Printing and file writing are coroutines that can outlast the dialog, so they check
 * that it still exists before they touch it.
 */
#include "viewmodels/shift_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "printing/receipt_renderer.h"
#include "printing/shift_report_renderer.h"
#include "services/auth_service.h"
#include "services/export_service.h"
#include "services/payment_rules.h"
#include "services/print_service.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/shift_export.h"
#include "services/shift_service.h"
#include "services/shop_settings_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "utils/time_util.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/screen_text.h"

#include <QDebug>
#include <QFileInfo>
#include <QVariantMap>
#include <utility>

namespace zolvo {

namespace {
const QString kNotCounted = QStringLiteral("—");

// A printer's technical answer is a print failure to the cashier, whatever words the system used.
QString readablePrintFailure(const QString& message)
{
    // An unexpected error or a file problem is replaced by the general print failure text; other
    // readable messages pass through, and the result is translated last.
    QString readable = ReadableErrors::forScreen(message);
    if (readable == ReadableErrors::kUnexpected || readable.endsWith(ReadableErrors::kFileProblem))
        readable = ReadableErrors::kPrintFailed;
    return ScreenTexts::translated(readable);
}
} // namespace

ShiftViewModel::ShiftViewModel(QObject* parent) : ViewModel(parent) {}

void ShiftViewModel::contextReady()
{
    refresh();
}

std::optional<qint64> ShiftViewModel::userId() const
{
    // No signed-in user gives no id, and the shift operations are handed that absence as it is.
    if (!hasContext() || !app().auth().currentUser())
        return std::nullopt;
    return app().auth().currentUser()->id;
}

QString ShiftViewModel::shiftText() const
{
    // After the close the dialog still names the shift it shows the Z report of.
    const std::optional<Shift> shown = m_closed && m_summary ? std::optional(m_summary->shift) : m_shift;
    if (!shown)
        return {};
    QString text = tr("ກະ #%1 · ເປີດ %2").arg(shown->id).arg(ScreenFormat::dateTime(shown->openedAt));
    if (!shown->openedByName.isEmpty())
        text += QStringLiteral(" · ") + shown->openedByName;
    if (shown->closedAt)
        text += tr(" · ປິດ ") + ScreenFormat::dateTime(*shown->closedAt);
    return text;
}

void ShiftViewModel::setAmountText(const QString& text)
{
    if (m_amountText == text)
        return;
    m_amountText = text;
    Q_EMIT amountTextChanged();
    // Also covers the counted amount shown for cash, which comes from the typed text while the
    // shift is open.
    Q_EMIT figuresChanged(); // the difference follows the count as it is typed
}

void ShiftViewModel::setReasonText(const QString& text)
{
    if (m_reasonText == text)
        return;
    m_reasonText = text;
    Q_EMIT reasonTextChanged();
}

void ShiftViewModel::setFormError(const QString& text)
{
    if (m_formError == text)
        return;
    m_formError = text;
    Q_EMIT formErrorChanged();
}

void ShiftViewModel::setPrintResult(const QString& text, bool failed)
{
    // Announced without comparing to the old text, unlike the other setters, so a repeated result
    // is signalled again.
    m_printText = text;
    m_printFailed = failed;
    Q_EMIT printTextChanged();
}

void ShiftViewModel::setPrinting(bool on)
{
    if (m_printing == on)
        return;
    m_printing = on;
    Q_EMIT printingChanged();
}

std::optional<double> ShiftViewModel::typedAmount() const
{
    // Thousands separators as the cash field takes them; an empty field is no amount at all.
    QString text = m_amountText;
    // "1,500,000" reaches the parser as "1500000". Text that is blank once the commas are gone
    // yields no amount, which callers treat differently from a typed 0.
    text.remove(u',');
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return PaymentRules::parsePlainDecimal(text);
}

void ShiftViewModel::setSummary(std::optional<ShiftSummary> summary, bool closed)
{
    // The summary and the closed flag are both set before the one signal, because the figures read
    // them together and a listener must not see a final summary treated as an open one.
    m_summary = std::move(summary);
    m_closed = closed;
    Q_EMIT figuresChanged();
}

void ShiftViewModel::refresh()
{
    if (!hasContext())
        return;
    try {
        ShiftService shifts(app().database());
        m_shift = shifts.currentShift();
        Q_EMIT shiftChanged();
        if (m_closed)
            return; // the Z of the shift just closed stays until the dialog is reset
        // Without an open shift the summary is cleared, which empties the rows and texts built
        // from it.
        setSummary(m_shift ? std::optional(shifts.summary(m_shift->id)) : std::nullopt, false);
    } catch (const std::exception&) {
        showCurrentError();
    }
}

void ShiftViewModel::resetForm()
{
    setAmountText(QString());
    setReasonText(QString());
    setFormError(QString());
    setPrintResult(QString(), false);
    // Has to be cleared before refresh, which otherwise returns early and leaves the closed
    // shift's summary in place.
    m_closed = false;
    refresh();
}

bool ShiftViewModel::openShift()
{
    if (!hasContext())
        return false;
    const std::optional<double> amount = typedAmount();
    // A typed 0 passes this check, since it is an amount; an empty field does not.
    if (!amount) {
        setFormError(translated<ShiftViewModel>(kAmountNeeded));
        return false;
    }
    try {
        ShiftService(app().database()).openShift(*amount, userId());
    } catch (const Error& e) {
        setFormError(ScreenTexts::translated(ReadableErrors::forScreen(e)));
        refresh(); // another shift may have been opened meanwhile: show it
        return false;
    } catch (const std::exception& e) {
        setFormError(ScreenTexts::translated(ReadableErrors::forScreen(e)));
        return false;
    }
    setFormError(QString());
    // Brings in the new shift and its summary before the success message appears.
    refresh();
    app().messages().showSuccess(translated<ShiftViewModel>(kOpened));
    return true;
}

bool ShiftViewModel::payIn()
{
    return move(true);
}

bool ShiftViewModel::payOut()
{
    return move(false);
}

bool ShiftViewModel::move(bool in)
{
    if (!hasContext())
        return false;
    const std::optional<double> amount = typedAmount();
    if (!amount) {
        setFormError(translated<ShiftViewModel>(kAmountNeeded));
        return false;
    }
    try {
        ShiftService shifts(app().database());
        if (in)
            shifts.payIn(*amount, m_reasonText, userId());
        else
            shifts.payOut(*amount, m_reasonText, userId());
    } catch (const std::exception& e) {
        setFormError(ScreenTexts::translated(ReadableErrors::forScreen(e)));
        return false;
    }
    setFormError(QString());
    // The movement changes the shift's cash figures, so the summary is read again. The typed
    // amount and reason stay in their fields until resetForm or the screen clears them.
    refresh();
    app().messages().showSuccess(in ? translated<ShiftViewModel>(kPaidIn)
                                    : translated<ShiftViewModel>(kPaidOut));
    return true;
}

QVariantList ShiftViewModel::methodRows() const
{
    QVariantList out;
    if (!m_summary)
        return out;
    for (const MethodTotal& line : m_summary->methods) {
        // Cash is the one method compared with a count. For the others the expected figure is
        // simply the amount taken, and the counted and difference columns show a dash.
        const bool cash = line.method == payment_method::kCash;
        out << QVariantMap{
            {QStringLiteral("code"), line.method},
            {QStringLiteral("label"), ScreenTexts::translated(methodLabel(line.method))},
            {QStringLiteral("payments"), line.payments},
            {QStringLiteral("amount"), ScreenFormat::currency(line.amount)},
            {QStringLiteral("expected"), cash ? expectedText() : ScreenFormat::currency(line.amount)},
            {QStringLiteral("counted"), cash ? countedText() : kNotCounted},
            {QStringLiteral("difference"), cash ? differenceText() : kNotCounted}};
    }
    return out;
}

QVariantList ShiftViewModel::cashRows() const
{
    QVariantList out;
    if (!m_summary)
        return out;
    // Labels arrive untranslated and are translated here, while amounts arrive already formatted.
    const auto row = [&out](const QString& label, const QString& amount) {
        out << QVariantMap{{QStringLiteral("label"), ScreenTexts::translated(label)},
                           {QStringLiteral("amount"), amount}};
    };
    const ShiftSummary& s = *m_summary;
    row(ShiftReportLabels::kStarting,
        ScreenFormat::storedCurrency(s.shift.openingCash,
                                     s.shift.badValues.contains(QStringLiteral("opening_cash"))));
    row(ShiftReportLabels::kCashReceived, signedCurrency(s.cashReceived));
    // Change and pay-outs are negated because they leave the drawer: 5000 of change is passed on
    // as -5000, so the rows read as a calculation from the starting cash.
    row(ShiftReportLabels::kChange, signedCurrency(-s.changeGiven));
    row(ShiftReportLabels::kPaidIn, signedCurrency(s.paidIn));
    row(ShiftReportLabels::kPaidOut, signedCurrency(-s.paidOut));
    return out;
}

QString ShiftViewModel::totalText() const
{
    if (!m_summary)
        return {};
    return ScreenFormat::currency(m_summary->totalTaken) + tr(" · %1 ບິນ").arg(m_summary->orders);
}

QString ShiftViewModel::expectedText() const
{
    return m_summary ? ScreenFormat::currency(m_summary->expectedCash) : QString();
}

QString ShiftViewModel::countedText() const
{
    // After the close the stored count is shown, so later typing in the amount field doesn't alter
    // the final figure.
    if (m_closed && m_summary && m_summary->countedCash)
        return ScreenFormat::currency(*m_summary->countedCash);
    const std::optional<double> typed = typedAmount();
    return typed ? ScreenFormat::currency(*typed) : QString();
}

QString ShiftViewModel::differenceText() const
{
    if (!m_summary)
        return {};
    if (m_closed && m_summary->difference())
        return signedCurrency(*m_summary->difference());
    const std::optional<double> typed = typedAmount();
    // The live difference while the cashier types: 498,000 counted against 500,000 expected gives
    // -2,000. With no amount typed the text is empty rather than a shortage of the whole drawer.
    return typed ? signedCurrency(*typed - m_summary->expectedCash) : QString();
}

int ShiftViewModel::differenceSign() const
{
    if (!m_summary)
        return 0;
    // A closed shift uses its stored difference and an open one the typed count, so the sign
    // follows the same source as the difference text.
    std::optional<double> difference = m_closed ? m_summary->difference() : std::nullopt;
    if (!m_closed) {
        if (const std::optional<double> typed = typedAmount())
            difference = *typed - m_summary->expectedCash;
    }
    // Under one kip either way is treated as right, the same limit as in the shift history: 0.4
    // gives 0, -2000 gives -1.
    if (!difference || std::abs(*difference) < 1)
        return 0;
    return *difference < 0 ? -1 : 1;
}

void ShiftViewModel::closeShift()
{
    runDetached(closeShiftAsync(), QStringLiteral("ShiftDialog.close"));
}

QCoro::Task<> ShiftViewModel::closeShiftAsync()
{
    // A close already under way, a dialog showing a closed shift, or no summary to close ends the
    // call here without a message.
    if (!hasContext() || busy() || m_closed || !m_summary)
        co_return;
    const std::optional<double> counted = typedAmount();
    if (!counted) {
        setFormError(translated<ShiftViewModel>(kAmountNeeded));
        co_return;
    }
    AppContext& app = this->app(); // outlives every screen
    BusyScope busy(this, [this](bool on) { setBusy(on); });
    ShiftSummary z;
    try {
        // The shift id comes from the summary on screen, so the shift being closed is the one
        // whose figures the cashier counted against.
        const ShiftClosing closing{m_summary->shift.id, *counted, userId()};
        z = ShiftService(app.database()).closeShift(closing);
    } catch (const std::exception& e) {
        // The shift and summary are left untouched on failure, so the cashier can correct the
        // amount and try again.
        setFormError(ScreenTexts::translated(ReadableErrors::forScreen(e)));
        co_return;
    }
    setFormError(QString());
    // From here the dialog has no current shift. shiftText takes its shift from the closed summary
    // instead, which is why the summary is set before shiftChanged is emitted.
    m_shift.reset();
    setSummary(z, true);
    Q_EMIT shiftChanged();

    // The close is stored; the printout only reports how it went.
    setPrinting(true);
    const std::optional<ShopSettings> shop = app.shopSettings().settings();
    const PrintResult printed = co_await app.printService().printShiftReport(z, shop, true);
    // The dialog may have been destroyed while the printer worked, and no member may be used after
    // that.
    if (!busy.alive())
        co_return;
    setPrinting(false);
    if (printed.success) {
        setPrintResult(QStringLiteral("✓ ") + ScreenTexts::translated(printed.message), false);
        app.messages().showSuccess(translated<ShiftViewModel>(kClosedMessage));
    } else {
        const QString readable = readablePrintFailure(printed.message);
        // The text says both that the close went through and that the paper did not, and it is
        // shown as a warning, so the cashier doesn't try to close again. printReport can print the
        // same summary once more.
        setPrintResult(QStringLiteral("⚠ ") + translated<ShiftViewModel>(kClosedButNotPrinted) + readable,
                       true);
        app.messages().showWarning(translated<ShiftViewModel>(kClosedButNotPrinted) + readable);
    }
}

void ShiftViewModel::printReport()
{
    runDetached(printReportAsync(), QStringLiteral("ShiftDialog.print"));
}

QCoro::Task<> ShiftViewModel::printReportAsync()
{
    // The printing flag is also set during the printout that follows a close, so a second report
    // can't start alongside it.
    if (!hasContext() || m_printing || !m_summary)
        co_return;
    AppContext& app = this->app();
    if (!m_closed)
        refresh(); // the X report of this moment, not of when the dialog opened
    // The refresh above clears the summary when no shift is open any more, so the check before it
    // is not enough.
    if (!m_summary)
        co_return;
    BusyScope printing(this, [this](bool on) { setPrinting(on); });
    // Summary and closed flag are copied before the wait, so resetting the form meanwhile changes
    // neither the printed report nor the title used in a failure message.
    const ShiftSummary summary = *m_summary;
    const bool closing = m_closed;
    const std::optional<ShopSettings> shop = app.shopSettings().settings();
    const PrintResult printed = co_await app.printService().printShiftReport(summary, shop, closing);
    if (!printing.alive())
        co_return;
    if (printed.success)
        setPrintResult(QStringLiteral("✓ ") + ScreenTexts::translated(printed.message), false);
    else
        setPrintResult(QStringLiteral("⚠ ") + shiftReportTitle(closing) + tr(" ພິມບໍ່ອອກ — ") +
                           readablePrintFailure(printed.message),
                       true);
}

void ShiftViewModel::requestExport()
{
    if (!m_summary)
        return;
    // An open shift is reread so that the export starts from current figures; a closed one keeps
    // its final summary.
    if (!m_closed)
        refresh();
    if (!m_summary)
        return;
    m_exportPending = true;
    Q_EMIT saveFileRequested(ScreenTexts::translated(ExportService::kDialogTitle),
                             ShiftExport::reportFileName(*m_summary, m_closed, localNow()));
}

void ShiftViewModel::chooseExportFile(const QUrl& file)
{
    if (!m_exportPending)
        return;
    // A file URL becomes a local path; other URLs are kept as their full text.
    m_pendingPath = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (QFileInfo::exists(m_pendingPath)) {
        // The path waits in m_pendingPath until confirmOverwrite or cancelExport is called; the
        // signal carries just the file name for the question.
        Q_EMIT overwriteConfirmationRequested(QFileInfo(m_pendingPath).fileName());
        return;
    }
    confirmOverwrite();
}

void ShiftViewModel::confirmOverwrite()
{
    // The path is taken out of the member, so confirming twice starts one write: the second call
    // passes an empty path and returns at once.
    runDetached(saveExportAsync(std::exchange(m_pendingPath, QString())),
                QStringLiteral("ShiftDialog.export"));
}

void ShiftViewModel::cancelExport()
{
    m_exportPending = false;
    m_pendingPath.clear();
}

QCoro::Task<> ShiftViewModel::saveExportAsync(QString path)
{
    if (!hasContext() || !m_exportPending || !m_summary || path.isEmpty())
        co_return;
    // Cleared before the wait, so one request leads to at most one write.
    m_exportPending = false;
    AppContext& app = this->app();
    // Built while the view model surely exists; the write then works on its own rows and needs
    // nothing from the dialog.
    QList<QStringList> rows = ShiftExport::reportRows(*m_summary, m_closed);
    // Becomes null if the dialog is destroyed during the write, which a plain this pointer would
    // not show.
    QPointer<ShiftViewModel> self(this);
    try {
        const QString saved = co_await ShiftExport::write(std::move(rows), path);
        // Goes through the application's message center, so the owner of the file learns of the
        // save even after the dialog has closed.
        app.messages().showSuccess(translated<ShiftViewModel>(kSavedPrefix) + saved);
    } catch (const std::exception& e) {
        qWarning("[Export] %s", qPrintable(exceptionMessage(e)));
        // A failure is shown in the dialog while it exists and otherwise in the message center, so
        // it is reported either way.
        if (self)
            showError(exceptionMessage(e));
        else
            app.messages().showError(exceptionMessage(e));
    }
}

} // namespace zolvo
