#pragma once

#include "models/order.h"
#include "models/shop_settings.h"
#include "printing/bw_bitmap.h"
#include "printing/raw_spool_job.h"
#include "printing/tcp_printer_channel.h"
#include "services/print_result.h"
#include "services/printer_settings.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

namespace zolvo {

namespace platform {
class Spooler;
}

/// How a receipt is printed besides its order and shop.
struct ReceiptOptions
{
    std::optional<double> cashReceived; // cash handed over: prints the cash lines and the change
    bool notYetPaid = false;            // the bill before payment, with the NOT PAID banner
    bool reprint = false;               // the REPRINT banner
};

/// Bounds of the two delivery roads; tests shorten them.
struct PrintLimits
{
    /// How long a kitchen ticket may take to reach the network once connected.
    std::chrono::milliseconds kitchenSend = TcpSendLimits{}.send;
    /// How long the spooler program may take over one job before it is stopped.
    std::chrono::milliseconds spoolJob = kSpoolJobLimit;
};

/// What became of an order's two tickets.
struct TicketResults
{
    PrintResult counter;
    PrintResult kitchen;
    /// "ໜ້າຮ້ານ: …" and "ຄົວ: …" for the tickets that did not print, in that order.
    QStringList failures() const;
};

/// The one entry point for printing: draws each printout, encodes it for the chosen protocol and
/// hands it to the receipt printer's spooler or, for kitchen tickets, to the network kitchen
/// printer. Printer preferences are read afresh by every job; the jobs never throw.
class PrintService
{
public:
    static inline const QString kNoPrinterMessage = QStringLiteral("ກະລຸນາເລືອກເຄື່ອງພິມໃນການຕັ້ງຄ່າກ່ອນ");
    /// The shop name printed when no shop row is loaded.
    static inline const QString kDefaultShopName = QStringLiteral("Zolvo Lite");

    /// Prints through `spooler` (the machine's print spooler road).
    explicit PrintService(std::shared_ptr<const platform::Spooler> spooler, PrintLimits limits = {});

    /// Prints the customer receipt, the bill before payment or a reprint of `order`. Without a
    /// shop row the receipt is headed "Zolvo Lite" on 80 mm paper, without VAT, rates or pictures.
    QCoro::Task<PrintResult> printReceipt(Order order, std::optional<ShopSettings> shop,
                                          ReceiptOptions options = {}) const;
    /// Prints the kitchen lines of `order`: on the network kitchen printer when it is enabled and
    /// has a host, else on the receipt printer.
    QCoro::Task<PrintResult> printKitchenTicket(Order order) const;
    /// Prints the counter lines of `order` on the receipt printer.
    QCoro::Task<PrintResult> printCounterTicket(Order order) const;
    /// Prints an order's counter ticket, then its kitchen ticket, whatever became of the first.
    QCoro::Task<TicketResults> printTickets(Order order) const;
    /// Prints the fixed sample receipt with the shop's own values ("Zolvo Lite" without a shop row).
    QCoro::Task<PrintResult> printTestReceipt(std::optional<ShopSettings> shop) const;

    /// Names of the printers installed on this machine. Throws PlatformError.
    QCoro::Task<QStringList> installedPrinters() const;

private:
    // Settings are read once per job by the caller, which may have needed them already.
    QCoro::Task<> dispatchPrint(PackedBitmap bitmap, int paperWidth, QString jobName,
                                PrinterSettings settings) const;
    QCoro::Task<> sendEscposOverTcp(PackedBitmap bitmap, PrinterSettings settings) const;

    std::shared_ptr<const platform::Spooler> m_spooler;
    PrintLimits m_limits;
};

} // namespace zolvo
