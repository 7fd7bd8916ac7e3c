#include "termination_signals.h"

#include "utils/startup_log.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#if !defined(Q_OS_WIN)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zolvo {

#if !defined(Q_OS_WIN)
namespace {
// The handler may only do async-signal-safe things: it writes the signal's number into a pipe
// the event loop watches, and the loop does the rest.
int g_pipe[2] = {-1, -1};

void onPosixSignal(int signal)
{
    const int saved = errno;
    const auto byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}
} // namespace
#endif

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
#if !defined(Q_OS_WIN)
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
        struct sigaction action
        {
        };
        action.sa_handler = &onPosixSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(signal, &action, nullptr);
    }
#endif
    // The desktop session ends (log-off, shutdown): the same clean exit, before the session
    // manager ends the process.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) {
            StartupLog::log(QStringLiteral("exit: the desktop session ends"));
            QCoreApplication::quit();
        });
    }
}

TerminationSignals::~TerminationSignals()
{
#if !defined(Q_OS_WIN)
    if (m_notifier) {
        struct sigaction action
        {
        };
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(signal, &action, nullptr);
    }
#endif
}

void TerminationSignals::onSignal()
{
#if !defined(Q_OS_WIN)
    char byte = 0;
    while (::read(g_pipe[0], &byte, 1) > 0) {
    }
    StartupLog::log(QStringLiteral("exit: signal %1 received; closing cleanly").arg(int(byte)));
#endif
    QCoreApplication::quit();
}

} // namespace zolvo
