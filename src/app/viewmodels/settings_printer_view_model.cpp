/*
 * Holds the printing card's fields between the stored printer preferences and the screen. Opening
 * the page loads the preferences at once and the installed printers through a coroutine, and both
 * ends call the same check of the saved printer. Setters change only the fields; savePrinterPrefs
 * writes them to the store, and testPrint calls it before printing. The two tests run as detached
 * coroutines, each with a busy flag that refuses a second start.
 */
#include "viewmodels/settings_printer_view_model.h"

#include "app_context.h"
#include "printing/transports/raw_tcp_service.h"
#include "services/print_service.h"
#include "services/printer_settings.h"
#include "services/readable_errors.h"
#include "services/shop_settings_service.h"
#include "utils/detached.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/settings_form.h"

namespace zolvo {

SettingsPrinterViewModel::SettingsPrinterViewModel(QObject* parent) : ViewModel(parent) {}

void SettingsPrinterViewModel::contextReady()
{
    // The preferences are a quick read; the printer list waits for the spooler, so the
    // saved choice is checked against the list whichever comes in last.
    loadPrefs();
    runDetached(loadPrinters(), QStringLiteral("SettingsPrinterViewModel::loadPrinters"));
}

// The form is held through a QPointer, so it turns null when the form is destroyed and
// runTestPrint then falls back to the stored values alone.
void SettingsPrinterViewModel::setShopForm(SettingsViewModel* form)
{
    if (m_shopForm == form)
        return;
    m_shopForm = form;
    emit changed();
}

QCoro::Task<> SettingsPrinterViewModel::loadPrinters()
{
    // The page may be closed while the list is awaited; the guard lives in the coroutine, so it
    // can be asked before any member is touched again.
    QPointer<SettingsPrinterViewModel> self(this);
    QStringList names;
    bool ok = true;
    try {
        names = co_await app().printService().installedPrinters();
    } catch (const std::exception& e) {
        // The card then says no printer was found, with the driver hint.
        qWarning("[Settings] printer list failed: %s", e.what());
        ok = false;
    }
    if (!self)
        co_return;
    if (ok)
        m_printers = names;
    // Must be cleared before the check below, which returns early while the list still counts as
    // loading. After a failure the check is skipped and the saved choice stays selected.
    m_loadingPrinters = false;
    if (ok)
        validateSavedPrinter();
    emit changed();
}

void SettingsPrinterViewModel::loadPrefs()
{
    const PrinterSettings prefs = app().printerPreferences().current();
    m_selectedPrinter = prefs.receiptPrinterName;
    m_protocol = prefs.usesEscpos() ? PrinterSettings::kEscpos : PrinterSettings::kTspl;
    m_kitchenEnabled = prefs.kitchenEnabled;
    m_kitchenHost = prefs.kitchenHost;
    m_kitchenPortText = QString::number(prefs.kitchenPort);
    validateSavedPrinter();
    emit changed();
}

// Moves a saved name that is not in the list from m_selectedPrinter to m_missingPrinter, so at
// most one of the two is filled afterwards. An empty list proves nothing about the saved printer
// and leaves it selected. A repeated call after the move finds no selection and keeps the warning.
void SettingsPrinterViewModel::validateSavedPrinter()
{
    if (m_selectedPrinter.isEmpty() || m_loadingPrinters || m_printers.isEmpty())
        return;
    if (m_printers.contains(m_selectedPrinter)) {
        m_missingPrinter.clear();
    } else {
        m_missingPrinter = m_selectedPrinter;
        m_selectedPrinter.clear();
    }
}

void SettingsPrinterViewModel::choosePrinter(const QString& name)
{
    // With a warning showing, the selection is already empty; the second condition lets choosing
    // an empty name still clear that warning.
    if (name == m_selectedPrinter && m_missingPrinter.isEmpty())
        return;
    m_selectedPrinter = name;
    m_missingPrinter.clear();
    // The next sale without a printer (should this one go again) is told once more.
    if (hasContext())
        app().messages().printerChosen();
    emit changed();
}

QString SettingsPrinterViewModel::missingPrinterWarning() const
{
    return m_missingPrinter.isEmpty() ? QString() : settings_form::missingPrinterWarning(m_missingPrinter);
}

void SettingsPrinterViewModel::setProtocol(const QString& protocol)
{
    // Anything other than the ESC/POS value becomes TSPL, so m_protocol holds one of these two
    // whatever the caller passes.
    const QString choice =
        protocol == PrinterSettings::kEscpos ? PrinterSettings::kEscpos : PrinterSettings::kTspl;
    if (choice == m_protocol)
        return;
    m_protocol = choice;
    emit changed();
}

void SettingsPrinterViewModel::setKitchenEnabled(bool on)
{
    if (on == m_kitchenEnabled)
        return;
    m_kitchenEnabled = on;
    emit changed();
}

void SettingsPrinterViewModel::setKitchenHost(const QString& text)
{
    if (text == m_kitchenHost)
        return;
    m_kitchenHost = text;
    emit changed();
}

void SettingsPrinterViewModel::setKitchenPortText(const QString& text)
{
    if (text == m_kitchenPortText)
        return;
    m_kitchenPortText = text;
    emit changed();
}

QString SettingsPrinterViewModel::kitchenSubtitle() const
{
    return settings_form::kitchenSubtitle(m_kitchenEnabled, m_kitchenHost, m_kitchenPortText);
}

// Called through the BusyScope of runTestPrint; changed() also makes canTestPrint read afresh,
// since it depends on this flag.
void SettingsPrinterViewModel::setTestPrinting(bool on)
{
    m_testPrinting = on;
    emit changed();
}

void SettingsPrinterViewModel::setTestingConnection(bool on)
{
    m_testingConnection = on;
    emit changed();
}

void SettingsPrinterViewModel::savePrinterPrefs(bool silent)
{
    if (!hasContext())
        return;
    // Starts from the current preferences so that settings this card does not show are written
    // back unchanged.
    PrinterSettings prefs = app().printerPreferences().current();
    prefs.receiptPrinterName = m_selectedPrinter;
    prefs.protocol = m_protocol;
    prefs.kitchenEnabled = m_kitchenEnabled;
    prefs.kitchenHost = m_kitchenHost.trimmed();
    // A port field reading "abc" is stored as the default port, while the field itself keeps the
    // typed text.
    prefs.kitchenPort = settings_form::parsePort(m_kitchenPortText);
    app().printerPreferences().save(prefs); // without a selected printer this removes the stored name
    if (!silent)
        app().messages().showSuccess(tr("✓ ບັນທຶກການຕັ້ງຄ່າເຄື່ອງພິມສຳເລັດ"));
}

void SettingsPrinterViewModel::testPrint()
{
    if (!hasContext() || m_testPrinting)
        return;
    if (m_selectedPrinter.isEmpty()) {
        app().messages().showError(tr("ກະລຸນາເລືອກເຄື່ອງພິມກ່ອນ"));
        return;
    }
    // printTestReceipt is given shop data but no printer, so the choice on the screen has to be in
    // the preferences before the print starts.
    savePrinterPrefs(true);
    runDetached(runTestPrint(), QStringLiteral("SettingsPrinterViewModel::testPrint"));
}

QCoro::Task<> SettingsPrinterViewModel::runTestPrint()
{
    BusyScope busy(this, [this](bool on) { setTestPrinting(on); });
    // Shop details and pictures as stored; paper width, VAT and rates as the screen shows them,
    // so they can be tried before they are saved.
    ShopSettings shop;
    shop.shopName = PrintService::kDefaultShopName;
    // Stored settings replace the whole object, default name included; the default name is left
    // only when no settings are loaded.
    if (const auto& stored = app().shopSettings().settings())
        shop = *stored;
    if (m_shopForm) {
        shop.paperWidth = m_shopForm->paperWidth();
        shop.vatEnabled = m_shopForm->vatEnabled();
        shop.usdRate = m_shopForm->usdRate();
        shop.thbRate = m_shopForm->thbRate();
    }
    const PrintResult result = co_await app().printService().printTestReceipt(shop);
    // The view-model may have gone during the print, so nothing of it, app() included, is used
    // before this check.
    if (!busy.alive())
        co_return;
    if (result.success)
        app().messages().showSuccess(result.message);
    else
        app().messages().showError(ReadableErrors::forScreen(result.message));
}

void SettingsPrinterViewModel::testKitchenConnection()
{
    if (!hasContext() || m_testingConnection)
        return;
    // Uses the fields as they stand, trimmed and parsed just as savePrinterPrefs does, so the test
    // tries the address that saving would store.
    const QString host = m_kitchenHost.trimmed();
    const int port = settings_form::parsePort(m_kitchenPortText);
    if (host.isEmpty()) {
        app().messages().showError(tr("ກະລຸນາໃສ່ IP ກ່ອນ"));
        return;
    }
    runDetached(runConnectionTest(host, port),
                QStringLiteral("SettingsPrinterViewModel::testKitchenConnection"));
}

// The host is taken by value: the coroutine keeps its own copy across the wait, and the message
// names the address tested even if the field was edited meanwhile.
QCoro::Task<> SettingsPrinterViewModel::runConnectionTest(QString host, int port)
{
    BusyScope busy(this, [this](bool on) { setTestingConnection(on); });
    // The cast loses nothing because parsePort has already limited the port; an unchecked 65537
    // would wrap to 1.
    const bool reachable = co_await RawTcpService::testConnection(host, quint16(port));
    if (!busy.alive())
        co_return;
    const QString target = u'(' + host + u':' + QString::number(port) + u')';
    if (reachable)
        app().messages().showSuccess(tr("✓ ເຊື່ອມຕໍ່ສຳເລັດ ") + target);
    else
        app().messages().showError(tr("✗ ເຊື່ອມຕໍ່ບໍ່ໄດ້ ") + target);
}

} // namespace zolvo
