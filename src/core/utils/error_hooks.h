#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>

namespace zolvo {

/// The two process-wide error hooks: toolkit messages (QML build, layout, paint errors) and
/// uncaught exceptions (from event handlers, detached coroutines or std::terminate). Both write the
/// startup log and then let the default reporting continue.
class ErrorHooks
{
public:
    static inline const QString kToolkitSource = QStringLiteral("QtMessageHandler");
    static inline const QString kUncaughtSource = QStringLiteral("UncaughtErrorHook");

    static void install();
    /// Logs an uncaught exception with its stack; never throws.
    static void reportUncaught(const std::exception_ptr& error, const QString& where = {});

private:
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

} // namespace zolvo
