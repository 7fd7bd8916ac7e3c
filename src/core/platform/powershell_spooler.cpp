/*
 * Lists printers, prepares print jobs and gathers diagnostics through Windows PowerShell. Listing
 * and the probe run short inline commands and wait for them. A job needs a script file instead:
 * helperFileContent supplies its bytes, and jobCommand receives its path and returns the command
 * without running it. Listing throws PlatformError on failure, while the probe returns a fixed
 * text.
 */
#include "platform/powershell_spooler.h"

#include "printing/print_errors.h"
#include "printing/process_runner.h"

namespace zolvo::platform {

namespace {
const QString kPowerShell = QStringLiteral("powershell");
constexpr std::chrono::seconds kProbeLimit{30};
constexpr qsizetype kLogHeadLength = 1000;

// The output encoding is set before anything is printed, so printer names outside the console's
// code page arrive as UTF-8. The last expression writes one name per line, the listing that
// installedPrinters parses.
const QString kListPrinters =
    QStringLiteral("[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false; "
                   "Add-Type -AssemblyName System.Drawing; "
                   "[System.Drawing.Printing.PrinterSettings]::InstalledPrinters");
} // namespace

QCoro::Task<QStringList> PowerShellSpooler::installedPrinters() const
{
    // (gcc 12 cannot take a braced list inside a co_await expression, hence the named lists.)
    const QStringList arguments{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                QStringLiteral("-Command"), kListPrinters};
    const ProcessOutcome outcome = co_await runProcess(kPowerShell, arguments, kProbeLimit);
    // Tested before the exit code so that the message names the time limit instead of quoting an
    // error output that may be empty.
    if (outcome.timedOut)
        throw PlatformError(QStringLiteral("Cannot list printers: %1")
                                .arg(ProcessOutcome::timeoutText(kPowerShell, kProbeLimit)));
    if (outcome.exitCode != 0)
        throw PlatformError(QStringLiteral("Cannot list printers: %1").arg(outcome.standardError.trimmed()));
    co_return printerNamesFromListing(outcome.standardOutput);
}

// The mark is added here and not in scriptText(), so the script excerpt in the error log does not
// begin with it.
QByteArray PowerShellSpooler::helperFileContent() const
{
    // Windows PowerShell reads a script without a byte order mark in the ANSI code page.
    return QByteArray("\xEF\xBB\xBF") + scriptText().toUtf8();
}

// Order matters: PowerShell hands everything after the -File path to the script, so its own
// switches must come first. -P and -F then fill the script's two mandatory parameters. Bypass
// applies to this one process and lets the script file run where the execution policy would
// otherwise refuse it.
SpoolCommand PowerShellSpooler::jobCommand(const QString& printer, const QString& dataFile,
                                           const QString& helperFile) const
{
    return {kPowerShell,
            {QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
             QStringLiteral("-InputFormat"), QStringLiteral("None"), QStringLiteral("-OutputFormat"),
             QStringLiteral("Text"), QStringLiteral("-NonInteractive"), QStringLiteral("-File"), helperFile,
             QStringLiteral("-P"), printer, QStringLiteral("-F"), dataFile}};
}

QCoro::Task<QString> PowerShellSpooler::probeSystemInfo() const
{
    try {
        const QStringList arguments{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                    QStringLiteral("-Command"), probeExpression()};
        const ProcessOutcome outcome = co_await runProcess(kPowerShell, arguments, kProbeLimit);
        // A timeout counts as a failed probe even if some output arrived. A non-zero exit code
        // does not: the output is returned as it is, possibly empty.
        if (outcome.timedOut)
            co_return QStringLiteral("(probe failed)");
        co_return outcome.standardOutput.trimmed();
    } catch (...) {
        co_return QStringLiteral("(probe failed)");
    }
}

// Logs the start of the script, at most 1000 characters, in place of the command. The truncation
// note is added whatever the script's length.
QString PowerShellSpooler::errorLogHead(const QString&, const QString&, const QString&) const
{
    return QStringLiteral("--- PS1 head ---\n") + scriptText().left(kLogHeadLength) +
           QStringLiteral("\n... (truncated)\n");
}

} // namespace zolvo::platform
