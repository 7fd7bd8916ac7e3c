#pragma once

#include "platform/spooler.h"
#include "printing/process_runner.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zolvo {

/// The two temporary files of one spooler job; both are created new, never reused.
struct SpoolJobFiles
{
    QString dataFile;   // "rawjob_" + stamp [+ "_" + n] + ".bin"
    QString helperFile; // the same with the spooler's helper suffix, or empty when it needs none
};

/// Creates the job's files in `folder` from the job stamp and writes the bytes and the spooler's
/// helper text. When a job of the same millisecond already holds a name, "_1", "_2", ... is added,
/// so two jobs never share a file. Throws PlatformError (nothing left behind) when a file cannot be
/// written.
SpoolJobFiles createSpoolJobFiles(const QString& folder, qint64 stamp, const QByteArray& bytes,
                                  const platform::Spooler& spooler);

/// Delivers `bytes` unchanged to the installed printer as one RAW job through `spooler`.
/// Returns true when the spooler took the job (exit code 0). Throws PrintError "Print failed: ..."
/// when the spooler refused it (after appending a block to the print error log), PlatformError
/// when files or the spooler program fail. The temporary files are gone on every outcome.
QCoro::Task<bool> sendRawBytes(std::shared_ptr<const platform::Spooler> spooler, QString printer,
                               QByteArray bytes);

/// The path of the daily print error log for `day`: data folder, "logs", "print-error-yyyyMMdd.log".
QString printErrorLogPath(const QDate& day);

/// One block of the print error log, ended by an empty line.
QString printErrorLogBlock(const QDateTime& time, const QString& printer, qsizetype byteCount,
                           const QString& systemInfo, const ProcessOutcome& outcome, const QString& head);

/// Appends the block of a failed job to today's print error log. Never throws: a failure to write
/// only leaves a console line.
QCoro::Task<> writePrintErrorLog(qsizetype byteCount, QString printer, ProcessOutcome outcome,
                                 std::shared_ptr<const platform::Spooler> spooler, SpoolJobFiles files);

} // namespace zolvo
