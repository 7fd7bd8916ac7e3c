#pragma once

#include "models/order.h"
#include "printing/receipt_renderer.h"

namespace zolvo {

/// The fixed sample order of the test receipt (three drinks and dishes, cash 200,000, change
/// 50,000, TEST ONLY mark), dated now, for the 80 mm paper of a shop named "Zolvo Lite".
/// Callers fill in the shop's own name, contacts, pictures, paper, rates and VAT switch.
ReceiptInput testReceiptSample();

/// A sample order for previewing tickets: kitchen and counter lines, a note, a long name and a
/// Chinese name, on table 5.
Order ticketSampleOrder();

/// The lines of `order` printed at `station` ("kitchen" or "counter"), cancelled ones left out.
QList<OrderItem> stationLines(const Order& order, const QString& station);

} // namespace zolvo
