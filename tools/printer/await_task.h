#pragma once

#include "utils/await_task.h"

#include <QString>

namespace zolvo::tool {

using zolvo::awaitTask;

/// Host and port of "HOST:PORT" ("[v6]:PORT" for IPv6); UsageError when malformed.
struct Endpoint
{
    QString host;
    quint16 port = 0;
};
Endpoint parseEndpoint(const QString& text);

} // namespace zolvo::tool
