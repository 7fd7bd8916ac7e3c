/*
 * Appends a block about a print process's outcome to a log file named after the day.
 * writePrintErrorLog fixes the time, makes the folder, awaits the system probe, has
 * printErrorLogBlock build the text and writes it as UTF-8. A std::exception on the way ends as a
 * console line, so a log that cannot be written does not raise a second failure.
 */
#include "printing/print_console.h"
#include "printing/print_errors.h"
#include "printing/raw_spool_job.h"
#include "utils/app_paths.h"
#include "utils/time_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zolvo {

QString printErrorLogPath(const QDate& day)
{
    const QString folder = QDir(AppPaths::appDataRoot()).filePath(QStringLiteral("logs"));
    return QDir::toNativeSeparators(QDir(folder).filePath(
        QStringLiteral("print-error-%1.log").arg(day.toString(QStringLiteral("yyyyMMdd")))));
}

QString printErrorLogBlock(const QDateTime& time, const QString& printer, qsizetype byteCount,
                           const QString& systemInfo, const ProcessOutcome& outcome, const QString& head)
{
    // Each line is filled by its own arg() call, so a "%1" inside the printer name or the child's
    // output stays as it is.
    QString block;
    // yyyy-MM-ddTHH:mm:ss.zzz is 10 + 1 + 12 = 23 characters, so a zone suffix such as Z is cut
    // off.
    block += QStringLiteral("=== %1 ===\n").arg(time.toString(Qt::ISODateWithMs).left(23));
    block += QStringLiteral("Printer    : %1\n").arg(printer);
    block += QStringLiteral("Data size  : %1 bytes\n").arg(byteCount);
    block += QStringLiteral("System info: %1\n").arg(systemInfo);
    block += QStringLiteral("Exit code  : %1\n").arg(outcome.exitCode);
    block += QStringLiteral("Stderr     : %1\n").arg(outcome.standardError.trimmed());
    block += QStringLiteral("Stdout     : %1\n").arg(outcome.standardOutput.trimmed());
    block += head;
    block += QStringLiteral("=== end ===\n\n");
    return block;
}

// The arguments come by value because the coroutine may outlive its caller's locals while it is
// suspended at co_await.
QCoro::Task<> writePrintErrorLog(qsizetype byteCount, QString printer, ProcessOutcome outcome,
                                 std::shared_ptr<const platform::Spooler> spooler, SpoolJobFiles files)
{
    QString path;
    try {
        const QDateTime now = localNow();
        path = printErrorLogPath(now.date());
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw PlatformError(QStringLiteral("Cannot create the folder of %1").arg(path));
        const QString systemInfo = co_await spooler->probeSystemInfo();
        const QString block =
            printErrorLogBlock(now, printer, byteCount, systemInfo, outcome,
                               spooler->errorLogHead(printer, files.dataFile, files.helperFile));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            throw PlatformError(file.errorString());
        const QByteArray utf8 = block.toUtf8();
        // write() may only fill a buffer; flush() brings a disk error out before success is
        // reported.
        if (file.write(utf8) != utf8.size() || !file.flush())
            throw PlatformError(file.errorString());
    } catch (const std::exception& e) {
        ZOLVO_PRINT_LOG(lcPrint) << "Failed to write error log: " << exceptionMessage(e);
        co_return;
    }
    ZOLVO_PRINT_LOG(lcPrint) << "Error log written: " << path;
}

} // namespace zolvo
