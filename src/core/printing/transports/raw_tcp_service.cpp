/*
 * Probes a network printer by sending an empty stream, which ends right after connecting, and
 * turns every exception into a plain false.
 */
#include "printing/transports/raw_tcp_service.h"

#include "printing/transports/tcp_printer_channel.h"

namespace zolvo {

QCoro::Task<bool> RawTcpService::testConnection(QString host, quint16 port)
{
    try {
        const TcpSendLimits limits{.connect = kTestLimit};
        co_await TcpPrinterChannel::tcpConnectAndSend(host, port, QByteArray(), limits);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace zolvo
