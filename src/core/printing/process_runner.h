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
    int exitCode = -1;      // -1 when the child crashed
    QString standardOutput; // decoded as UTF-8, untrimmed
    QString standardError;  // decoded as UTF-8, untrimmed
};

/// Starts a program found on the search path with each argument passed as one argument (no shell),
/// and waits for it without blocking the event loop. Throws PlatformError when the program cannot be
/// started or outlives `limit` (a negative limit waits for ever).
QCoro::Task<ProcessOutcome> runProcess(QString program, QStringList arguments,
                                       std::chrono::milliseconds limit = std::chrono::milliseconds{-1});

} // namespace zolvo
