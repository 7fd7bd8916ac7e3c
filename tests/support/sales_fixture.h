#pragma once

#include "models/cart_item.h"
#include "models/menu_item.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zolvo::testing {

/// A menu item as the cart would hold it, without touching any database.
MenuItem menuItem(const QString& id, const QString& name, double price,
                  const QString& station = QStringLiteral("kitchen"));
/// One cart line.
CartItem cartLine(const MenuItem& item, qint64 quantity, std::optional<QString> note = std::nullopt);
/// A local wall-clock moment (the tests run with a fixed TZ).
QDateTime localTime(int year, int month, int day, int hour, int minute, int second = 0);

} // namespace zolvo::testing
