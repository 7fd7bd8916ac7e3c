#pragma once

#include "models/order.h"
#include "models/shift.h"
#include "models/shop_settings.h"
#include "printing/bw_bitmap.h"
#include "printing/ticket_renderer.h"
#include "printing/transports/printer_roads.h"
#include "services/print_result.h"
#include "services/printer_preferences.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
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
    // One guest's share of a split bill: printed under the total, and the change is counted on it.
    QString shareLabel{};
    std::optional<double> shareAmount{};
};

struct ReceiptInput;

/// The drawing of each printout. The defaults are the program's renderers; tests swap in their
/// own to see what is drawn and on which thread.
struct PrintDrawing
{
    std::function<PackedBitmap(const ReceiptInput&)> receipt;
    std::function<PackedBitmap(const QList<OrderItem>&, const Order&)> kitchenTicket;
    std::function<PackedBitmap(const QList<OrderItem>&, const Order&)> counterTicket;
    /// The renderers of receipt_renderer and ticket_renderer.
    static PrintDrawing standard();
};

/// What became of an order's two tickets.
struct TicketResults
{
    PrintResult counter;
    PrintResult kitchen;
    /// "ໜ້າຮ້ານ: …" and "ຄົວ: …" for the tickets that did not print, in that order.
    QStringList failures() const;
};

/// The one entry point for printing: chooses the road a job takes (choosePrinterRoad: the receipt
/// printer's spooler or, for kitchen tickets, the network kitchen printer) and refuses at once when it
/// has no printer, then draws the printout and encodes it for that road's printer language on a
/// worker thread (a long receipt never holds the window), and sends it. Every job asks the injected
/// preferences for the settings of the moment; the jobs never throw.
class PrintService
{
public:
    static inline const QString kNoPrinterMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາເລືອກເຄື່ອງພິມໃນການຕັ້ງຄ່າກ່ອນ"));
    /// The shop name printed when no shop row is loaded.
    static inline const QString kDefaultShopName = QStringLiteral("Zolvo Lite");

    /// Prints through `spooler` (the machine's print spooler road) with the printer preferences
    /// `preferences` gives at the start of each job.
    PrintService(std::shared_ptr<const platform::Spooler> spooler,
                 std::shared_ptr<const PrinterPreferences> preferences, PrintLimits limits = {},
                 PrintDrawing drawing = PrintDrawing::standard());

    /// Prints the customer receipt, the bill before payment or a reprint of `order`. Without a
    /// shop row the receipt is headed "Zolvo Lite" on 80 mm paper, without VAT, rates or pictures.
    QCoro::Task<PrintResult> printReceipt(Order order, std::optional<ShopSettings> shop,
                                          ReceiptOptions options = {}) const;
    /// Prints the kitchen lines of `order`: on the network kitchen printer when it is enabled and
    /// has a host, else on the receipt printer.
    QCoro::Task<PrintResult> printKitchenTicket(Order order) const;
    /// Prints the counter lines of `order` on the receipt printer.
    QCoro::Task<PrintResult> printCounterTicket(Order order) const;
    /// The note of a table move, on the printer of the counter tickets.
    QCoro::Task<PrintResult> printMoveNote(MoveNote note) const;
    /// Prints an order's counter ticket, then its kitchen ticket, whatever became of the first.
    QCoro::Task<TicketResults> printTickets(Order order) const;
    /// Prints a shift's X report (mid-shift) or Z report (`closing`) on the receipt printer,
    /// headed with the shop's name on its paper ("Zolvo Lite" on 80 mm without a shop row).
    QCoro::Task<PrintResult> printShiftReport(ShiftSummary summary, std::optional<ShopSettings> shop,
                                              bool closing) const;
    /// Prints the fixed sample receipt with the shop's own values ("Zolvo Lite" without a shop row).
    QCoro::Task<PrintResult> printTestReceipt(std::optional<ShopSettings> shop) const;

    /// Names of the printers installed on this machine. Throws PlatformError.
    QCoro::Task<QStringList> installedPrinters() const;

private:
    /// Chooses the road for `station` and checks that it can take a job (throws PrintError), then
    /// runs `draw` and the encoder on a worker thread and sends the stream; true when that road
    /// ended at the receipt printer.
    QCoro::Task<bool> deliver(std::function<PackedBitmap()> draw, int paperWidth, QString jobName,
                              PrinterTarget::Station station) const;

    PrinterRoadTools m_roads;
    std::shared_ptr<const PrinterPreferences> m_preferences;
    PrintDrawing m_drawing;
};

} // namespace zolvo
