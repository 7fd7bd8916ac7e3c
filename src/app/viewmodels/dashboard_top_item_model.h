#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace zolvo {

/// Today's best sellers, ranked in list order.
class DashboardTopItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by DashboardViewModel")

public:
    enum Role
    {
        RankRole = Qt::UserRole + 1, // 1, 2, 3 …
        NameRole,                    // the Lao name (the name when it has none)
        CountTextRole,               // "<count> ຈານ"
        FractionRole,                // count ÷ the first item's count, 0 when that is below 1
        PodiumRole,                  // ranks 1 to 3 get the dark badge
    };

    using QAbstractListModel::QAbstractListModel;

    void setItems(QList<TopItem> items);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<TopItem> m_items;
};

} // namespace zolvo
