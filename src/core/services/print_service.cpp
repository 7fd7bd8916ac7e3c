#include "services/print_service.h"

#include "models/codes.h"
#include "platform/spooler.h"
#include "printing/print_console.h"
#include "printing/print_errors.h"
#include "printing/print_samples.h"
#include "printing/raster_encoder.h"
#include "printing/receipt_renderer.h"
#include "printing/ticket_renderer.h"

#include <cmath>

namespace zolvo {

namespace {

constexpr int kTicketPaperWidth = 80;

const QString kTicketOnReceiptPrinter = QStringLiteral(" (ໃຊ້ເຄື່ອງໜ້າຮ້ານ)");

PrintResult succeeded(const QString& message)
{
    return PrintResult{true, message, std::nullopt};
}

PrintResult failed(const std::exception& e)
{
    // The printing subsystem's own refusals read "Exception: ..."; the machine's failures (files,
    // processes, sockets, pictures) keep their own description.
    const QString text = dynamic_cast<const PrintError*>(&e)
                             ? QStringLiteral("Exception: ") + exceptionMessage(e)
                             : exceptionMessage(e);
    ZOLVO_PRINT_LOG(lcPrint) << "Failed: " << text;
    return PrintResult{false, text, std::nullopt};
}

QString nonEmptyOr(const std::optional<QString>& first, const std::optional<QString>& second)
{
    if (first && !first->isEmpty())
        return *first;
    if (second && !second->isEmpty())
        return *second;
    return {};
}

// The shop's own values on a receipt; without a shop row, the program's name on 80 mm paper.
void applyShop(ReceiptInput& input, const std::optional<ShopSettings>& shop)
{
    if (!shop) {
        input.shopName = PrintService::kDefaultShopName;
        input.paperWidth = 80;
        input.vatEnabled = false;
        input.usdRate = 0;
        input.thbRate = 0;
        input.phone.clear();
        input.whatsapp.clear();
        input.logoPath.clear();
        input.qrPath.clear();
        return;
    }
    input.shopName = shop->shopName;
    input.phone = shop->phone.value_or(QString());
    input.whatsapp = shop->whatsapp.value_or(QString());
    input.address = shop->address.value_or(QString());
    input.footer = shop->receiptFooter.value_or(QString());
    input.logoPath = shop->logoUrl.value_or(QString());
    input.qrPath = shop->qrUrl.value_or(QString());
    input.paperWidth = int(shop->paperWidth);
    input.vatEnabled = shop->vatEnabled;
    input.usdRate = shop->usdRate;
    input.thbRate = shop->thbRate;
}

} // namespace

PrintService::PrintService(std::shared_ptr<const platform::Spooler> spooler,
                           std::shared_ptr<const PrinterPreferences> preferences, PrintLimits limits)
    : m_roads{std::move(spooler), limits}, m_preferences(std::move(preferences))
{
}

QCoro::Task<PrintResult> PrintService::printReceipt(Order order, std::optional<ShopSettings> shop,
                                                    ReceiptOptions options) const
{
    try {
        ReceiptInput input;
        applyShop(input, shop);
        const auto total = static_cast<qint64>(std::trunc(order.total));
        const qint64 grandTotal = receiptGrandTotal(total, input.vatEnabled);
        const std::optional<double> cash = options.cashReceived;
        const qint64 change =
            cash ? static_cast<qint64>(std::trunc(std::max(0.0, *cash - double(grandTotal)))) : 0;

        input.cashReceived = cash ? static_cast<qint64>(std::trunc(*cash)) : 0;
        input.change = change;
        input.showCashLines = cash.has_value();
        input.cashierName = nonEmptyOr(order.paidByName, order.createdByName);
        input.dateText = order.createdAt.toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
        input.testMark = false;
        for (const OrderItem& line : order.items) {
            if (!line.isCancelled)
                input.lines << line;
        }
        input.orderNumber = order.orderNumber;
        input.paymentMethod = order.paymentMethod.value_or(payment_method::kCash);
        input.tableNumber = order.tableNumber;
        input.total = total;
        input.isPrecheck = options.notYetPaid;
        input.isReprint = options.reprint;

        const PackedBitmap bitmap = receiptBitmap(input);
        co_await deliver(bitmap, input.paperWidth, QStringLiteral("Receipt-") + order.orderNumber,
                         PrinterTarget::Station::Receipt);

        PrintResult result = succeeded(QStringLiteral("ພິມໃບບິນສຳເລັດ"));
        if (change >= 1)
            result.change = double(change);
        co_return result;
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<PrintResult> PrintService::printKitchenTicket(Order order) const
{
    try {
        const QList<OrderItem> lines = stationLines(order, station::kKitchen);
        if (lines.isEmpty())
            co_return succeeded(QStringLiteral("ບໍ່ມີລາຍການຄົວ"));
        const PackedBitmap bitmap = kitchenTicketBitmap(lines, order);

        const bool onReceiptPrinter =
            co_await deliver(bitmap, kTicketPaperWidth, QStringLiteral("Kitchen-") + order.orderNumber,
                             PrinterTarget::Station::Kitchen);
        if (!onReceiptPrinter)
            co_return succeeded(QStringLiteral("ພິມໃບສ່ົງຄົວສຳເລັດ"));
        co_return succeeded(QStringLiteral("ພິມໃບສ່ົງຄົວສຳເລັດ") + kTicketOnReceiptPrinter);
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<PrintResult> PrintService::printCounterTicket(Order order) const
{
    try {
        const QList<OrderItem> lines = stationLines(order, station::kCounter);
        if (lines.isEmpty())
            co_return succeeded(QStringLiteral("ບໍ່ມີລາຍການໜ້າຮ້ານ"));
        const PackedBitmap bitmap = counterTicketBitmap(lines, order);
        co_await deliver(bitmap, kTicketPaperWidth, QStringLiteral("Counter-") + order.orderNumber,
                         PrinterTarget::Station::Receipt);
        co_return succeeded(QStringLiteral("ພິມໃບສັ່ງໜ້າຮ້ານສຳເລັດ"));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QStringList TicketResults::failures() const
{
    QStringList out;
    if (!counter.success)
        out << QStringLiteral("ໜ້າຮ້ານ: ") + counter.message;
    if (!kitchen.success)
        out << QStringLiteral("ຄົວ: ") + kitchen.message;
    return out;
}

QCoro::Task<TicketResults> PrintService::printTickets(Order order) const
{
    TicketResults results;
    results.counter = co_await printCounterTicket(order);
    results.kitchen = co_await printKitchenTicket(order);
    co_return results;
}

QCoro::Task<PrintResult> PrintService::printTestReceipt(std::optional<ShopSettings> shop) const
{
    try {
        ReceiptInput input = testReceiptSample();
        applyShop(input, shop);
        const PackedBitmap bitmap = receiptBitmap(input);
        co_await deliver(bitmap, input.paperWidth, QStringLiteral("TestReceipt"),
                         PrinterTarget::Station::Receipt);
        co_return succeeded(QStringLiteral("ພິມທົດສອບສຳເລັດ"));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<QStringList> PrintService::installedPrinters() const
{
    const std::shared_ptr<const platform::Spooler> spooler = m_roads.spooler;
    co_return co_await spooler->installedPrinters();
}

QCoro::Task<bool> PrintService::deliver(PackedBitmap bitmap, int paperWidth, QString jobName,
                                        PrinterTarget::Station station) const
{
    const PrinterTarget target{station, m_preferences->current()};
    const std::unique_ptr<PrinterTransport> road = choosePrinterRoad(target, m_roads);
    QByteArray stream;
    if (road->protocol() == PrinterSettings::kEscpos) {
        stream = bitmapToEscposRaster(bitmap);
        ZOLVO_PRINT_LOG(lcEscpos) << bitmap.bits.size() << "B bitmap → " << stream.size()
                                  << "B raster (GS v 0)";
    } else {
        stream = bitmapToTsplBytes(bitmap, paperWidth);
        ZOLVO_PRINT_LOG(lcTspl) << "Total command buffer: " << stream.size() << " bytes";
    }
    co_await road->send(std::move(stream), std::move(jobName));
    co_return road->isReceiptPrinter();
}

} // namespace zolvo
