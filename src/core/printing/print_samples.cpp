/*
 * Builds fixed sample data for test printouts: a priced receipt, and an order with kitchen and
 * counter lines. Both take their lines from sampleLine and their time from localNow(), so only the
 * time changes between runs. stationLines then picks one station's lines out of an order such as
 * the sample.
 */
#include "printing/print_samples.h"

#include "models/codes.h"
#include "utils/time_util.h"

namespace zolvo {

namespace {

// The station defaults to the kitchen, so counter lines must name theirs. An empty note leaves the
// field at its default instead of storing an empty string.
OrderItem sampleLine(const QString& lao, const QString& name, qint64 quantity, double price,
                     const QString& station = station::kKitchen, const QString& note = {})
{
    OrderItem line;
    line.nameLaoSnapshot = lao;
    line.nameSnapshot = name;
    line.quantity = quantity;
    line.priceSnapshot = price;
    line.station = station;
    if (!note.isEmpty())
        line.note = note;
    return line;
}

} // namespace

ReceiptInput testReceiptSample()
{
    ReceiptInput in;
    in.cashReceived = 200000;
    in.change = 50000;
    in.dateText = localNow().toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
    in.testMark = true;
    // The amounts are typed in, not computed, and must be kept in step: 2 × 40,000 + 25,000 +
    // 45,000 = 150,000 total, and 200,000 cash less that leaves 50,000 change.
    in.lines = {sampleLine(QStringLiteral("ກາເຟລາເຕ້(ເຢັນ)"), QStringLiteral("Latte Cold"), 2, 40000),
                sampleLine(QStringLiteral("ນ້ຳໝາກກ້ຽງ"), QStringLiteral("Orange Juice"), 1, 25000),
                sampleLine(QStringLiteral("ເຂົ້າໜຽວໄກ່"), QStringLiteral("Sticky Rice Chicken"), 1, 45000)};
    in.orderNumber = QStringLiteral("ORD-0099");
    in.paperWidth = 80;
    in.paymentMethod = payment_method::kCash;
    in.shopName = QStringLiteral("Zolvo Lite");
    in.tableNumber = QStringLiteral("5");
    in.total = 150000;
    return in;
}

Order ticketSampleOrder()
{
    Order order;
    order.id = QStringLiteral("99");
    order.orderNumber = QStringLiteral("ORD-0099");
    order.tableNumber = QStringLiteral("5");
    order.createdAt = localNow();
    const QString& counter = station::kCounter;
    // Four kitchen lines come first, then three for the counter. The third has an empty Lao name,
    // with only nameSnapshot filled.
    order.items = {
        sampleLine(QStringLiteral("ເຂົ້າໜຽວໄກ່"), QStringLiteral("Sticky Rice Chicken"), 2, 45000),
        sampleLine(QStringLiteral("ເຝີ"), QStringLiteral("Pho"), 1, 35000, station::kKitchen,
                   QStringLiteral("ບໍ່ໃສ່ຜັກ")),
        sampleLine(QString(), QStringLiteral("中文 Fried Rice"), 1, 40000),
        sampleLine(QStringLiteral("ຕຳໝາກຫຸ່ງໃສ່ປູປາແດກແຊບໆ ແບບລາວແທ້ ເຜັດຫຼາຍ"), QStringLiteral("Papaya Salad"), 1,
                   30000),
        sampleLine(QStringLiteral("ກາເຟລາເຕ້(ເຢັນ)"), QStringLiteral("Latte Cold"), 2, 40000, counter,
                   QStringLiteral("ຫວານໜ້ອຍ")),
        sampleLine(QStringLiteral("ນ້ຳໝາກກ້ຽງ"), QStringLiteral("Orange Juice"), 1, 25000, counter),
        sampleLine(QStringLiteral("珍珠奶茶"), QStringLiteral("Bubble Tea"), 1, 30000, counter),
    };
    return order;
}

// Copies the lines in the order's own sequence; the station text must match exactly, and the list
// is empty when nothing does.
QList<OrderItem> stationLines(const Order& order, const QString& station)
{
    QList<OrderItem> lines;
    for (const OrderItem& line : order.items) {
        if (line.station == station && !line.isCancelled)
            lines.append(line);
    }
    return lines;
}

} // namespace zolvo
