/*
 * Keeps the lines, table and discount of one sale and works out its totals. Subtotal, discount and
 * total are recomputed from the stored fields on each call, so no cached sum can go stale. Lines
 * are found by menu item id, and adding looks there first, which keeps one line per item.
 */
#include "providers/cart_provider.h"

#include <algorithm>
#include <cmath>

namespace zolvo {

CartProvider::CartProvider(QObject* parent) : QObject(parent) {}

qsizetype CartProvider::indexOf(const QString& menuItemId) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).menuItem.id == menuItemId)
            return i;
    }
    return -1;
}

double CartProvider::subtotal() const
{
    double sum = 0;
    for (const CartItem& item : m_items)
        sum += item.lineAmount();
    return sum;
}

double CartProvider::discount() const
{
    const double base = subtotal();
    // 10 percent of 12,345 is 1,234.5 and gives 1,234. The fixed amount is ignored while a
    // percentage is set.
    if (m_discountPercent > 0)
        return std::floor(base * m_discountPercent / 100.0);
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    return std::clamp(m_discountAmount, 0.0, std::max(base, 0.0));
}

double CartProvider::total() const
{
    return std::max(0.0, subtotal() - discount());
}

qint64 CartProvider::itemCount() const
{
    qint64 count = 0;
    for (const CartItem& item : m_items)
        count += item.quantity;
    return count;
}

void CartProvider::addItem(const MenuItem& item)
{
    const qsizetype index = indexOf(item.id);
    if (index >= 0)
        ++m_items[index].quantity;
    else
        m_items.append(CartItem{item, 1, std::nullopt});
    emit changed();
}

void CartProvider::decreaseItem(const QString& menuItemId)
{
    const qsizetype index = indexOf(menuItemId);
    if (index < 0)
        return;
    // The note goes with the line, so adding the item again starts without one.
    if (m_items.at(index).quantity <= 1)
        m_items.removeAt(index);
    else
        --m_items[index].quantity;
    emit changed();
}

void CartProvider::updateNote(const QString& menuItemId, const QString& note)
{
    const qsizetype index = indexOf(menuItemId);
    if (index < 0)
        return;
    m_items[index].note = note;
    emit changed();
}

void CartProvider::setDiscount(double amount, double percent)
{
    // NaN would slip through both limits and poison every total; treat it as no discount.
    const double newAmount = std::isnan(amount) ? 0.0 : std::max(0.0, amount);
    const double newPercent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    m_discountAmount = newAmount;
    m_discountPercent = newPercent;
    emit changed();
}

void CartProvider::clearDiscount()
{
    setDiscount(0, 0);
}

void CartProvider::setTable(qint64 tableId, const QString& tableNumber)
{
    m_tableId = tableId;
    m_tableNumber = tableNumber;
    emit changed();
}

void CartProvider::clearTable()
{
    // Without a table the number is already kNoTable, so there is nothing to announce.
    if (!m_tableId)
        return;
    m_tableId.reset();
    m_tableNumber = kNoTable;
    emit changed();
}

// Resets the fields directly instead of calling clearTable() and clearDiscount(), so listeners get
// a single changed() and never see a half-cleared cart.
void CartProvider::clear()
{
    m_items.clear();
    m_tableId.reset();
    m_tableNumber = kNoTable;
    m_discountAmount = 0;
    m_discountPercent = 0;
    emit changed();
}

} // namespace zolvo
