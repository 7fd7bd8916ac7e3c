/*
 * Writes a byte array to temporary files and runs the spooler's command on them, which makes one
 * print job. sendRawBytes drives the sequence: it takes a stamp and the temporary folder, has
 * createSpoolJobFiles claim and fill the names, passes the paths to the spooler and awaits the
 * process. The exit code alone decides success; any code but 0 is logged and then thrown as a
 * PrintError. JobFilesCleanup keeps its own copy of the paths across the awaits, so the files
 * outlast both the process and the log step.
 */
#include "printing/raw_spool_job.h"

#include "printing/print_console.h"
#include "printing/print_errors.h"
#include "utils/app_paths.h"
#include "utils/time_util.h"

#include <QDir>
#include <QFile>

namespace zolvo {

namespace {

// Removes the job's files when the job ends, whichever way it ends; a file that cannot be removed
// does not change the outcome.
class JobFilesCleanup
{
public:
    explicit JobFilesCleanup(const SpoolJobFiles& files) : m_files(files) {}
    ~JobFilesCleanup()
    {
        QFile::remove(m_files.dataFile);
        if (!m_files.helperFile.isEmpty())
            QFile::remove(m_files.helperFile);
    }
    JobFilesCleanup(const JobFilesCleanup&) = delete;
    JobFilesCleanup& operator=(const JobFilesCleanup&) = delete;

private:
    SpoolJobFiles m_files;
};

void writeAll(QFile& file, const QByteArray& bytes)
{
    // QFile buffers its writes, so a full disk may show only at the flush; without that check a
    // cut-off job could go to the printer.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

SpoolJobFiles createSpoolJobFiles(const QString& folder, qint64 stamp, const QByteArray& bytes,
                                  const platform::Spooler& spooler)
{
    const QString suffix = spooler.helperFileSuffix();
    constexpr int kMaxAttempts = 1000;
    // Tries the plain stem first, then "_1" up to "_999", and gives up with the error at the end.
    for (int n = 0; n < kMaxAttempts; ++n) {
        QString base = QStringLiteral("rawjob_%1").arg(stamp);
        if (n > 0)
            base += QStringLiteral("_%1").arg(n);
        const QString stem = QDir::toNativeSeparators(QDir(folder).filePath(base));

        QFile data(stem + QStringLiteral(".bin"));
        // NewOnly checks for the name and creates the file in one step, so two jobs cannot both
        // claim it. A name already taken moves on to the next number; any other failure, such as a
        // folder without write access, would repeat for each name and is thrown at once.
        if (!data.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (data.exists())
                continue;
            throw PlatformError(
                QStringLiteral("Cannot create %1: %2").arg(data.fileName(), data.errorString()));
        }
        SpoolJobFiles files{data.fileName(), {}};
        if (!suffix.isEmpty()) {
            QFile helper(stem + suffix);
            // Both files must share one stem, so when the helper's name is taken the data file
            // just created is given up and the next number is tried for both.
            if (!helper.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                const bool taken = helper.exists();
                data.close();
                data.remove();
                if (taken)
                    continue;
                throw PlatformError(
                    QStringLiteral("Cannot create %1: %2").arg(helper.fileName(), helper.errorString()));
            }
            files.helperFile = helper.fileName();
            try {
                writeAll(data, bytes);
                writeAll(helper, spooler.helperFileContent());
            } catch (...) {
                // Closed first because Windows does not delete an open file; the cleanup object
                // then removes both files as the exception leaves this block.
                data.close();
                helper.close();
                JobFilesCleanup cleanup(files);
                throw;
            }
            return files;
        }
        try {
            writeAll(data, bytes);
        } catch (...) {
            data.close();
            JobFilesCleanup cleanup(files);
            throw;
        }
        return files;
    }
    throw PlatformError(QStringLiteral("Cannot create a print job file in %1").arg(folder));
}

// The parameters come by value because the coroutine suspends: references could outlive the
// caller's objects.
QCoro::Task<bool> sendRawBytes(std::shared_ptr<const platform::Spooler> spooler, QString printer,
                               QByteArray bytes)
{
    const qint64 stamp = localNow().toMSecsSinceEpoch();
    const QString folder = QDir::tempPath();
    // Qt answers an empty path when TMPDIR names a missing folder; job files must never land in
    // whatever the working folder happens to be.
    if (folder.isEmpty() || !QDir(folder).exists())
        throw PlatformError(
            QStringLiteral("The temporary folder does not exist: %1").arg(qEnvironmentVariable("TMPDIR")));

    qCDebug(lcPrintJob).noquote() << "[Print] Printer   :" << printer;
    qCDebug(lcPrintJob).noquote() << "[Print] Data size :" << bytes.size() << "bytes";

    const SpoolJobFiles files = createSpoolJobFiles(folder, stamp, bytes, *spooler);
    JobFilesCleanup cleanup(files);
    qCDebug(lcPrintJob).noquote() << "[Print] Temp file :" << files.dataFile;

    const platform::SpoolCommand command = spooler->jobCommand(printer, files.dataFile, files.helperFile);
    const qsizetype helperSize = spooler->helperFileContent().size();
    if (helperSize > 0)
        qCDebug(lcPrintJob).noquote()
            << QStringLiteral("[Print] Running PowerShell (UTF-8 BOM, %1B)...").arg(helperSize);
    else
        qCDebug(lcPrintJob).noquote() << QStringLiteral("[Print] Running %1...").arg(command.program);

    ProcessOutcome outcome = co_await runProcess(command.program, command.arguments);
    const QString out = outcome.standardOutput.trimmed();
    const QString err = outcome.standardError.trimmed();
    qCDebug(lcPrintJob).noquote() << "[Print] Exit   :" << outcome.exitCode;
    qCDebug(lcPrintJob).noquote() << "[Print] Stdout :" << out;
    if (!err.isEmpty())
        qCDebug(lcPrintJob).noquote() << "[Print] Stderr :" << err;

    if (outcome.exitCode == 0)
        co_return true;

    // Awaited before the throw, while the cleanup object still keeps the job's files on disk.
    co_await writePrintErrorLog(bytes.size(), printer, outcome, spooler, files);
    throw PrintError(QStringLiteral("Print failed: ") + (err.isEmpty() ? out : err));
}

} // namespace zolvo
