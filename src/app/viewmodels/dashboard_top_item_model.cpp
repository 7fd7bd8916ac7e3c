/*
 * Presents a list of sold items as ranked rows, taking rank, badge and bar length from the
 * position in the list and the first item's count. It does not sort, so the order given to
 * setItems() decides the ranking.
 */
#include "viewmodels/dashboard_top_item_model.h"

#include <algorithm>

namespace zolvo {

void DashboardTopItemModel::setItems(QList<TopItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int DashboardTopItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DashboardTopItemModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TopItem& item = m_items.at(index.row());
    switch (role) {
    case RankRole:
        return index.row() + 1;
    case NameRole:
        return item.nameLao;
    case CountTextRole:
        return QString::number(item.count) + tr(" ຈານ");
    case FractionRole: {
        // The list comes largest first, so the first count fills the bar.
        const qint64 largest = m_items.constFirst().count;
        // Counts 20 and 5 give 1.0 and 0.25. The test for less than 1 avoids dividing by zero, and
        // the clamp keeps the bar within its length if a later count is larger.
        return largest < 1 ? 0.0 : std::clamp(double(item.count) / double(largest), 0.0, 1.0);
    }
    case PodiumRole:
        return index.row() < 3;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardTopItemModel::roleNames() const
{
    return {{RankRole, "rank"},
            {NameRole, "name"},
            {CountTextRole, "countText"},
            {FractionRole, "fraction"},
            {PodiumRole, "podium"}};
}

} // namespace zolvo
