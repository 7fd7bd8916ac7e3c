/*
 * Checks a host and port by trying a connect-and-send with no data, turning any exception into
 * false.
 */
#include "services/raw_tcp_service.h"

#include "services/android_native_channel.h"

namespace zolvo {

QCoro::Task<bool> RawTcpService::testConnection(QString host, quint16 port)
{
    try {
        co_await AndroidNativeChannel::tcpConnectAndSend(host, port, {}, kTestLimit);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace zolvo
