/*
 * Builds menu items and categories from database rows. An unusable price does not throw: it
 * becomes 0 and is named in badValues, so the rest of the item still loads.
 */
#include "models/menu_item.h"

#include "models/codes.h"
#include "models/row_reader.h"

namespace zolvo {

MenuItem MenuItem::fromRow(const Row& row)
{
    MenuItem item;
    item.id = rows::idText(row, QStringLiteral("id"));
    item.name = rows::text(row, QStringLiteral("name"));
    // Only NULL or an absent column falls back to the plain name.
    item.nameLao = rows::firstText(row, QStringLiteral("name_lao"), QStringLiteral("name"));
    item.nameZh = rows::optionalText(row, QStringLiteral("name_zh"));
    item.nameEn = rows::optionalText(row, QStringLiteral("name_en"));
    // No screen or tool stores a price past the input limit; one there came from elsewhere.
    item.price = rows::amount(row, QStringLiteral("price"), item.badValues, InputBounds::kMaxAmount);
    item.categoryId = rows::idText(row, QStringLiteral("category_id"));
    item.imagePath = rows::optionalText(row, QStringLiteral("image_path"));
    // NULL reads as available, but a stored number other than 1 reads as unavailable.
    item.isAvailable = rows::flag(row, QStringLiteral("is_available"), 1);
    const QString stored = rows::text(row, QStringLiteral("station"));
    // Text other than the two codes becomes kitchen, so an item's station is one of them;
    // OrderItem::fromRow keeps unknown text instead.
    item.station = (stored == station::kCounter || stored == station::kKitchen) ? stored : station::kKitchen;
    return item;
}

MenuCategory MenuCategory::fromRow(const Row& row)
{
    MenuCategory category;
    category.id = rows::idText(row, QStringLiteral("id"));
    category.name = rows::text(row, QStringLiteral("name"));
    category.nameLao = rows::firstText(row, QStringLiteral("name_lao"), QStringLiteral("name"));
    return category;
}

} // namespace zolvo
