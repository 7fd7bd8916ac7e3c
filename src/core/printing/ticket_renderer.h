#pragma once

#include "models/order.h"
#include "printing/bw_bitmap.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace zolvo {

/// Width in dots of kitchen and counter tickets, whatever the receipt paper.
inline constexpr int kTicketWidthDots = 576;

/// The kitchen ticket of `lines` (already chosen) for `order`, packed as the encoders take it.
PackedBitmap kitchenTicketBitmap(const QList<OrderItem>& lines, const Order& order);
/// The counter ticket of `lines` (already chosen) for `order`, packed as the encoders take it.
PackedBitmap counterTicketBitmap(const QList<OrderItem>& lines, const Order& order);

/// What the counter is told when a table's open orders move to another table.
struct MoveNote
{
    QString fromTable;
    QString toTable;
    QStringList orderNumbers;
    QDateTime at;
};

/// The short note of a table move for the counter ticket printer, packed as the encoders take it.
PackedBitmap moveNoteBitmap(const MoveNote& note);
/// The same note as PNG bytes, for a file.
QByteArray buildMoveNoteBitmap(const MoveNote& note);

/// The kitchen ticket of `lines` (already chosen) for `order`, in black and white.
BwBitmap renderKitchenTicket(const QList<OrderItem>& lines, const Order& order);

/// The kitchen ticket as PNG bytes (8-bit RGB, pure black and white), for a file.
QByteArray buildKitchenTicketBitmap(const QList<OrderItem>& lines, const Order& order);
/// The counter ticket as PNG bytes (8-bit RGB, pure black and white), for a file.
QByteArray buildCounterTicketBitmap(const QList<OrderItem>& lines, const Order& order);

} // namespace zolvo
