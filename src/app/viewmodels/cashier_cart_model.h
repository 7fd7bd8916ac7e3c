#pragma once

#include "models/cart_item.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

namespace zolvo {

class CartProvider;

/// The cart's lines for the cart panel and the review sheet. Follows the cart's notifications with
/// the smallest change it can tell (a line added at the end, a quantity or note changed), so a tap
/// redraws one row rather than the whole list.
class CashierCartModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order-taking screen")

public:
    enum Role
    {
        ItemIdRole = Qt::UserRole + 1,
        NameLaoRole,
        QuantityRole,
        AmountTextRole,
        NoteRole
    };

    explicit CashierCartModel(CartProvider* cart, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void follow();

    QPointer<CartProvider> m_cart;
    QList<CartItem> m_lines;
};

} // namespace zolvo
