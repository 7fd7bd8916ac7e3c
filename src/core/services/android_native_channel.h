#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>

namespace zolvo {

/// Raw TCP delivery to a network printer: one connection carries the whole stream and is then torn
/// down in both directions. Nothing is read back.
class AndroidNativeChannel
{
public:
    /// How long the stream may take to reach the network once connected; a printer that accepts the
    /// connection but never reads (paper jam, hung firmware) must not hold the cashier for ever.
    static constexpr std::chrono::milliseconds kDefaultSendLimit{15000};

    /// Connects to host:port within `connectLimit`, hands all `bytes` to the network within
    /// `sendLimit`, then destroys the connection on every path. Throws PlatformError naming host and
    /// port when the connection cannot be made, breaks, or the limit runs out.
    static QCoro::Task<> tcpConnectAndSend(QString host, quint16 port, QByteArray bytes,
                                           std::chrono::milliseconds connectLimit,
                                           std::chrono::milliseconds sendLimit = kDefaultSendLimit);
};

} // namespace zolvo
