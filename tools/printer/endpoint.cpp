/*
 * Splits the text at its last colon, so "[::1]:9100" gives host "::1" and port 9100. An empty
 * host, a missing colon or a port outside 1-65535 throws UsageError.
 */
#include "await_task.h"
#include "command.h"

namespace zolvo::tool {

Endpoint parseEndpoint(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(u':');
    QString host = colon > 0 ? text.left(colon) : QString();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = colon > 0 ? text.mid(colon + 1).toUInt(&ok) : 0;
    if (host.isEmpty() || !ok || port < 1 || port > 65535)
        throw UsageError(QStringLiteral("\"%1\" is not HOST:PORT (port 1-65535)").arg(text));
    return {host, quint16(port)};
}

} // namespace zolvo::tool
