// send: deliver a printer byte stream unchanged, to an installed printer through the spooler (the
// same job the program runs) or to a network printer over raw TCP.
#include "await_task.h"
#include "command.h"
#include "platform/spooler.h"
#include "printing/raw_spool_job.h"
#include "printing/transports/tcp_printer_channel.h"

#include <QTextStream>

namespace zolvo::tool {

namespace {
// Bounds only the connect step of the --tcp route; the spooler route does not use it.
constexpr std::chrono::seconds kConnectLimit{5};
} // namespace

int runSend(const QStringList& args)
{
    const ParsedArgs parsed(args, {QStringLiteral("--printer"), QStringLiteral("--tcp")});
    parsed.expectPositionals(1, QStringLiteral("FILE"));
    const bool toPrinter = parsed.has(QStringLiteral("--printer"));
    // Equal flags mean both or neither was given: true == true and false == false both throw, so
    // past this check a false toPrinter implies --tcp.
    if (toPrinter == parsed.has(QStringLiteral("--tcp")))
        throw UsageError(QStringLiteral("give exactly one of --printer NAME or --tcp HOST:PORT"));
    // Read before any printer is contacted, and outside the try, so a read error reaches the
    // caller with its own type.
    const QByteArray bytes = readInputFile(parsed.positionals().first());

    QTextStream out(stdout);
    try {
        if (toPrinter) {
            const QString printer = parsed.value(QStringLiteral("--printer"));
            // The flag can be present with an empty value, which the has() check above lets
            // through.
            if (printer.isEmpty())
                throw UsageError(QStringLiteral("--printer needs a printer name"));
            awaitTask(sendRawBytes(platform::systemSpooler(), printer, bytes));
            out << "sent " << bytes.size() << " bytes to printer \"" << printer << "\"\n";
        } else {
            const Endpoint peer = parseEndpoint(parsed.value(QStringLiteral("--tcp")));
            awaitTask(TcpPrinterChannel::tcpConnectAndSend(peer.host, peer.port, bytes,
                                                           {.connect = kConnectLimit}));
            out << "sent " << bytes.size() << " bytes to " << peer.host << ':' << peer.port << '\n';
        }
    } catch (const UsageError&) {
        // Must stay ahead of the general handler, so that a bad argument found inside the try,
        // such as the empty printer name, is not reported as a failed send.
        throw;
    } catch (const std::exception& e) {
        throw CommandFailed(QString::fromUtf8(e.what()));
    }
    return kExitOk;
}

} // namespace zolvo::tool
