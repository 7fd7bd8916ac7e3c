/*
 * Holds the two list models for choosing dishes: item cards and category chips. The item model
 * keeps the whole catalogue in m_all and the visible rows as positions in m_shown, so filtering
 * copies no items. Both a new catalogue and a new category go through refilter, which rebuilds
 * those positions. The category model is a plain list replaced as a whole.
 */
#include "viewmodels/cashier_menu_model.h"

#include "viewmodels/screen_format.h"

#include <QUrl>

namespace zolvo {

CashierMenuModel::CashierMenuModel(QObject* parent) : QAbstractListModel(parent) {}

int CashierMenuModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CashierMenuModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    // A row is a position in m_shown, not in m_all; the lookup has to go through both.
    const MenuItem& item = m_all[m_shown[index.row()]];
    switch (role) {
    case ItemIdRole:
        return item.id;
    case NameLaoRole:
        return item.nameLao;
    case NameZhRole:
        return item.nameZh.value_or(QString());
    case NameEnRole:
        return item.nameEn.value_or(QString());
    case PriceTextRole:
        return ScreenFormat::storedCurrency(item.price, !item.badValues.isEmpty());
    case ImageUrlRole:
        // A missing file simply fails to load on the card, which then shows its placeholder.
        return item.imagePath && !item.imagePath->isEmpty() ? QUrl::fromLocalFile(*item.imagePath) : QUrl();
    case AvailableRole:
        // An item whose price cannot be read is not sold for a made-up amount until the owner fixes it.
        return item.isAvailable && item.badValues.isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> CashierMenuModel::roleNames() const
{
    return {{ItemIdRole, "itemId"},      {NameLaoRole, "nameLao"},     {NameZhRole, "nameZh"},
            {NameEnRole, "nameEn"},      {PriceTextRole, "priceText"}, {ImageUrlRole, "imageUrl"},
            {AvailableRole, "available"}};
}

void CashierMenuModel::setItems(QList<MenuItem> items)
{
    // The old positions in m_shown do not fit the new list, so refilter must follow directly.
    m_all = std::move(items);
    refilter();
}

const MenuItem* CashierMenuModel::item(const QString& id) const
{
    // Searches the whole catalogue, so an item hidden by the category is found too. The pointer
    // leads into m_all and must not be kept past the next setItems.
    for (const MenuItem& item : m_all)
        if (item.id == id)
            return &item;
    return nullptr;
}

void CashierMenuModel::setSelectedCategoryId(const QString& id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    refilter();
    Q_EMIT selectedCategoryIdChanged();
}

void CashierMenuModel::refilter()
{
    // Read before the clear, since count() is the size of m_shown.
    const int before = count();
    beginResetModel();
    m_shown.clear();
    // Going upwards keeps the catalogue's order: with categories a, b, a and "a" selected, m_shown
    // becomes 0, 2.
    for (qsizetype i = 0; i < m_all.size(); ++i)
        if (m_selected.isEmpty() || m_all[i].categoryId == m_selected)
            m_shown << i;
    endResetModel();
    // Two categories of equal size swap rows without this signal; the model reset covers that
    // case.
    if (count() != before)
        Q_EMIT countChanged();
}

CashierCategoryModel::CashierCategoryModel(QObject* parent) : QAbstractListModel(parent) {}

int CashierCategoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant CashierCategoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_categories.size())
        return {};
    const MenuCategory& category = m_categories[index.row()];
    if (role == CategoryIdRole)
        return category.id;
    if (role == NameLaoRole)
        return category.nameLao;
    return {};
}

QHash<int, QByteArray> CashierCategoryModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {NameLaoRole, "nameLao"}};
}

void CashierCategoryModel::setCategories(QList<MenuCategory> categories)
{
    beginResetModel();
    m_categories = std::move(categories);
    endResetModel();
}

} // namespace zolvo
