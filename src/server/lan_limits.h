#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zolvo {

/// What one client of the LAN page may take from the counter: bytes of a request, connections,
/// requests per second and time. The counter's window shares the event loop with the page, so every
/// bound is checked before the bytes it guards are read.
struct LanLimits
{
    static constexpr qsizetype kMaxBodyBytes = qsizetype{64} * 1024;

    /// Request line and headers together.
    qsizetype maxHeaderBytes = qsizetype{16} * 1024;
    /// A request body, announced or sent in chunks.
    qsizetype maxBodyBytes = kMaxBodyBytes;
    /// Open connections (HTTP and WebSocket) from one address, and from all addresses.
    int maxConnectionsPerAddress = 24;
    int maxConnections = 200;
    /// Requests each paired device (by its cookie) and each address may make: a bucket of `burst`
    /// requests refilled at `perSecond`.
    double devicePerSecond = 10;
    double deviceBurst = 60;
    double addressPerSecond = 40;
    double addressBurst = 240;
    /// The cookie that names a device; without it only the address is counted.
    QByteArray deviceCookie;
    /// An open connection waiting for a request; then the whole head of a request, then its whole
    /// body: a client that trickles its bytes is dropped when its time is up.
    int idleTimeoutMs = 30'000;
    int headerTimeoutMs = 10'000;
    int bodyTimeoutMs = 15'000;
    /// After a refusal the client still has this long to read the answer before the line is cut.
    int lingerMs = 1'000;
};

} // namespace zolvo
