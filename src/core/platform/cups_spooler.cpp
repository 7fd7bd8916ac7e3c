/*
 * Lists printers, describes print jobs and gathers diagnostics through the CUPS tools lpstat and
 * lp. Listing and probing run their process as coroutines, while jobCommand only returns the
 * program and arguments for its caller to run. The probe also asks the scheduler for its version
 * over a socket. Listing reports failure by throwing PlatformError; the probe answers with
 * placeholder text instead, so a diagnostic report can still be written.
 */
#include "platform/cups_spooler.h"

#include "printing/print_errors.h"
#include "printing/process_runner.h"

#include <QCoroAbstractSocket>
#include <QCoroIODevice>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLocale>
#include <QTcpSocket>
#include <memory>

namespace zolvo::platform {

namespace {
constexpr std::chrono::seconds kQueryLimit{30};

// Applied separately to connecting and to reading the answer, so asking for the version can take
// about twice this long.
constexpr std::chrono::seconds kVersionLimit{3};

// Header names are compared in lower case because HTTP ignores their case. The 7 skips "server:",
// and trimmed() also drops the carriage return left by splitting at the line feed: "Server:
// CUPS/2.4 IPP/2.1\r" gives "CUPS/2.4 IPP/2.1". Without such a header the result is empty.
QString serverHeader(const QByteArray& answer)
{
    for (const QByteArray& line : answer.split('\n')) {
        if (line.toLower().startsWith("server:"))
            return QString::fromLatin1(line.mid(7)).trimmed();
    }
    return {};
}

// The scheduler names its version in the Server header of every HTTP answer ("CUPS/2.4 IPP/2.1").
// It is asked where every CUPS client asks: CUPS_SERVER, else the local domain socket.
QCoro::Task<QString> schedulerVersion()
{
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    // HEAD brings the headers without a body, HTTP/1.1 requires the Host line, and "Connection:
    // close" asks the server not to keep the connection open after answering.
    const QByteArray request = "HEAD / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    std::unique_ptr<QIODevice> device;
    // A leading slash marks a socket path; any other value is taken as a host with an optional
    // port.
    if (server.isEmpty() || server.startsWith(QLatin1Char('/'))) {
        auto local = std::make_unique<QLocalSocket>();
        local->connectToServer(server.isEmpty() ? QStringLiteral("/run/cups/cups.sock") : server);
        if (!local->waitForConnected(int(std::chrono::milliseconds(kVersionLimit).count())))
            co_return QString();
        device = std::move(local);
    } else {
        // "printhost:8631" becomes host "printhost" and port 8631; without a colon the whole text
        // is the host and the port is 631, the standard one for IPP.
        const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        const QString host = colon > 0 ? server.left(colon) : server;
        const quint16 port = colon > 0 ? server.mid(colon + 1).toUShort() : 631;
        auto tcp = std::make_unique<QTcpSocket>();
        if (!co_await qCoro(*tcp).connectToHost(host, port, QIODevice::ReadWrite,
                                                QAbstractSocket::AnyIPProtocol, kVersionLimit))
            co_return QString();
        device = std::move(tcp);
    }
    device->write(request);
    QByteArray answer;
    // One deadline covers all reads, so an answer arriving in small pieces does not get a fresh
    // limit for each. The pieces are joined before the search because the blank line that ends the
    // headers may be split between two of them.
    const QDeadlineTimer deadline(kVersionLimit);
    while (!answer.contains("\r\n\r\n") && !deadline.hasExpired()) {
        const QByteArray chunk =
            co_await qCoro(device.get()).readAll(std::chrono::milliseconds(deadline.remainingTime()));
        if (chunk.isEmpty())
            break;
        answer += chunk;
    }
    // Whatever arrived is searched, so an answer cut short can still yield the version.
    co_return serverHeader(answer);
}
} // namespace

QCoro::Task<QStringList> CupsSpooler::installedPrinters() const
{
    // (gcc 12 cannot take a braced list inside a co_await expression, hence the named lists.)
    const QStringList arguments{QStringLiteral("-e")};
    const ProcessOutcome outcome = co_await runProcess(QStringLiteral("lpstat"), arguments, kQueryLimit);
    if (outcome.exitCode != 0)
        throw PlatformError(QStringLiteral("Cannot list printers: %1").arg(outcome.standardError.trimmed()));
    co_return printerNamesFromListing(outcome.standardOutput);
}

// The printer name is an argument of its own, so its spaces need no quoting. The helper file is
// ignored because lp needs no script.
SpoolCommand CupsSpooler::jobCommand(const QString& printer, const QString& dataFile, const QString&) const
{
    return {QStringLiteral("lp"),
            {QStringLiteral("-d"), printer, QStringLiteral("-o"), QStringLiteral("raw"), dataFile}};
}

QCoro::Task<QString> CupsSpooler::probeSystemInfo() const
{
    QString scheduler;
    try {
        const QStringList arguments{QStringLiteral("-r")};
        const ProcessOutcome outcome = co_await runProcess(QStringLiteral("lpstat"), arguments, kQueryLimit);
        // The exit code is not tested: what lpstat printed is itself the finding, and only an
        // exception ends the probe here.
        scheduler = outcome.standardOutput.trimmed();
    } catch (...) {
        co_return QStringLiteral("(probe failed)");
    }
    QString version = co_await schedulerVersion();
    if (version.isEmpty())
        version = QStringLiteral("(unknown)");
    co_return QStringLiteral("CUPS=%1 Locale=%2 LANG=%3 Scheduler=%4")
        .arg(version, QLocale::system().name(), qEnvironmentVariable("LANG"), scheduler);
}

QString CupsSpooler::errorLogHead(const QString& printer, const QString& dataFile, const QString&) const
{
    // This text is for reading only; the quotes show where a printer name with spaces ends and are
    // not part of the argument in jobCommand.
    return QStringLiteral("--- lp command ---\nlp -d \"%1\" -o raw %2\n").arg(printer, dataFile);
}

} // namespace zolvo::platform
