#pragma once

#include <QString>

// The code texts the database stores and the program compares. The stored texts never change:
// old databases and exported files hold them.
namespace zolvo {

/// Where an order line is prepared, and so which ticket prints it.
namespace station {
inline const QString kKitchen = QStringLiteral("kitchen"); // the default
inline const QString kCounter = QStringLiteral("counter");
} // namespace station

/// Who a user is.
namespace role {
inline const QString kOwner = QStringLiteral("owner");
inline const QString kCashier = QStringLiteral("cashier");
} // namespace role

/// How an order was paid (orders.payment_method).
namespace payment_method {
inline const QString kCash = QStringLiteral("cash");
inline const QString kQr = QStringLiteral("qr");
inline const QString kBankTransfer = QStringLiteral("bank_transfer");
// A bill its guests paid in shares by more than one method; order_payments holds each share.
inline const QString kSplit = QStringLiteral("split");
// Older spellings the receipt still labels.
inline const QString kQrTransfer = QStringLiteral("qr_transfer");
inline const QString kBank = QStringLiteral("bank");
} // namespace payment_method

/// Where an order stands (orders.status).
namespace order_status {
inline const QString kPending = QStringLiteral("pending");
inline const QString kPaid = QStringLiteral("paid");
inline const QString kCancelled = QStringLiteral("cancelled");
} // namespace order_status

} // namespace zolvo
