// zolvo-printer: look at printouts without a printer, and (where built in) talk to printers.
#include "command.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

using namespace zolvo::tool;

namespace {

void printUsage(FILE* to)
{
    QTextStream out(to);
    out << "usage: zolvo-printer COMMAND ...\n";
    for (const Command& command : commands()) {
        for (const QString& line : QString::fromUtf8(command.usage).split(u'\n')) {
            // Lines that start with a blank continue the one before.
            out << (line.startsWith(u' ') ? "      " : "  zolvo-printer ") << line.trimmed() << '\n';
        }
    }
    out << "Exit codes: 0 done, 1 the work failed, 2 bad arguments or unreadable input.\n";
}

int fail(int code, const char* message)
{
    // One line, whatever the message holds.
    const QByteArray line = QByteArray(message).replace('\n', ' ').replace('\r', ' ');
    std::fprintf(stderr, "zolvo-printer: %s\n", line.constData());
    return code;
}

// Diagnostics go to stderr as they are. A headless session's note about the missing runtime
// folder says nothing about printouts and would only crowd the one-line errors.
void messageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // A command-line tool: draw off-screen unless the caller asked for a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(messageHandler);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty())
        return fail(kExitUsage, "no command given; try zolvo-printer help");
    const QString name = args.takeFirst();
    if (name == u"help" || name == u"--help" || name == u"-h") {
        printUsage(stdout);
        return kExitOk;
    }
    for (const Command& command : commands()) {
        if (name != QLatin1String(command.name))
            continue;
        try {
            return command.run(args);
        } catch (const UsageError& e) {
            return fail(kExitUsage, e.what());
        } catch (const CommandFailed& e) {
            return fail(kExitFailed, e.what());
        } catch (const std::exception& e) {
            return fail(kExitFailed, e.what());
        }
    }
    return fail(kExitUsage,
                qPrintable(QStringLiteral("unknown command \"%1\"; try zolvo-printer help").arg(name)));
}
