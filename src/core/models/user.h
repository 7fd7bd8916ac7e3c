#pragma once

#include "db/database.h"

#include <QString>

namespace zolvo {

/// A person who signs in. The password hash is never part of the record.
struct User
{
    qint64 id = 0;
    QString username;
    QString name;
    QString role;
    bool isActive = false;

    /// Throws StateError when a required column is missing or of the wrong kind.
    static User fromRow(const Row& row);
    /// "User(id=…, username=…, role=…)" for diagnostics.
    QString toString() const;
    bool operator==(const User&) const = default;
};

} // namespace zolvo
