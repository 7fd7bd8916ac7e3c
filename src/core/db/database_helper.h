#pragma once

#include "db/database.h"

#include <QString>

#include <memory>

namespace zolvo {

/// Opens "zolvo.db" the one way the program does: pragmas, schema on a new file, integrity check.
/// Who holds the connection is up to the caller (start-up's application context, a tool, a test).
class DatabaseHelper
{
public:
    static inline const QString kFileName = QStringLiteral("zolvo.db");

    /// Full path of "zolvo.db"; creates the data folder. Throws StateError without one.
    static QString defaultDbPath();
    /// Opens (or returns the already open connection to) the file: pragmas, schema on a new
    /// file, integrity check. Throws DatabaseError or StateError.
    static std::shared_ptr<Database> openAt(const QString& path);
};

} // namespace zolvo
