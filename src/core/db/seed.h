#pragma once

#include <QString>

namespace zolvo {

class Database;

/// Fills a database that has no users with the shop, the owner, a sample menu and five tables.
class Seed
{
public:
    /// The environment variable that supplies the owner's first password.
    static inline const char* kPasswordVariable = "ZOLVO_INITIAL_OWNER_PASSWORD";

    /// True when the users table is empty, i.e. a seed is still due.
    static bool isDue(Database& db);
    /// Inserts every seed row in one transaction when the users table is empty; true when it did.
    /// The password is hashed, never stored; an empty one is refused with ArgumentError.
    static bool seedIfEmpty(Database& db, const QString& initialOwnerPassword);
};

} // namespace zolvo
