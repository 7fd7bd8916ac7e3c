#pragma once

#include <QString>

namespace zolvo::sql_dialect {

/// The statement with each `?` outside quotes and comments numbered `$1`, `$2`, … in order, as a
/// server wants its parameters. (SQLite would number a `$n` by first appearance, so the services
/// write `?` and only the server's connection sees numbers.) Sets `count` to the number found.
QString numberedPlaceholders(const QString& sql, int* count = nullptr);

/// A CREATE or ALTER statement written for the file, as the server's types say the same:
/// "INTEGER PRIMARY KEY AUTOINCREMENT" an identity column, INTEGER a 64-bit integer, REAL a
/// double (the server's REAL has 4 bytes and would round prices), BLOB bytes, and the
/// CURRENT_TIMESTAMP default the same "YYYY-MM-DD HH:MM:SS" text in UTC.
QString serverDdl(const QString& fileDdl);

} // namespace zolvo::sql_dialect
