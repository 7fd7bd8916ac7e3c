/*
 * Loads and saves the printer preferences through a default QSettings, which takes its location
 * from the application's organization and name, so these must be set before the first call.
 */
#include "services/printer_settings.h"

#include <QSettings>

namespace zolvo {

PrinterSettings PrinterSettings::load()
{
    const QSettings store;
    PrinterSettings settings;
    settings.receiptPrinterName = store.value(kReceiptPrinterKey).toString();
    settings.protocol = store.value(kProtocolKey, kEscpos).toString();
    settings.kitchenEnabled = store.value(kKitchenEnabledKey, false).toBool();
    settings.kitchenHost = store.value(kKitchenHostKey, QString()).toString().trimmed();
    settings.kitchenPort = store.value(kKitchenPortKey, kDefaultKitchenPort).toInt();
    const QString tickets = store.value(kKitchenTicketsKey, kKitchenPrint).toString();
    // An unrecognised stored value falls back to printing, so the kitchen still gets its tickets
    // on paper.
    settings.kitchenTickets = tickets == kKitchenDisplay || tickets == kKitchenBoth ? tickets : kKitchenPrint;
    return settings;
}

void PrinterSettings::save() const
{
    QSettings store;
    // With the key gone, load() reads back an empty name, meaning no printer is chosen.
    if (receiptPrinterName.isEmpty())
        store.remove(kReceiptPrinterKey);
    else
        store.setValue(kReceiptPrinterKey, receiptPrinterName);
    store.setValue(kProtocolKey, protocol);
    store.setValue(kKitchenEnabledKey, kitchenEnabled);
    store.setValue(kKitchenHostKey, kitchenHost.trimmed());
    store.setValue(kKitchenPortKey, kitchenPort);
    store.setValue(kKitchenTicketsKey, kitchenTickets);
    store.sync();
}

} // namespace zolvo
