/*
 * Reads and writes the menu tables, with record ids arriving as text and turned into numbers by
 * parseDecimalId before any SQL runs. Names and prices pass through InputBounds on every insert
 * and update, so a value out of range throws before the row is touched. Pictures take a path of
 * their own: saveImageFile keeps the file, createItem and updateItem store what
 * PictureStore::storedValue makes of the path, and fetchItems turns the stored value back into a
 * local path.
 */
#include "services/menu_service.h"

#include "db/database.h"
#include "models/row_reader.h"
#include "services/id_text.h"
#include "services/input_bounds.h"
#include "services/picture_store.h"
#include "utils/errors.h"
#include "utils/time_util.h"

namespace zolvo {

namespace {
// Handed to singleLine as the field's name, so a Lao name that is too long is reported as such and
// not under the default label.
const QString kLaoName = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຊື່ພາສາລາວ"));
} // namespace

MenuService::MenuService(Database& db) : m_db(db) {}

QList<MenuItem> MenuService::fetchItems()
{
    QList<MenuItem> items = rows::records<MenuItem>(
        m_db.query(QStringLiteral("SELECT * FROM menu_items ORDER BY sort_order, id")));
    // The column holds the stored form of the picture, which the screens cannot open as it is;
    // each item's value is replaced by its local path before the list leaves.
    PictureStore pictures(m_db);
    for (MenuItem& item : items)
        item.imagePath = pictures.localPath(item.imagePath);
    return items;
}

QList<MenuCategory> MenuService::fetchCategories()
{
    return rows::records<MenuCategory>(m_db.query(
        QStringLiteral("SELECT * FROM menu_categories WHERE is_active = 1 ORDER BY sort_order, id")));
}

qint64 MenuService::createCategory(const QString& name, const QString& nameLao, qint64 sortOrder)
{
    // Trimming comes before the length check, so blanks at either end do not count towards the
    // limit of 200 characters.
    return m_db.insert(QStringLiteral("INSERT INTO menu_categories (name, name_lao, sort_order, created_at) "
                                      "VALUES (?, ?, ?, ?)"),
                       {InputBounds::singleLine(name.trimmed()),
                        InputBounds::singleLine(nameLao.trimmed(), kLaoName), sortOrder, localNowText()});
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): public service API used by the screens
void MenuService::updateCategory(const QString& id, const QString& name, const QString& nameLao)
{
    const auto key = parseDecimalId(id);
    if (!key)
        return;
    m_db.execute(QStringLiteral("UPDATE menu_categories SET name = ?, name_lao = ? WHERE id = ?"),
                 {InputBounds::singleLine(name.trimmed()),
                  InputBounds::singleLine(nameLao.trimmed(), kLaoName), *key});
}

void MenuService::deleteCategory(const QString& id)
{
    const auto key = parseDecimalId(id);
    if (!key)
        return;
    m_db.execute(QStringLiteral("DELETE FROM menu_categories WHERE id = ?"), {*key});
}

// NOLINTBEGIN(bugprone-easily-swappable-parameters): public service API used by the screens
qint64 MenuService::createItem(const QString& categoryId, const std::optional<QString>& imagePath,
                               const QString& name, const QString& nameLao, const QString& station,
                               double price)
{
    // A new item has no earlier category to fall back on, so a bad id throws here, while
    // updateItem lets the same input pass and keeps the stored one.
    const auto category = parseDecimalId(categoryId);
    if (!category)
        throw ArgumentError(QStringLiteral("createItem: categoryId not parseable as int"));
    const QString cleanName = InputBounds::singleLine(name.trimmed());
    const QString cleanLao = InputBounds::singleLine(nameLao.trimmed(), kLaoName);
    InputBounds::amount(price);
    const QString now = localNowText();
    const std::optional<QString> picture = PictureStore::storedValue(imagePath);
    // Items start available and with sort_order 0, so new ones tie with each other and fetchItems
    // lists them by id. A missing picture is stored as NULL.
    return m_db.insert(
        QStringLiteral("INSERT INTO menu_items (category_id, name, name_lao, name_zh, name_en, price, "
                       "image_path, station, is_available, sort_order, created_at, updated_at) "
                       "VALUES (?, ?, ?, NULL, NULL, ?, ?, ?, 1, 0, ?, ?)"),
        {*category, cleanName, cleanLao, price, picture ? QVariant(*picture) : QVariant(), station, now,
         now});
}

void MenuService::updateItem(const QString& id, const QString& categoryId,
                             const std::optional<QString>& imagePath, const QString& name,
                             const QString& nameLao, const QString& station, double price)
// NOLINTEND(bugprone-easily-swappable-parameters)
{
    const auto key = parseDecimalId(id);
    if (!key)
        return;
    // Not an error when it fails to parse: the empty value is bound as NULL below, and COALESCE
    // then leaves the item in its category. Passing no picture works the same way, so this method
    // can replace a picture but not clear it.
    const auto category = parseDecimalId(categoryId);
    const QString cleanName = InputBounds::singleLine(name.trimmed());
    const QString cleanLao = InputBounds::singleLine(nameLao.trimmed(), kLaoName);
    InputBounds::amount(price);
    const std::optional<QString> picture = PictureStore::storedValue(imagePath);
    // COALESCE keeps the stored category and picture when none is given, in one fixed statement.
    m_db.execute(QStringLiteral("UPDATE menu_items SET "
                                "category_id = COALESCE(?, category_id), "
                                "name = ?, name_lao = ?, price = ?, "
                                "image_path = COALESCE(?, image_path), "
                                "station = ?, updated_at = ? "
                                "WHERE id = ?"),
                 {category ? QVariant(*category) : QVariant(), cleanName, cleanLao, price,
                  picture ? QVariant(*picture) : QVariant(), station, localNowText(), *key});
}

void MenuService::deleteItem(const QString& id)
{
    const auto key = parseDecimalId(id);
    if (!key)
        return;
    m_db.execute(QStringLiteral("DELETE FROM menu_items WHERE id = ?"), {*key});
}

void MenuService::toggleAvailability(const QString& id, bool available)
{
    const auto key = parseDecimalId(id);
    if (!key)
        return;
    m_db.execute(QStringLiteral("UPDATE menu_items SET is_available = ? WHERE id = ?"),
                 {available ? 1 : 0, *key});
}

// Only keeps the file; no item changes until the returned path is handed to createItem or
// updateItem.
QString MenuService::saveImageFile(const QString& sourcePath)
{
    return PictureStore(m_db).keep(sourcePath);
}

} // namespace zolvo
