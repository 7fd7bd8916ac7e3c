// test-connection: can a network printer be reached? The program's own 3 s reachability test.
#include "await_task.h"
#include "command.h"
#include "printing/transports/raw_tcp_service.h"

#include <QTextStream>

namespace zolvo::tool {

int runTestConnection(const QStringList& args)
{
    const ParsedArgs parsed(args, {});
    parsed.expectPositionals(1, QStringLiteral("HOST:PORT"));
    const Endpoint peer = parseEndpoint(parsed.positionals().first());
    const bool reachable = awaitTask(RawTcpService::testConnection(peer.host, peer.port));
    QTextStream(stdout) << peer.host << ':' << peer.port << (reachable ? " reachable\n" : " not reachable\n");
    return reachable ? kExitOk : kExitFailed;
}

} // namespace zolvo::tool
