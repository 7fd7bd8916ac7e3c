/*
 * Builds menu items, cart lines and local times from plain values, for tests that need them
 * without a database.
 */
#include "sales_fixture.h"

namespace zolvo::testing {

MenuItem menuItem(const QString& id, const QString& name, double price, const QString& station)
{
    MenuItem item;
    item.id = id;
    item.name = name;
    // The Lao name is derived from the name, so "Tea" becomes "Tea (ລາວ)" and the two always
    // differ.
    item.nameLao = name + QStringLiteral(" (ລາວ)");
    item.price = price;
    item.categoryId = QStringLiteral("1");
    item.station = station;
    return item;
}

CartItem cartLine(const MenuItem& item, qint64 quantity, std::optional<QString> note)
{
    return CartItem{item, quantity, std::move(note)};
}

QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

} // namespace zolvo::testing
