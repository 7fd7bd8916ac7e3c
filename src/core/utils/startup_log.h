#pragma once

#include <QString>
#include <exception>

namespace zolvo {

/// The plain-text diagnostic log of one start ("startup.log" in the data folder). Never throws.
class StartupLog
{
public:
    /// The previous run's log, kept beside "startup.log" in the data folder.
    static inline const QString kPreviousName = QStringLiteral("startup-previous.log");

    /// Finds the log path, keeps the previous run's log as kPreviousName, starts the file afresh
    /// and writes the header. A failure leaves logging off.
    static void init();
    /// Appends one "[time] message" entry and flushes it to disk at once.
    static void log(const QString& message);
    /// "ERROR [source]: Type: text", then "STACK:\n" + trace when a trace is given.
    static void error(const QString& source, const QString& typeName, const QString& message,
                      const QString& trace = {});
    static void error(const QString& source, const std::exception& e, const QString& trace = {});
    /// The log file's path, or empty while logging is off.
    static QString path();
    /// Turns logging off and forgets the path (tests).
    static void reset();

    /// The log's time form: local ISO 8601 with milliseconds, plus microseconds when not zero.
    static QString isoTimestamp();
};

} // namespace zolvo
