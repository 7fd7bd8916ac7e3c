#include "services/print_service.h"

#include "platform/spooler.h"
#include "printing/print_errors.h"
#include "printing/print_samples.h"
#include "printing/raster_encoder.h"
#include "printing/raw_spool_job.h"
#include "printing/receipt_renderer.h"
#include "printing/ticket_renderer.h"
#include "services/android_native_channel.h"

#include <QDebug>
#include <QSettings>
#include <cmath>

namespace zolvo {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kKitchenConnectLimit{5000};
milliseconds g_kitchenSendLimit = AndroidNativeChannel::kDefaultSendLimit;

const QString kTicketOnReceiptPrinter = QStringLiteral(" (ໃຊ້ເຄື່ອງໜ້າຮ້ານ)");

PrintResult succeeded(const QString& message)
{
    return PrintResult{true, message, std::nullopt};
}

QString nonEmptyOr(const std::optional<QString>& first, const std::optional<QString>& second)
{
    if (first && !first->isEmpty())
        return *first;
    if (second && !second->isEmpty())
        return *second;
    return {};
}

} // namespace

PrintResult PrintService::failure(const std::exception& e)
{
    // The printing subsystem's own refusals read "Exception: ..."; the machine's failures (files,
    // processes, sockets, pictures) keep their own description.
    const QString text = dynamic_cast<const PrintError*>(&e)
                             ? QStringLiteral("Exception: ") + exceptionMessage(e)
                             : exceptionMessage(e);
    qDebug().noquote() << "[Print] Failed:" << text;
    return PrintResult{false, text, std::nullopt};
}

QCoro::Task<PrintResult> PrintService::printReceipt(
    Order order, QString shopName, std::optional<QString> phone, std::optional<QString> whatsapp,
    std::optional<QString> logoPath, std::optional<QString> qrPath, int paperWidth, bool vatEnabled,
    qint64 usdRate, qint64 thbRate, std::optional<double> cashReceived, bool isPrecheck, bool isReprint)
{
    try {
        const auto total = static_cast<qint64>(std::trunc(order.total));
        const qint64 grandTotal = receiptGrandTotal(total, vatEnabled);
        const qint64 change =
            cashReceived ? static_cast<qint64>(std::trunc(std::max(0.0, *cashReceived - double(grandTotal))))
                         : 0;

        ReceiptInput input;
        input.cashReceived = cashReceived ? static_cast<qint64>(std::trunc(*cashReceived)) : 0;
        input.change = change;
        input.showCashLines = cashReceived.has_value();
        input.cashierName = nonEmptyOr(order.paidByName, order.createdByName);
        input.dateText = order.createdAt.toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
        input.testMark = false;
        for (const OrderItem& line : order.items) {
            if (!line.isCancelled)
                input.lines << line;
        }
        input.logoPath = logoPath.value_or(QString());
        input.qrPath = qrPath.value_or(QString());
        input.orderNumber = order.orderNumber;
        input.paperWidth = paperWidth;
        input.paymentMethod = order.paymentMethod.value_or(QStringLiteral("cash"));
        input.phone = phone.value_or(QString());
        input.whatsapp = whatsapp.value_or(QString());
        input.shopName = shopName;
        input.tableNumber = order.tableNumber;
        input.total = total;
        input.vatEnabled = vatEnabled;
        input.usdRate = usdRate;
        input.thbRate = thbRate;
        input.isPrecheck = isPrecheck;
        input.isReprint = isReprint;

        const QByteArray png = buildReceiptBitmap(input);
        co_await dispatchPrint(png, paperWidth, QStringLiteral("Receipt-") + order.orderNumber);

        PrintResult result = succeeded(QStringLiteral("ພິມໃບບິນສຳເລັດ"));
        if (change >= 1)
            result.change = double(change);
        co_return result;
    } catch (const std::exception& e) {
        co_return failure(e);
    }
}

QCoro::Task<PrintResult> PrintService::printKitchenTicket(Order order)
{
    try {
        const QList<OrderItem> lines = stationLines(order, QStringLiteral("kitchen"));
        if (lines.isEmpty())
            co_return succeeded(QStringLiteral("ບໍ່ມີລາຍການຄົວ"));
        const QByteArray png = buildKitchenTicketBitmap(lines, order);

        const QVariantMap kitchen = getSavedKitchenPrefs();
        const QString host = kitchen.value(QStringLiteral("ip")).toString();
        if (kitchen.value(QStringLiteral("enabled")).toBool() && !host.isEmpty()) {
            co_await sendEscposOverTcp(png, host, kitchen.value(QStringLiteral("port")).toInt());
            co_return succeeded(QStringLiteral("ພິມໃບສ່ົງຄົວສຳເລັດ"));
        }
        co_await dispatchPrint(png, 80, QStringLiteral("Kitchen-") + order.orderNumber);
        co_return succeeded(QStringLiteral("ພິມໃບສ່ົງຄົວສຳເລັດ") + kTicketOnReceiptPrinter);
    } catch (const std::exception& e) {
        co_return failure(e);
    }
}

QCoro::Task<PrintResult> PrintService::printCounterTicket(Order order)
{
    try {
        const QList<OrderItem> lines = stationLines(order, QStringLiteral("counter"));
        if (lines.isEmpty())
            co_return succeeded(QStringLiteral("ບໍ່ມີລາຍການໜ້າຮ້ານ"));
        const QByteArray png = buildCounterTicketBitmap(lines, order);
        co_await dispatchPrint(png, 80, QStringLiteral("Counter-") + order.orderNumber);
        co_return succeeded(QStringLiteral("ພິມໃບສັ່ງໜ້າຮ້ານສຳເລັດ"));
    } catch (const std::exception& e) {
        co_return failure(e);
    }
}

QCoro::Task<PrintResult> PrintService::printTestReceipt(std::optional<QString> logoPath, int paperWidth,
                                                        std::optional<QString> phone,
                                                        std::optional<QString> qrPath, QString shopName,
                                                        qint64 thbRate, qint64 usdRate, bool vatEnabled,
                                                        std::optional<QString> whatsapp)
{
    try {
        ReceiptInput input = testReceiptSample();
        input.logoPath = logoPath.value_or(QString());
        input.paperWidth = paperWidth;
        input.phone = phone.value_or(QString());
        input.qrPath = qrPath.value_or(QString());
        input.shopName = shopName;
        input.thbRate = thbRate;
        input.usdRate = usdRate;
        input.vatEnabled = vatEnabled;
        input.whatsapp = whatsapp.value_or(QString());
        const QByteArray png = buildReceiptBitmap(input);
        co_await dispatchPrint(png, paperWidth, QStringLiteral("TestReceipt"));
        co_return succeeded(QStringLiteral("ພິມທົດສອບສຳເລັດ"));
    } catch (const std::exception& e) {
        co_return failure(e);
    }
}

QVariantMap PrintService::getSavedKitchenPrefs()
{
    const QSettings settings;
    return {{QStringLiteral("enabled"), settings.value(kKitchenEnabledKey, false).toBool()},
            {QStringLiteral("ip"), settings.value(kKitchenIpKey, QString()).toString()},
            {QStringLiteral("port"), settings.value(kKitchenPortKey, kDefaultKitchenPort).toInt()}};
}

void PrintService::saveKitchenPrefs(bool enabled, const QString& ip, int port)
{
    QSettings settings;
    settings.setValue(kKitchenEnabledKey, enabled);
    settings.setValue(kKitchenIpKey, ip.trimmed());
    settings.setValue(kKitchenPortKey, port);
    settings.sync();
}

QCoro::Task<QStringList> PrintService::installedPrinters()
{
    const auto spooler = platform::systemSpooler();
    co_return co_await spooler->installedPrinters();
}

void PrintService::setKitchenSendLimitForTesting(milliseconds limit)
{
    g_kitchenSendLimit = limit;
}

QCoro::Task<> PrintService::dispatchPrint(QByteArray png, int paperWidth, QString jobName)
{
    const QString printer = QSettings().value(kReceiptPrinterKey).toString();
    if (printer.isEmpty())
        throw PrintError(kNoPrinterMessage);
    co_await dispatchPrintTo(png, paperWidth, jobName, printer);
}

QCoro::Task<> PrintService::dispatchPrintTo(QByteArray png, int paperWidth, QString jobName, QString printer)
{
    const QString protocol = QSettings().value(kProtocolKey, QStringLiteral("escpos")).toString();
    qDebug().noquote().nospace() << "[Print] " << jobName << " → \"" << printer << "\" (proto=" << protocol
                                 << ", " << png.size() << "B)";
    if (protocol == QLatin1String("escpos"))
        co_await sendWithESCPOS(png, printer);
    else
        co_await sendWithTSPL(png, printer, paperWidth);
}

QCoro::Task<> PrintService::sendWithESCPOS(QByteArray png, QString printer)
{
    const QByteArray stream = pngToEscposRaster(png);
    qDebug().noquote().nospace() << "[ESC/POS] " << png.size() << "B PNG → " << stream.size()
                                 << "B raster (GS v 0)";
    co_await sendRawBytes(printer, stream);
}

QCoro::Task<> PrintService::sendWithTSPL(QByteArray png, QString printer, int paperWidth)
{
    const QByteArray stream = pngToTsplBytes(png, paperWidth);
    qDebug().noquote().nospace() << "[TSPL] Total command buffer: " << stream.size() << " bytes";
    co_await sendRawBytes(printer, stream);
}

QCoro::Task<> PrintService::sendEscposOverTcp(QByteArray png, QString host, int port)
{
    const QByteArray stream = pngToEscposRaster(png);
    if (port < 1 || port > 65535)
        throw PlatformError(QStringLiteral("Kitchen printer port %1 is not a TCP port (1-65535)").arg(port));
    co_await AndroidNativeChannel::tcpConnectAndSend(host, quint16(port), stream, kKitchenConnectLimit,
                                                     g_kitchenSendLimit);
    qDebug().noquote().nospace() << "[Print] Kitchen → " << host << ":" << port << " (" << stream.size()
                                 << "B ESC/POS)";
}

} // namespace zolvo
