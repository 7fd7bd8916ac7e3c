#pragma once

#include "db/database.h"

#include <QString>
#include <optional>

namespace zolvo {

/// A dining table guests sit at; orders name it by its id.
struct DiningTable
{
    qint64 id = 0;
    QString number;               // as the owner typed it ("5", "A2"), unique
    std::optional<QString> label; // absent when none was given
    bool isActive = true;         // false: closed, shown nowhere at the counter

    /// The record of a `tables` row; a missing in-use flag counts as in use.
    static DiningTable fromRow(const Row& row);
    bool operator==(const DiningTable&) const = default;
};

} // namespace zolvo
