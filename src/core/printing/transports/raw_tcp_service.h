#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>

namespace zolvo {

/// Reachability test of a network printer.
class RawTcpService
{
public:
    static constexpr std::chrono::milliseconds kTestLimit{3000};

    /// True when a TCP connection to host:port can be made within 3 s; false on any failure.
    static QCoro::Task<bool> testConnection(QString host, quint16 port);
};

} // namespace zolvo
