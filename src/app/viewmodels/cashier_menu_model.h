#pragma once

#include "models/menu_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

namespace zolvo {

/// The item cards of the order-taking screen: every menu item, or those of the selected category,
/// in the order the catalogue gave them.
class CashierMenuModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order-taking screen")
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId WRITE setSelectedCategoryId NOTIFY
                   selectedCategoryIdChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        ItemIdRole = Qt::UserRole + 1,
        NameLaoRole,
        NameZhRole,
        NameEnRole,
        PriceTextRole,
        ImageUrlRole,
        AvailableRole
    };

    explicit CashierMenuModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Replaces the whole catalogue; the selected category stays.
    void setItems(QList<MenuItem> items);
    const QList<MenuItem>& allItems() const { return m_all; }
    /// The item with this id among all items, or null.
    const MenuItem* item(const QString& id) const;

    /// Empty = all categories.
    QString selectedCategoryId() const { return m_selected; }
    void setSelectedCategoryId(const QString& id);
    int count() const { return int(m_shown.size()); }

Q_SIGNALS:
    void selectedCategoryIdChanged();
    void countChanged();

private:
    void refilter();

    QList<MenuItem> m_all;
    QList<qsizetype> m_shown; // indexes into m_all
    QString m_selected;
};

/// The category chips: "all" is drawn by the screen itself, these are the active categories.
class CashierCategoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order-taking screen")

public:
    enum Role
    {
        CategoryIdRole = Qt::UserRole + 1,
        NameLaoRole
    };

    explicit CashierCategoryModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setCategories(QList<MenuCategory> categories);

private:
    QList<MenuCategory> m_categories;
};

} // namespace zolvo
