/*
 * Delivers a finished print stream to a named printer through the machine's spooler. The static
 * chooser copies the printer name, language and time limit out of the settings, so the object
 * needs no settings afterwards; sending checks the name, logs the job and hands over the bytes.
 */
#include "printing/transports/spooler_transport.h"

#include "printing/print_console.h"
#include "printing/print_errors.h"
#include "printing/raw_spool_job.h"
#include "printing/transports/printer_roads.h"
#include "services/print_service.h"

namespace zolvo {

SpoolerTransport::SpoolerTransport(std::shared_ptr<const platform::Spooler> spooler, QString printer,
                                   QString protocol, std::chrono::milliseconds jobLimit)
    : m_spooler(std::move(spooler)), m_printer(std::move(printer)), m_protocol(std::move(protocol)),
      m_jobLimit(jobLimit)
{
}

std::unique_ptr<PrinterTransport> SpoolerTransport::choose(const PrinterTarget& target,
                                                           const PrinterRoadTools& tools)
{
    const PrinterSettings& settings = target.settings;
    // Anything but ESC/POS (TSPL, or the older "windows" value) prints as a TSPL label.
    const QString protocol = settings.usesEscpos() ? PrinterSettings::kEscpos : PrinterSettings::kTspl;
    // Never null and blind to the station, so a kitchen ticket that reaches this road goes to the
    // receipt printer too.
    return std::make_unique<SpoolerTransport>(tools.spooler, settings.receiptPrinterName, protocol,
                                              tools.limits.spoolJob);
}

void SpoolerTransport::checkReady() const
{
    if (m_printer.isEmpty())
        throw PrintError(PrintService::kNoPrinterMessage);
}

QCoro::Task<> SpoolerTransport::send(QByteArray bytes, QString jobName) const
{
    // Checked again here, so a caller that skipped the check gets the PrintError instead of
    // queuing to an empty name.
    checkReady();
    ZOLVO_PRINT_LOG(lcPrint) << jobName << " → \"" << m_printer << "\" (proto=" << m_protocol << ", "
                             << bytes.size() << "B)";
    co_await sendRawBytes(m_spooler, m_printer, std::move(bytes), m_jobLimit);
}

} // namespace zolvo
