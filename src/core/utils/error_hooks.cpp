/*
 * Puts the program's own message handler and terminate handler in front of the ones already set.
 * Toolkit errors and uncaught exceptions are written to the startup log, then control passes to
 * the earlier handler. reportUncaught also serves code outside the terminate path and adds a line
 * on stderr.
 */
#include "utils/error_hooks.h"

#include "utils/errors.h"
#include "utils/stack_trace.h"
#include "utils/startup_log.h"

#include <cstdio>
#include <cstdlib>

namespace zolvo {

namespace {
// Filled by install; null means there is no earlier handler to pass on to.
QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

bool isToolkitError(QtMsgType type, const QMessageLogContext& context)
{
    // Critical and fatal messages count whatever their origin; warnings count only when category
    // or file points to QML or script code.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        return true;
    if (type != QtWarningMsg)
        return false;
    // Qt may leave category and file null, for instance in release builds.
    const QByteArray category(context.category ? context.category : "");
    const QByteArray file(context.file ? context.file : "");
    return category.startsWith("qml") || category.startsWith("js") || category.startsWith("qt.qml")
           || category.startsWith("qt.quick") || file.endsWith(".qml") || file.startsWith("qrc:");
}

[[noreturn]] void onTerminate()
{
    // std::terminate can also run with no active exception; the pointer is then null, which
    // reportUncaught handles.
    ErrorHooks::reportUncaught(std::current_exception(), QStringLiteral("std::terminate"));
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this ends the process if no earlier handler did.
    std::abort();
}
} // namespace

void ErrorHooks::install()
{
    // Call once per process: the handlers found here are the ones ours hand on to.
    g_previousHandler = qInstallMessageHandler(&ErrorHooks::messageHandler);
    g_previousTerminate = std::set_terminate(&onTerminate);
}

void ErrorHooks::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isToolkitError(type, context)) {
        QString text = message;
        // The location is added only when known and not already in the text, as in
        // "qrc:/Main.qml:12: message".
        if (context.file && context.line > 0 && !message.contains(QString::fromUtf8(context.file)))
            text = QStringLiteral("%1:%2: %3").arg(QString::fromUtf8(context.file)).arg(context.line).arg(message);
        StartupLog::error(kToolkitSource, QStringLiteral("QtMessage"), text, currentStackTrace(1));
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void ErrorHooks::reportUncaught(const std::exception_ptr& error, const QString& where)
{
    const QString source = where.isEmpty() ? kUncaughtSource : kUncaughtSource + QStringLiteral(" (") + where + u')';
    if (!error) {
        StartupLog::error(source, QStringLiteral("Unknown"), QStringLiteral("terminate without an exception"),
                          currentStackTrace(1));
        return;
    }
    const ErrorDescription d = describeError(error);
    StartupLog::error(source, d.type, d.message, d.stack);
    std::fprintf(stderr, "[%s] %s: %s\n", qPrintable(source), qPrintable(d.type), qPrintable(d.message));
}

} // namespace zolvo
