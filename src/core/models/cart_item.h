#pragma once

#include "models/menu_item.h"

#include <QString>
#include <optional>

namespace zolvo {

/// A line of the cart; never stored as such.
struct CartItem
{
    MenuItem menuItem;
    qint64 quantity = 1;
    std::optional<QString> note;

    double lineAmount() const { return menuItem.price * static_cast<double>(quantity); }
    bool operator==(const CartItem&) const = default;
};

} // namespace zolvo
