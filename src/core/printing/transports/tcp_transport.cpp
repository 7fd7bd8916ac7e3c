/*
 * Carries kitchen tickets to a network printer as ESC/POS. The chooser turns down targets it does
 * not serve, leaving them to the next road; for the rest it fixes host, port and limits, and
 * sending opens one connection per job.
 */
#include "printing/transports/tcp_transport.h"

#include "printing/print_console.h"
#include "printing/print_errors.h"
#include "printing/transports/printer_roads.h"

namespace zolvo {

namespace {
constexpr std::chrono::milliseconds kConnectLimit{5000};
} // namespace

TcpTransport::TcpTransport(QString host, int port, TcpSendLimits limits)
    : m_host(std::move(host)), m_port(port), m_limits(limits)
{
}

std::unique_ptr<PrinterTransport> TcpTransport::choose(const PrinterTarget& target,
                                                       const PrinterRoadTools& tools)
{
    // Null means "not mine": both the station and the settings must point to the kitchen printer.
    if (target.station != PrinterTarget::Station::Kitchen || !target.settings.usesKitchenPrinter())
        return nullptr;
    return std::make_unique<TcpTransport>(
        target.settings.kitchenHost, target.settings.kitchenPort,
        TcpSendLimits{.connect = kConnectLimit, .send = tools.limits.kitchenSend});
}

QString TcpTransport::protocol() const
{
    return PrinterSettings::kEscpos;
}

QCoro::Task<> TcpTransport::send(QByteArray bytes, QString jobName) const
{
    Q_UNUSED(jobName); // a network printer has no queue to name the job in
    // Checked before the narrowing cast below, which would wrap silently: 70000 would become port
    // 4464.
    if (m_port < 1 || m_port > 65535)
        throw PlatformError(
            QStringLiteral("Kitchen printer port %1 is not a TCP port (1-65535)").arg(m_port));
    // Read before `bytes` is moved away. The log line that uses it is reached only when the send
    // did not throw.
    const qsizetype size = bytes.size();
    co_await TcpPrinterChannel::tcpConnectAndSend(m_host, quint16(m_port), std::move(bytes), m_limits);
    ZOLVO_PRINT_LOG(lcPrint) << "Kitchen → " << m_host << ":" << m_port << " (" << size << "B ESC/POS)";
}

} // namespace zolvo
