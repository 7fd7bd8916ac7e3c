#pragma once

#include "models/order.h"
#include "printing/bw_bitmap.h"
#include "printing/print_canvas.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zolvo {

/// Everything one customer receipt prints; amounts are whole kip.
struct ReceiptInput
{
    QString address; // under the shop name; may hold line breaks
    QString footer;  // in place of the thank-you line when not empty
    qint64 cashReceived = 0;
    QString cashierName;
    qint64 change = 0;
    QString dateText;      // already formatted, "dd/MM/yyyy  HH:mm"
    bool testMark = false; // TEST ONLY banner
    QList<OrderItem> lines;
    QString logoPath;
    QString orderNumber;
    int paperWidth = 80;   // mm
    QString paymentMethod; // code, printed through methodLabel
    QString phone;
    QString qrPath;
    QString shopName;
    QString tableNumber;
    qint64 thbRate = 0; // kip per baht, 0 = no baht line
    qint64 total = 0;   // order total before VAT
    qint64 usdRate = 0; // kip per dollar, 0 = no dollar line
    bool vatEnabled = false;
    QString whatsapp;
    bool isPrecheck = false;   // NOT PAID banner instead of the payment lines
    bool isReprint = false;    // REPRINT banner
    bool showCashLines = true; // allows the received and change lines
    QString shareLabel{};      // "ສ່ວນທີ 2/3" on a guest's share of a split bill, else empty
    qint64 shareAmount = 0;    // what that guest paid
};

/// Printed label of a payment method code; unknown codes print as they are.
QString methodLabel(const QString& code);

/// Canvas width in dots of a receipt on paper `paperWidthMm` wide (384, 512 or 576).
int receiptWidthDots(int paperWidthMm);

/// The amount the receipt prints as its grand total: total + 10 % (rounded) when VAT is on.
qint64 receiptGrandTotal(qint64 total, bool vatEnabled);

/// The receipt drawn on its canvas, before thresholding.
DrawnCanvas drawReceiptCanvas(const ReceiptInput& input);

/// The receipt drawn and packed one bit a dot, as the encoders take it.
PackedBitmap receiptBitmap(const ReceiptInput& input);

/// The receipt drawn and reduced to black and white, as a picture to look at.
BwBitmap renderReceipt(const ReceiptInput& input);

/// The receipt as PNG bytes (8-bit RGB, pure black and white), for a file.
QByteArray buildReceiptBitmap(const ReceiptInput& input);

} // namespace zolvo
