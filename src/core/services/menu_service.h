#pragma once

#include "models/menu_item.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// Reads and writes the menu's categories and items; holds no state between calls.
class MenuService
{
public:
    explicit MenuService(Database& db);

    /// Every item, available or not, by sort order then id.
    QList<MenuItem> fetchItems();
    /// The active categories by sort order then id.
    QList<MenuCategory> fetchCategories();
    /// Inserts a category (names trimmed) and returns its id.
    qint64 createCategory(const QString& name, const QString& nameLao, qint64 sortOrder);
    /// Renames a category (names trimmed); an id that is not a number does nothing.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): public service API used by the screens
    void updateCategory(const QString& id, const QString& name, const QString& nameLao);
    /// Deletes a category; one that still has items fails with SQLite's constraint error.
    void deleteCategory(const QString& id);
    /// Inserts an available item and returns its id; throws ArgumentError for a non-numeric category id.
    qint64 createItem(const QString& categoryId, const std::optional<QString>& imagePath, const QString& name,
                      const QString& nameLao, const QString& station, double price);
    /// Updates an item; the category only moves for a numeric id and the picture only for a given path.
    void updateItem(const QString& id, const QString& categoryId, const std::optional<QString>& imagePath,
                    const QString& name, const QString& nameLao, const QString& station, double price);
    /// Deletes an item; order lines keep their snapshot and lose the link.
    void deleteItem(const QString& id);
    /// Shows or hides an item on the cashier's grid.
    void toggleAvailability(const QString& id, bool available);
    /// Keeps a picture for an item (see PictureStore::keep) and returns the local path to save.
    QString saveImageFile(const QString& sourcePath);

private:
    Database& m_db;
};

} // namespace zolvo
