#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>

namespace zolvo {

/// How long a connection to a network printer may take to open, and to take the stream once open.
struct TcpSendLimits
{
    std::chrono::milliseconds connect{5000};
    /// A printer that accepts the connection but never reads (paper jam, hung firmware) must not
    /// hold the cashier for ever.
    std::chrono::milliseconds send{15000};
};

/// Raw TCP delivery to a network printer: one connection carries the whole stream and is then torn
/// down in both directions. Nothing is read back.
class TcpPrinterChannel
{
public:
    /// Connects to host:port within `limits.connect`, hands all `bytes` to the network within
    /// `limits.send`, then destroys the connection on every path. Throws PlatformError naming host
    /// and port when the connection cannot be made, breaks, or a limit runs out.
    static QCoro::Task<> tcpConnectAndSend(QString host, quint16 port, QByteArray bytes,
                                           TcpSendLimits limits);
};

} // namespace zolvo
