#pragma once

#include "printing/transports/printer_transport.h"
#include "printing/transports/tcp_printer_channel.h"

#include <memory>

namespace zolvo {

struct PrinterRoadTools;
struct PrinterTarget;

/// A network printer that takes raw ESC/POS on a TCP port (the kitchen printer).
class TcpTransport : public PrinterTransport
{
public:
    TcpTransport(QString host, int port, TcpSendLimits limits);

    /// Kitchen tickets when the network kitchen printer is enabled and has a host; else no road.
    static std::unique_ptr<PrinterTransport> choose(const PrinterTarget& target,
                                                    const PrinterRoadTools& tools);

    QString protocol() const override;
    bool isReceiptPrinter() const override { return false; }
    QCoro::Task<> send(QByteArray bytes, QString jobName) const override;

private:
    QString m_host;
    int m_port;
    TcpSendLimits m_limits;
};

} // namespace zolvo
