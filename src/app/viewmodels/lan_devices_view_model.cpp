/*
 * Holds what the waiter and kitchen card shows and passes each of the owner's changes on to the
 * LAN service, the printer preferences or the database. contextReady() loads the stored switch and
 * port, then subscribes to the service's devicesChanged signal, which leads back to reload().
 * Whether the server runs and at which address is asked of the service on every read, so enabled()
 * is the stored wish and running() the fact. stateChanged, listsChanged and pairingChanged each
 * announce one group of properties, so a method that alters a group has to emit its signal.
 */
#include "viewmodels/lan_devices_view_model.h"

#include "app_context.h"
#include "db/database.h"
#include "lan_service.h"
#include "lan_settings.h"
#include "pairing_qr.h"
#include "services/printer_preferences.h"

#include <QNetworkInterface>

namespace zolvo {

namespace {
// Only marked for translation here; tr() looks the text up at the moment it is shown. The context
// string has to match the class name or the lookup finds nothing.
const char* const kPortTaken = QT_TRANSLATE_NOOP("zolvo::LanDevicesViewModel", "ພອດ %1 ຖືກໃຊ້ຢູ່ ກະລຸນາເລືອກພອດອື່ນ");
const char* const kBadPort = QT_TRANSLATE_NOOP("zolvo::LanDevicesViewModel", "ພອດຕ້ອງຢູ່ລະຫວ່າງ 1024 ຫາ 65535");
const char* const kServerOff = QT_TRANSLATE_NOOP("zolvo::LanDevicesViewModel", "ກະລຸນາເປີດໜ້າເວັບກ່ອນເພີ່ມອຸປະກອນ");
} // namespace

LanDevicesViewModel::LanDevicesViewModel(QObject* parent) : ViewModel(parent) {}

// Fills the card from the stored settings without starting or stopping the server; in this class
// only apply() does that.
void LanDevicesViewModel::contextReady()
{
    const LanSettings settings = LanSettings::load();
    m_enabled = settings.enabled;
    m_port = settings.port;
    // revoke() does not reload by itself, so the lists follow a revoked device only through this
    // connection.
    connect(&app().lan(), &LanService::devicesChanged, this, &LanDevicesViewModel::reload);
    Q_EMIT stateChanged();
    reload();
}

bool LanDevicesViewModel::running() const
{
    return hasContext() && app().lan().running();
}

QString LanDevicesViewModel::address() const
{
    // The port below comes from the service and not from m_port, so the address names the port
    // really in use.
    if (!running())
        return {};
    // A server bound to loopback answers on this PC only, so a network address would lead phones
    // nowhere.
    if (app().lanAddress().isLoopback())
        return QStringLiteral("http://127.0.0.1:%1").arg(app().lan().port());
    // The first IPv4 address of this PC besides loopback: the one phones on the shop's Wi-Fi reach.
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return QStringLiteral("http://%1:%2").arg(address.toString()).arg(app().lan().port());
    // No network interface has a usable IPv4 address: the page can still be opened on this PC
    // itself.
    return QStringLiteral("http://127.0.0.1:%1").arg(app().lan().port());
}

QString LanDevicesViewModel::kitchenTickets() const
{
    return hasContext() ? app().printerPreferences().current().kitchenTickets
                        : PrinterSettings::kKitchenPrint;
}

// Brings the server into the wished state first and stores the outcome afterwards. With the server
// on 8080, apply(true, 8080) leaves it running untouched, while apply(true, 9090) calls start()
// with 9090; if that returns 0, the switch is stored as off together with port 9090.
void LanDevicesViewModel::apply(bool enabled, int port)
{
    if (!hasContext())
        return;
    // Checked before anything changes, so a refused port leaves the server and the stored settings
    // as they were.
    if (port < LanSettings::kMinPort || port > LanSettings::kMaxPort) {
        showError(tr(kBadPort));
        return;
    }
    LanService& lan = app().lan();
    bool on = enabled;
    if (enabled && (!lan.running() || lan.port() != port) &&
        lan.start(app().lanAddress(), static_cast<quint16>(port)) == 0) {
        showError(tr(kPortTaken).arg(port));
        on = false;
    }
    // Reached both when the owner switches off and when the start failed; either way an open
    // pairing is useless without a server.
    if (!on) {
        lan.stop();
        closePairing();
        // Without the kitchen screen, the kitchen's only ticket is the printed one again.
        if (kitchenTickets() == PrinterSettings::kKitchenDisplay)
            setKitchenTickets(PrinterSettings::kKitchenPrint);
    }
    m_enabled = on;
    m_port = port;
    LanSettings{on, port}.save();
    Q_EMIT stateChanged();
}

void LanDevicesViewModel::setKitchenTickets(const QString& mode)
{
    if (!hasContext())
        return;
    // Starts from the current settings and replaces one field, so saving keeps the other printer
    // preferences. An unknown mode falls back to printing, so a ticket is not lost to a mistyped
    // value.
    PrinterSettings settings = app().printerPreferences().current();
    settings.kitchenTickets =
        mode == PrinterSettings::kKitchenDisplay || mode == PrinterSettings::kKitchenBoth
            ? mode
            : PrinterSettings::kKitchenPrint;
    app().printerPreferences().save(settings);
    Q_EMIT stateChanged();
}

void LanDevicesViewModel::addDevice(const QString& name, const QString& role)
{
    if (!hasContext())
        return;
    // The QR code contains address(), which is empty while the server is off.
    if (!running()) {
        showError(tr(kServerOff));
        return;
    }
    try {
        const PairingOffer offer = app().lan().openPairing(name, role);
        const PairingQr qr = PairingQr::encode(address().toUtf8() + "/#pair=" + offer.secret);
        // Copied only once both calls above have succeeded, so an exception leaves the displayed
        // pairing fields unchanged.
        m_pairingCode = offer.code;
        m_pairingName = offer.name;
        m_qrSize = qr.size;
        m_qr.clear();
        for (const bool dark : qr.dark)
            m_qr << dark;
    } catch (...) {
        showCurrentError();
        return;
    }
    Q_EMIT pairingChanged();
}

void LanDevicesViewModel::closePairing()
{
    // Withdraws the waiting pairings in the service too, so a code that left the screen cannot be
    // used later.
    if (hasContext())
        app().lan().api().pairings().clear();
    m_pairingCode.clear();
    m_pairingName.clear();
    m_qrSize = 0;
    m_qr.clear();
    Q_EMIT pairingChanged();
}

void LanDevicesViewModel::revoke(qint64 deviceId)
{
    if (!hasContext())
        return;
    try {
        app().lan().revoke(deviceId);
    } catch (...) {
        showCurrentError();
    }
}

void LanDevicesViewModel::setPin(qint64 userId, const QString& pin)
{
    if (!hasContext())
        return;
    try {
        // Trimming turns a PIN of blanks into an empty one, which removes the PIN.
        app().lan().api().pins().setPin(userId, pin.trimmed());
    } catch (...) {
        showCurrentError();
        return;
    }
    reload();
}

void LanDevicesViewModel::reload()
{
    if (!hasContext())
        return;
    try {
        // A new device paired from its phone: the pairing on screen was used.
        if (!m_pairingCode.isEmpty() && app().lan().api().pairings().waiting() == 0)
            closePairing();
        // Both lists are built in locals and assigned together at the end, so a failed read keeps
        // the previous lists on screen.
        QVariantList devices;
        for (const LanDevice& device : app().lan().api().devices().all())
            devices << QVariantMap{{QStringLiteral("id"), device.id},
                                   {QStringLiteral("name"), device.name},
                                   {QStringLiteral("role"), device.role},
                                   {QStringLiteral("revoked"), device.revoked},
                                   {QStringLiteral("lastSeen"), device.lastSeenAt}};
        QVariantList staff;
        // Asks only whether a PIN hash exists and never fetches the hash itself. Sorting by id
        // after name keeps people of the same name in a steady order.
        for (const Row& row :
             app().database().query(QStringLiteral("SELECT id, name, pin_hash IS NOT NULL AS has_pin FROM "
                                                   "users WHERE is_active = 1 ORDER BY name, id")))
            staff << QVariantMap{
                {QStringLiteral("id"), row.value(QStringLiteral("id")).toLongLong()},
                {QStringLiteral("name"), row.value(QStringLiteral("name")).toString()},
                {QStringLiteral("hasPin"), row.value(QStringLiteral("has_pin")).toInt() != 0}};
        m_devices = devices;
        m_staff = staff;
    } catch (...) {
        showCurrentError();
        return;
    }
    Q_EMIT listsChanged();
}

} // namespace zolvo
