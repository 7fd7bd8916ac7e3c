#pragma once

#include <QString>

namespace zolvo {

/// The printer preferences of this user: the receipt printer, its protocol and the network
/// kitchen printer. Read afresh for every print job, so a saved change applies to the next one.
struct PrinterSettings
{
    static inline const QString kReceiptPrinterKey = QStringLiteral("receipt_printer_name");
    static inline const QString kProtocolKey = QStringLiteral("printer_protocol");
    static inline const QString kKitchenEnabledKey = QStringLiteral("kitchen_printer_enabled");
    static inline const QString kKitchenHostKey = QStringLiteral("kitchen_printer_ip");
    static inline const QString kKitchenPortKey = QStringLiteral("kitchen_printer_port");
    static inline const QString kKitchenTicketsKey = QStringLiteral("kitchen_tickets");
    /// Kitchen tickets: printed, shown on the kitchen screen only, or both.
    static inline const QString kKitchenPrint = QStringLiteral("print");
    static inline const QString kKitchenDisplay = QStringLiteral("display");
    static inline const QString kKitchenBoth = QStringLiteral("both");
    static inline const QString kEscpos = QStringLiteral("escpos");
    static inline const QString kTspl = QStringLiteral("tspl");
    static constexpr int kDefaultKitchenPort = 9100;

    QString receiptPrinterName;  // empty: no printer chosen
    QString protocol = kEscpos;  // "escpos"; anything else ("tspl", older "windows") prints TSPL
    bool kitchenEnabled = false; // kitchen tickets go to the network kitchen printer
    QString kitchenHost;         // trimmed
    int kitchenPort = kDefaultKitchenPort;
    QString kitchenTickets = kKitchenPrint; // "print", "display" or "both"

    /// The stored preferences, each with its default when absent.
    static PrinterSettings load();
    /// True unless kitchen tickets go to the kitchen screen only.
    bool printsKitchenTickets() const { return kitchenTickets != kKitchenDisplay; }
    /// Stores all six; an empty receipt printer name removes its key, the host is stored trimmed.
    void save() const;

    /// True when receipts go out as ESC/POS raster rather than a TSPL label.
    bool usesEscpos() const { return protocol == kEscpos; }
    /// True when kitchen tickets take the network road: enabled and a host given.
    bool usesKitchenPrinter() const { return kitchenEnabled && !kitchenHost.trimmed().isEmpty(); }

    bool operator==(const PrinterSettings&) const = default;
};

} // namespace zolvo
