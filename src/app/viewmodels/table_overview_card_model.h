#pragma once

#include "services/table_overview.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zolvo {

/// The table overview's cards as the grid shows them.
class TableOverviewCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the overview's view-model owns its cards")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        TableIdRole = Qt::UserRole + 1,
        NumberRole,
        OccupiedRole,
        LineCountTextRole, // "2 ລາຍການ"
        TotalTextRole,     // the total as money text
        OrderIdRole,       // -1 when free
    };

    explicit TableOverviewCardModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_cards.size()); }
    const QList<TableInfo>& cards() const { return m_cards; }
    /// Takes a fresh list. The same tables in the same order only update the cards that changed,
    /// so a refresh every few seconds keeps the grid's scroll position and keyboard focus.
    void setCards(const QList<TableInfo>& cards);

Q_SIGNALS:
    void countChanged();

private:
    QList<TableInfo> m_cards;
};

} // namespace zolvo
