#pragma once

#include "db/database.h"
#include "models/codes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

/// One line of an order, with the item as it was sold.
struct OrderItem
{
    std::optional<QString> id{};
    QString nameSnapshot{};
    QString nameLaoSnapshot{};
    qint64 quantity = 1;
    double priceSnapshot = 0;
    std::optional<QString> note{};
    QString station = station::kKitchen;
    bool isCancelled = false;
    QString kitchenStatus = QStringLiteral("new"); // new, cooking, ready or served
    /// Columns whose stored number could not be used ("price_snapshot", "quantity").
    QStringList badValues{};

    static OrderItem fromRow(const Row& row);
    bool operator==(const OrderItem&) const = default;
};

/// An order and, where loaded, its lines.
struct Order
{
    QString id;
    QString orderNumber;
    QString tableNumber; // empty means take-away
    QString status = order_status::kPending;
    QList<OrderItem> items;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    std::optional<QString> paymentMethod;
    QDateTime createdAt;
    std::optional<QDateTime> paidAt;
    std::optional<QString> note;
    std::optional<QString> createdByName;
    std::optional<QString> paidByName;
    /// Columns whose stored number could not be used ("subtotal", "discount", "total"): the order
    /// is shown marked and its total is left out of every sum.
    QStringList badValues;

    /// True when the stored total cannot be used (a bad subtotal or discount alone still has one).
    bool totalBad() const { return badValues.contains(QStringLiteral("total")); }

    /// Throws StateError when created_at is missing or invalid, or paid_at is present but invalid.
    static Order fromRow(const Row& row);
    static Order fromRowWithItems(const Row& row, const QList<Row>& itemRows);
    bool operator==(const Order&) const = default;
};

/// A best-seller row of the dashboard.
struct TopItem
{
    QString nameLao;
    qint64 count = 0;

    static TopItem fromRow(const Row& row);
    bool operator==(const TopItem&) const = default;
};

} // namespace zolvo
