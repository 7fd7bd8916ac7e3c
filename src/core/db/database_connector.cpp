/*
 * Chooses by the runtime type of the database how to reconnect; nothing is opened until the
 * returned function is called.
 */
#include "db/database_connector.h"

#include "db/pg_database.h"
#include "db/sqlite_database.h"
#include "utils/errors.h"

namespace zolvo {

std::function<std::unique_ptr<Database>()> connectorFor(const Database& db)
{
    if (const auto* server = dynamic_cast<const PgDatabase*>(&db)) {
        return [connect = server->connector()]() -> std::unique_ptr<Database> { return connect(); };
    }
    if (const auto* file = dynamic_cast<const SqliteDatabase*>(&db)) {
        return [path = file->path()]() -> std::unique_ptr<Database> {
            // Constructed directly because DatabaseHelper::openAt would return the connection
            // already open for this path.
            return std::make_unique<SqliteDatabase>(path);
        };
    }
    // Thrown to connectorFor's caller, before any worker runs.
    throw StateError(QStringLiteral("no way to open another connection to %1").arg(db.location()));
}

} // namespace zolvo
