#pragma once

#include "models/order.h"
#include "services/print_result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace zolvo {

/// The one entry point for printing: draws each printout, encodes it for the chosen protocol and
/// hands it to the receipt printer's spooler or, for kitchen tickets, to the network kitchen
/// printer. Holds no state; printer choices live in the per-user preferences and are read afresh
/// by every job.
class PrintService
{
public:
    static inline const QString kReceiptPrinterKey = QStringLiteral("receipt_printer_name");
    static inline const QString kProtocolKey = QStringLiteral("printer_protocol");
    static inline const QString kKitchenEnabledKey = QStringLiteral("kitchen_printer_enabled");
    static inline const QString kKitchenIpKey = QStringLiteral("kitchen_printer_ip");
    static inline const QString kKitchenPortKey = QStringLiteral("kitchen_printer_port");
    static constexpr int kDefaultKitchenPort = 9100;
    static inline const QString kNoPrinterMessage = QStringLiteral("ກະລຸນາເລືອກເຄື່ອງພິມໃນການຕັ້ງຄ່າກ່ອນ");

    /// Prints the customer receipt, the bill before payment (`isPrecheck`) or a reprint of `order`.
    /// With `cashReceived` the receipt shows the cash lines and the result carries the change.
    static QCoro::Task<PrintResult> printReceipt(Order order, QString shopName, std::optional<QString> phone,
                                                 std::optional<QString> whatsapp,
                                                 std::optional<QString> logoPath,
                                                 std::optional<QString> qrPath, int paperWidth,
                                                 bool vatEnabled, qint64 usdRate, qint64 thbRate,
                                                 std::optional<double> cashReceived = std::nullopt,
                                                 bool isPrecheck = false, bool isReprint = false);
    /// Prints the kitchen lines of `order`: on the network kitchen printer when it is enabled and
    /// has a host, else on the receipt printer.
    static QCoro::Task<PrintResult> printKitchenTicket(Order order);
    /// Prints the counter lines of `order` on the receipt printer.
    static QCoro::Task<PrintResult> printCounterTicket(Order order);
    /// Prints the fixed sample receipt with the shop's own values.
    static QCoro::Task<PrintResult> printTestReceipt(std::optional<QString> logoPath, int paperWidth,
                                                     std::optional<QString> phone,
                                                     std::optional<QString> qrPath, QString shopName,
                                                     qint64 thbRate, qint64 usdRate, bool vatEnabled,
                                                     std::optional<QString> whatsapp);

    /// The kitchen printer preferences: "enabled" (bool), "ip" (text), "port" (int), with defaults.
    static QVariantMap getSavedKitchenPrefs();
    /// Stores the kitchen printer preferences, the host trimmed.
    static void saveKitchenPrefs(bool enabled, const QString& ip, int port);

    /// Names of the printers installed on this machine. Throws PlatformError.
    static QCoro::Task<QStringList> installedPrinters();

    /// How long a kitchen ticket may take to reach the network once connected; tests shorten it.
    static void setKitchenSendLimitForTesting(std::chrono::milliseconds limit);

private:
    static QCoro::Task<> dispatchPrint(QByteArray png, int paperWidth, QString jobName);
    static QCoro::Task<> dispatchPrintTo(QByteArray png, int paperWidth, QString jobName, QString printer);
    static QCoro::Task<> sendWithESCPOS(QByteArray png, QString printer);
    static QCoro::Task<> sendWithTSPL(QByteArray png, QString printer, int paperWidth);
    static QCoro::Task<> sendEscposOverTcp(QByteArray png, QString host, int port);
    static PrintResult failure(const std::exception& e);
};

} // namespace zolvo
