#pragma once

#include "db/database.h"

#include <functional>
#include <memory>

namespace zolvo {

/// Opens one more connection to the database `db` is connected to (the same file or the same
/// server database with the same sign-in). The function holds copies of what it needs, so it can
/// run on a worker thread after `db` is gone; a worker's read gets a connection of its own, since
/// a connection belongs to the thread that uses it.
std::function<std::unique_ptr<Database>()> connectorFor(const Database& db);

} // namespace zolvo
