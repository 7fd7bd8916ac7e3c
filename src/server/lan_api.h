#pragma once

#include "device_store.h"
#include "kitchen_board.h"
#include "lan_http_server.h"
#include "pairing_book.h"
#include "services/input_bounds.h"
#include "staff_pins.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <functional>
#include <optional>

namespace zolvo {

class CheckoutService;
class Database;

/// The page's routes: the static files and the JSON API over the checkout service. Every write
/// comes from the page's own origin, carries JSON and a paired device's cookie; a waiter signs in
/// with a PIN before the floor and sends; the kitchen reads and marks its tickets.
class LanApi
{
public:
    static inline const QByteArray kDeviceCookie = QByteArrayLiteral("zolvo_device");
    static inline const QByteArray kWaiterCookie = QByteArrayLiteral("zolvo_waiter");
    /// How long a waiter stays signed in on a phone.
    static constexpr qint64 kWaiterSessionMs = 12LL * 3600 * 1000;
    static constexpr qsizetype kMaxLinesPerSend = InputBounds::kMaxOrderLines;

    struct Hooks
    {
        /// Orders or kitchen lines changed through the page (the kitchen display and the
        /// counter's screens refresh).
        std::function<void()> ordersChanged;
        /// A device was paired.
        std::function<void()> devicesChanged;
    };

    LanApi(Database& db, CheckoutService& checkout, Hooks hooks);

    /// Every path the adapter routes here.
    static QStringList paths();
    QCoro::Task<LanReply> handle(LanRequest request);

    /// The device a request or a WebSocket handshake proves to be, if any.
    std::optional<LanDevice> deviceOf(const LanRequest& request);
    /// True when the request's Origin is the address it was sent to (scheme http).
    static bool sameOrigin(const LanRequest& request);
    /// Ends the waiter sessions of a device (it was revoked).
    void endSessionsOf(qint64 deviceId);

    DeviceStore& devices() { return m_devices; }
    PairingBook& pairings() { return m_pairings; }
    StaffPins& pins() { return m_pins; }
    KitchenBoard& kitchen() { return m_kitchen; }

private:
    struct WaiterSession
    {
        qint64 deviceId = 0;
        qint64 userId = 0;
        QString name;
        qint64 expiresAtMs = 0;
    };

    LanReply staticFile(const LanRequest& request) const;
    LanReply me(const LanRequest& request, const LanDevice& device);
    LanReply pair(const QJsonObject& body);
    QCoro::Task<LanReply> signIn(LanRequest request, LanDevice device, QJsonObject body);
    LanReply signOut(const LanRequest& request);
    LanReply floor();
    QCoro::Task<LanReply> send(LanDevice device, WaiterSession waiter, QJsonObject body);
    LanReply markReady(const QJsonObject& body);
    std::optional<WaiterSession> waiterOf(const LanRequest& request, const LanDevice& device);

    Database& m_db;
    CheckoutService& m_checkout;
    Hooks m_hooks;
    DeviceStore m_devices;
    PairingBook m_pairings;
    StaffPins m_pins;
    KitchenBoard m_kitchen;
    QHash<QString, WaiterSession> m_sessions; // SHA-256 of the session cookie → session
};

} // namespace zolvo
