#pragma once

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

namespace zolvo {

/// What a finished child process left behind.
struct ProcessOutcome
{
    int exitCode = -1;      // -1 when the child crashed or was stopped
    QString standardOutput; // decoded as UTF-8, untrimmed
    QString standardError;  // decoded as UTF-8, untrimmed
    bool timedOut = false;  // the child outlived its limit and was killed

    /// "PROGRAM did not finish within N s" for a child that timed out.
    static QString timeoutText(const QString& program, std::chrono::milliseconds limit);
};

/// Starts a program found on the search path with each argument passed as one argument (no shell),
/// and waits for it without blocking the event loop. A child that outlives `limit` (a negative
/// limit waits for ever) is killed and answers `timedOut` with what it wrote so far. Throws
/// PlatformError when the program cannot be started.
QCoro::Task<ProcessOutcome> runProcess(QString program, QStringList arguments,
                                       std::chrono::milliseconds limit = std::chrono::milliseconds{-1});

} // namespace zolvo
