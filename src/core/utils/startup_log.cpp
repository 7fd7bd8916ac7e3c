/*
 * Keeps a text log whose one piece of shared state is the file path; an empty path means logging
 * is off. init() sets the path, moves the last log aside, empties the file and writes the header,
 * so messages logged before it are dropped. log() stamps a message and hands it to appendLine(),
 * which opens the file anew for each entry. Both error() forms end in log() and obey the same
 * switch.
 */
#include "utils/startup_log.h"

#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace zolvo {

namespace {
// A static inside the function is built on first use, so the path exists however early the first
// call comes.
QString& logPath()
{
    static QString path;
    return path;
}

void appendLine(const QString& entry)
{
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(entry.toUtf8());
    file.flush();
    // The entry must be on disk even if the process dies a moment later.
#if defined(Q_OS_UNIX)
    file.close();
#endif
}
} // namespace

QString StartupLog::isoTimestamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    // One reading of the clock feeds both parts of the text. A count ending in 123007 gives ".123"
    // from the milliseconds and "007" from the rest, padded to three digits; one ending in 123000
    // gives just ".123".
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const int extraMicros = static_cast<int>(micros % 1000);
    if (extraMicros != 0)
        text += QStringLiteral("%1").arg(extraMicros, 3, 10, QLatin1Char('0'));
    return text;
}

void StartupLog::init()
{
    try {
        const QDir folder(AppPaths::appDataRoot());
        const QString path = folder.filePath(QStringLiteral("startup.log"));
        logPath() = path;
        // The run before this one may have crashed: its log stays readable beside the new one.
        if (QFileInfo(path).size() > 0) {
            std::error_code ignored;
            // The error_code form reports a failed move instead of throwing, so the new log is
            // still started. A log kept from an earlier run is replaced.
            std::filesystem::rename(QFile::encodeName(path).toStdString(),
                                    QFile::encodeName(folder.filePath(kPreviousName)).toStdString(), ignored);
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.close();
        log(QStringLiteral("=== startup ") + isoTimestamp() + QStringLiteral(" ==="));
        log(QStringLiteral("os         : ") + QSysInfo::prettyProductName() + QStringLiteral(" (") +
            QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u')');
        log(QStringLiteral("exe        : ") + QCoreApplication::applicationFilePath());
        log(QStringLiteral("locale     : ") + QLocale::system().name());
        log(QStringLiteral("numberOfProc: ") + QString::number(QThread::idealThreadCount()));
    } catch (...) {
        // Logging must never stop the program; without a folder there is simply no log.
    }
}

void StartupLog::log(const QString& message)
{
    // This test is the off switch: before init() and after reset() the path is empty and the
    // message is dropped.
    if (logPath().isEmpty())
        return;
    try {
        appendLine(u'[' + isoTimestamp() + QStringLiteral("] ") + message + u'\n');
    } catch (...) {
    }
}

void StartupLog::error(const QString& source, const QString& typeName, const QString& message,
                       const QString& trace)
{
    log(QStringLiteral("ERROR [") + source + QStringLiteral("]: ") + typeName + QStringLiteral(": ") +
        message);
    // The trace goes in as a second entry with its own time stamp, after the error line.
    if (!trace.isEmpty())
        log(QStringLiteral("STACK:\n") + trace);
}

void StartupLog::error(const QString& source, const std::exception& e, const QString& trace)
{
    error(source, exceptionTypeName(e), exceptionMessage(e), trace);
}

QString StartupLog::path()
{
    return logPath();
}

void StartupLog::reset()
{
    logPath().clear();
}

} // namespace zolvo
