#include "printing/process_runner.h"

#include "printing/print_errors.h"

#include <QCoroProcess>
#include <QProcess>
#include <QStandardPaths>

namespace zolvo {

namespace {
// A killed child is gone at once; this only keeps a stuck kernel from holding the job too.
constexpr std::chrono::milliseconds kReapLimit{2000};
} // namespace

QString ProcessOutcome::timeoutText(const QString& program, std::chrono::milliseconds limit)
{
    return QStringLiteral("%1 did not finish within %2 s")
        .arg(program, QString::number(double(limit.count()) / 1000.0));
}

QCoro::Task<ProcessOutcome> runProcess(QString program, QStringList arguments,
                                       std::chrono::milliseconds limit)
{
    // Resolve through the search path ourselves, so a program name can never be taken for a path
    // relative to the working folder.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        throw PlatformError(
            QStringLiteral("Cannot start %1: program not found on the search path").arg(program));

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!co_await qCoro(process).start())
        throw PlatformError(QStringLiteral("Cannot start %1: %2").arg(program, process.errorString()));

    ProcessOutcome outcome;
    if (!co_await qCoro(process).waitForFinished(limit)) {
        process.kill();
        co_await qCoro(process).waitForFinished(kReapLimit);
        outcome.timedOut = true;
    }
    // A crashed or killed child has no exit code of its own; it must never read as success.
    outcome.exitCode =
        outcome.timedOut || process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    outcome.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    outcome.standardError = QString::fromUtf8(process.readAllStandardError());
    co_return outcome;
}

} // namespace zolvo
