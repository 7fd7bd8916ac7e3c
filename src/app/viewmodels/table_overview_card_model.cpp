/*
 * Feeds the table grid from a list of TableInfo cards and composes their texts when a role is
 * asked for. setCards compares each fresh list with the one held and announces either single
 * changed rows or a full reset. A new role needs both a case in data() and a name in roleNames().
 */
#include "viewmodels/table_overview_card_model.h"

#include "viewmodels/screen_format.h"

namespace zolvo {

TableOverviewCardModel::TableOverviewCardModel(QObject* parent) : QAbstractListModel(parent) {}

int TableOverviewCardModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a card, and cards have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TableOverviewCardModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TableInfo& card = m_cards.at(index.row());
    switch (role) {
    case TableIdRole:
        return card.id;
    case NumberRole:
        return card.number;
    case OccupiedRole:
        return card.occupied;
    case LineCountTextRole:
        return tr("%1 ລາຍການ").arg(card.itemCount);
    case TotalTextRole:
        return ScreenFormat::currency(card.total);
    case OrderIdRole:
        return card.orderId.value_or(-1);
    default:
        return {};
    }
}

QHash<int, QByteArray> TableOverviewCardModel::roleNames() const
{
    return {{TableIdRole, "tableId"},     {NumberRole, "number"},
            {OccupiedRole, "occupied"},   {LineCountTextRole, "lineCountText"},
            {TotalTextRole, "totalText"}, {OrderIdRole, "orderId"}};
}

void TableOverviewCardModel::setCards(const QList<TableInfo>& cards)
{
    // The sizes must be compared first, as std::equal reads as many entries from m_cards as cards
    // has. Tables 1, 2, 3 arriving as 1, 3, 2 count as different and cause a reset.
    const bool sameTables = cards.size() == m_cards.size() &&
                            std::equal(cards.cbegin(), cards.cend(), m_cards.cbegin(),
                                       [](const TableInfo& a, const TableInfo& b) { return a.id == b.id; });
    if (!sameTables) {
        const bool countChanges = cards.size() != m_cards.size();
        beginResetModel();
        m_cards = cards;
        endResetModel();
        // A reordered list resets the model too, but leaves the count alone.
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards[i] == m_cards[i])
            continue;
        m_cards[i] = cards[i];
        const QModelIndex changed = index(static_cast<int>(i));
        Q_EMIT dataChanged(changed, changed);
    }
}

} // namespace zolvo
