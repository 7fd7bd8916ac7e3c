#pragma once

#include "db/database.h"
#include "models/codes.h"

#include <QString>
#include <optional>

namespace zolvo {

/// A sellable item of the menu.
struct MenuItem
{
    QString id;
    QString name;
    QString nameLao;
    std::optional<QString> nameZh;
    std::optional<QString> nameEn;
    double price = 0;
    QString categoryId;
    std::optional<QString> imagePath;
    bool isAvailable = true;
    QString station = station::kKitchen;
    /// Columns whose stored number could not be used ("price"): shown marked, never sold.
    QStringList badValues;

    static MenuItem fromRow(const Row& row);
    bool operator==(const MenuItem&) const = default;
};

/// A category of the menu.
struct MenuCategory
{
    QString id;
    QString name;
    QString nameLao;

    static MenuCategory fromRow(const Row& row);
    bool operator==(const MenuCategory&) const = default;
};

} // namespace zolvo
