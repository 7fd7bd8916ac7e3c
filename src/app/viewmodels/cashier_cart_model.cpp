/*
 * Mirrors the cart's items as list rows. The model keeps its own copy, m_lines, and data answers
 * from that copy alone. On each cart change, follow compares the copy with the cart and reports
 * the difference as changed rows, an inserted row, a removed row or, failing those, a reset.
 */
#include "viewmodels/cashier_cart_model.h"

#include "providers/cart_provider.h"
#include "viewmodels/screen_format.h"

namespace zolvo {

CashierCartModel::CashierCartModel(CartProvider* cart, QObject* parent)
    : QAbstractListModel(parent), m_cart(cart), m_lines(cart->items())
{
    connect(cart, &CartProvider::changed, this, &CashierCartModel::follow);
}

int CashierCartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CashierCartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const CartItem& line = m_lines[index.row()];
    switch (role) {
    case ItemIdRole:
        return line.menuItem.id;
    case NameLaoRole:
        return line.menuItem.nameLao;
    case QuantityRole:
        return line.quantity;
    case AmountTextRole:
        return ScreenFormat::currency(line.lineAmount());
    case NoteRole:
        return line.note.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> CashierCartModel::roleNames() const
{
    return {{ItemIdRole, "itemId"},
            {NameLaoRole, "nameLao"},
            {QuantityRole, "quantity"},
            {AmountTextRole, "amountText"},
            {NoteRole, "note"}};
}

void CashierCartModel::follow()
{
    if (!m_cart)
        return;
    const QList<CartItem> now = m_cart->items();
    const auto sameIds = [&](qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            if (now[i].menuItem.id != m_lines[i].menuItem.id)
                return false;
        return true;
    };
    // Same ids in the same order: just the contents of lines can differ, so rows are updated in
    // place.
    if (now.size() == m_lines.size() && sameIds(now.size())) {
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i] == m_lines[i])
                continue;
            m_lines[i] = now[i];
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    // Compares the old rows alone: from [A, B] to [A, B, C], row 2 is inserted.
    if (now.size() == m_lines.size() + 1 && sameIds(m_lines.size())) {
        beginInsertRows({}, int(m_lines.size()), int(m_lines.size()));
        m_lines = now;
        endInsertRows();
        return;
    }
    if (now.size() + 1 == m_lines.size()) {
        // One line gone: find it, the rest keep their order.
        qsizetype gone = now.size();
        // From [A, B, C] to [A, C] the first mismatch is at 1, so row 1 goes. With no mismatch the
        // last row goes.
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i].menuItem.id != m_lines[i].menuItem.id) {
                gone = i;
                break;
            }
        beginRemoveRows({}, int(gone), int(gone));
        m_lines.removeAt(gone);
        endRemoveRows();
        // The remaining lines can still differ, as when [A, A] with different notes loses its
        // first line: the ids point at the last row. The reset below then puts that right.
        if (m_lines == now)
            return;
    }
    beginResetModel();
    m_lines = now;
    endResetModel();
}

} // namespace zolvo
