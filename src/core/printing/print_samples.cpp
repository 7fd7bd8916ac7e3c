#include "printing/print_samples.h"

#include "models/codes.h"
#include "utils/time_util.h"

namespace zolvo {

ReceiptInput testReceiptSample()
{
    ReceiptInput in;
    in.cashReceived = 200000;
    in.change = 50000;
    in.dateText = localNow().toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
    in.testMark = true;
    in.lines = {
        {.nameSnapshot = "Latte Cold",
         .nameLaoSnapshot = "ກາເຟລາເຕ້(ເຢັນ)",
         .quantity = 2,
         .priceSnapshot = 40000},
        {.nameSnapshot = "Orange Juice",
         .nameLaoSnapshot = "ນ້ຳໝາກກ້ຽງ",
         .quantity = 1,
         .priceSnapshot = 25000},
        {.nameSnapshot = "Sticky Rice Chicken",
         .nameLaoSnapshot = "ເຂົ້າໜຽວໄກ່",
         .quantity = 1,
         .priceSnapshot = 45000},
    };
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
    order.items = {
        {.nameSnapshot = "Sticky Rice Chicken",
         .nameLaoSnapshot = "ເຂົ້າໜຽວໄກ່",
         .quantity = 2,
         .priceSnapshot = 45000},
        {.nameSnapshot = "Pho",
         .nameLaoSnapshot = "ເຝີ",
         .quantity = 1,
         .priceSnapshot = 35000,
         .note = "ບໍ່ໃສ່ຜັກ"},
        {.nameSnapshot = "中文 Fried Rice", .quantity = 1, .priceSnapshot = 40000},
        {.nameSnapshot = "Papaya Salad",
         .nameLaoSnapshot = "ຕຳໝາກຫຸ່ງໃສ່ປູປາແດກແຊບໆ ແບບລາວແທ້ ເຜັດຫຼາຍ",
         .quantity = 1,
         .priceSnapshot = 30000},
        {.nameSnapshot = "Latte Cold",
         .nameLaoSnapshot = "ກາເຟລາເຕ້(ເຢັນ)",
         .quantity = 2,
         .priceSnapshot = 40000,
         .note = "ຫວານໜ້ອຍ",
         .station = counter},
        {.nameSnapshot = "Orange Juice",
         .nameLaoSnapshot = "ນ້ຳໝາກກ້ຽງ",
         .quantity = 1,
         .priceSnapshot = 25000,
         .station = counter},
        {.nameSnapshot = "Bubble Tea",
         .nameLaoSnapshot = "珍珠奶茶",
         .quantity = 1,
         .priceSnapshot = 30000,
         .station = counter},
    };
    return order;
}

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
