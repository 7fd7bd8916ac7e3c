// zolvo-printer: look at printouts without a printer, and (where built in) talk to printers.
#include "command.h"
#include "utils/program_info.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace zolvo::tool;

namespace {

// Sections as in a manual page: the build turns this text into zolvo-printer(1). The synopsis
// comes from the command table, so a new command shows up here by itself.
QByteArray helpText()
{
    QString text = QStringLiteral(
        "NAME\n"
        "    zolvo-printer - look at Zolvo Lite's printouts without a printer, and test printers\n"
        "\n"
        "SYNOPSIS\n");
    for (const Command& command : commands()) {
        for (const QString& line : QString::fromUtf8(command.usage).split(u'\n')) {
            // Lines that start with a blank continue the one before.
            text +=
                line.startsWith(u' ') ? QStringLiteral("          ") : QStringLiteral("    zolvo-printer ");
            text += line.trimmed() + u'\n';
        }
    }
    text += QStringLiteral(
        "    zolvo-printer --help | --version\n"
        "\n"
        "DESCRIPTION\n"
        "    Lets an owner look at printouts without a printer and diagnose a printer without the\n"
        "    program. It runs headless.\n"
        "\n"
        "COMMANDS\n"
        "    render\n"
        "        Draw a sample receipt, kitchen ticket, counter ticket or table move note as a PNG at\n"
        "        the printer's resolution.\n"
        "    encode\n"
        "        Turn a PNG into the bytes a receipt printer (ESC/POS) or a label printer (TSPL)\n"
        "        takes.\n"
        "    printers\n"
        "        The names of the installed printers (CUPS on Linux).\n"
        "    send\n"
        "        Spool a file unchanged as a raw job, the same road as the program, or send it to a\n"
        "        network printer (5 s to connect, 15 s to send).\n"
        "    test-connection\n"
        "        Say \"reachable\" or \"not reachable\" for a network printer, within 3 s.\n"
        "\n"
        "ENVIRONMENT\n"
        "    QT_LOGGING_RULES\n"
        "        The print diagnostics go to stderr under the categories zolvo.print*; for example\n"
        "        QT_LOGGING_RULES=\"zolvo.print*.debug=false\" silences them.\n"
        "\n"
        "FILES\n"
        "    DATA stands for Zolvo Lite's data folder (see zolvo-lite(1)).\n"
        "    DATA/logs/print-error-YYYYMMDD.log\n"
        "        Failed spooler jobs, one file a day.\n"
        "\n"
        "EXIT STATUS\n"
        "    0\n"
        "        Done (for test-connection: reachable).\n"
        "    1\n"
        "        The work failed (for test-connection: not reachable).\n"
        "    2\n"
        "        Bad arguments or unreadable input.\n"
        "\n"
        "SEE ALSO\n"
        "    zolvo-lite(1), zolvo-db(1), lp(1)\n");
    return text.toUtf8();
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
    const QByteArray help = helpText();
    if (const std::optional<int> answered =
            zolvo::answerInfoOption(argc, argv, {"zolvo-printer", help.constData()}))
        return *answered;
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
        std::fputs(help.constData(), stdout);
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
