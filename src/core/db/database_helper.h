#pragma once

#include "db/database.h"

#include <QString>

#include <memory>

namespace zolvo {

/// Owns the one shared connection to "zolvo.db" in the data folder.
class DatabaseHelper
{
public:
    static inline const QString kFileName = QStringLiteral("zolvo.db");

    static DatabaseHelper& instance();

    /// The shared connection, opened on first use (or again after it was closed).
    Database& database();
    /// Full path of "zolvo.db"; creates the data folder. Throws StateError without one.
    static QString defaultDbPath();
    /// Opens (or returns the already open connection to) the file: pragmas, schema on a new
    /// file, integrity check. Throws DatabaseError or StateError.
    static std::shared_ptr<Database> openAt(const QString& path);
    /// Drops the shared connection (tests that switch data folders).
    void reset();

private:
    std::shared_ptr<Database> m_db;
};

} // namespace zolvo
