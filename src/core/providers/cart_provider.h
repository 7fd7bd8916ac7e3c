#pragma once

#include "models/cart_item.h"
#include "models/menu_item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace zolvo {

/// The order a cashier is putting together on one order-taking screen: lines, table and one
/// discount. In memory only; emits changed() once after every changing call, except a decrease or
/// note for an item that has no line.
class CartProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double discount READ discount NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(bool hasDiscount READ hasDiscount NOTIFY changed)
    Q_PROPERTY(qint64 itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(QString tableNumber READ tableNumber NOTIFY changed)
    Q_PROPERTY(double discountAmount READ discountAmount NOTIFY changed)
    Q_PROPERTY(double discountPercent READ discountPercent NOTIFY changed)

public:
    /// The table number shown while no table is chosen (an em dash).
    static inline const QString kNoTable = QStringLiteral("\u2014");

    explicit CartProvider(QObject* parent = nullptr);

    /// A copy of the lines, in the order each item was first added.
    QList<CartItem> items() const { return m_items; }
    /// Sum of price × quantity over the lines.
    double subtotal() const;
    /// The discount in kip: a percentage (floored to whole kip) wins; else the fixed amount capped at the
    /// subtotal.
    double discount() const;
    /// Subtotal less discount, never below 0.
    double total() const;
    bool hasDiscount() const { return discount() > 0; }
    /// Units in the cart (sum of quantities).
    qint64 itemCount() const;
    std::optional<qint64> tableId() const { return m_tableId; }
    QString tableNumber() const { return m_tableNumber; }
    double discountAmount() const { return m_discountAmount; }
    double discountPercent() const { return m_discountPercent; }

    /// Adds one unit: to the item's line when there is one (whatever its note), else as a new last line.
    void addItem(const MenuItem& item);
    /// Takes one unit off the item's line, removing the line at quantity 1; unknown ids do nothing.
    void decreaseItem(const QString& menuItemId);
    /// Sets the note of the item's line exactly as given; unknown ids do nothing.
    void updateNote(const QString& menuItemId, const QString& note);
    /// Replaces both discount fields: amount raised to 0, percent limited to 0..100.
    void setDiscount(double amount = 0, double percent = 0);
    void clearDiscount();
    void setTable(qint64 tableId, const QString& tableNumber);
    /// No table: a take-away sale.
    void clearTable();
    /// Back to the created state: no lines, no discount, no table.
    void clear();

signals:
    void changed();

private:
    qsizetype indexOf(const QString& menuItemId) const;

    QList<CartItem> m_items;
    std::optional<qint64> m_tableId;
    QString m_tableNumber = kNoTable;
    double m_discountAmount = 0;
    double m_discountPercent = 0;
};

} // namespace zolvo
