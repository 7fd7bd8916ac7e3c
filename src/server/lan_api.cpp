/*
 * Answers the LAN page's requests: its static files from the Qt resources and the JSON routes
 * under /api/. handle() is a chain of gates (origin and JSON body for writes, paired device,
 * device role, signed-in waiter), and each route stands behind the gates it relies on, so their
 * order matters. Pairing hands out the device cookie and signing in the waiter cookie, whose
 * session is tied to that device. Sessions live only in m_sessions, so a restart signs every
 * waiter out. A send becomes a SaleRequest for the checkout, and its key is then stored so that a
 * repeat gets the same order back.
 */
#include "lan_api.h"

#include "checkout/checkout_service.h"
#include "db/database.h"
#include "models/menu_item.h"
#include "services/input_bounds.h"
#include "services/menu_service.h"
#include "services/order_service.h"
#include "services/table_overview.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace zolvo {

namespace {

const QString kNotPaired = QStringLiteral("ອຸປະກອນນີ້ຍັງບໍ່ໄດ້ເຊື່ອມຕໍ່ ຫຼື ຖືກຖອນສິດແລ້ວ");
const QString kForeignOrigin = QStringLiteral("ຄຳຂໍນີ້ບໍ່ໄດ້ມາຈາກໜ້າຂອງຮ້ານ");
const QString kNotJson = QStringLiteral("ຂໍ້ມູນຕ້ອງເປັນ JSON");
const QString kBadCode = QStringLiteral("ລະຫັດຈັບຄູ່ບໍ່ຖືກ ຫຼື ໝົດອາຍຸແລ້ວ");
const QString kWrongRole = QStringLiteral("ອຸປະກອນນີ້ບໍ່ມີສິດເຮັດສິ່ງນີ້");
const QString kSignInFirst = QStringLiteral("ກະລຸນາເຂົ້າລະບົບດ້ວຍ PIN ກ່ອນ");
const QString kWrongPin = QStringLiteral("PIN ບໍ່ຖືກຕ້ອງ");
// The five minutes are fixed in the text; whether a PIN is locked is decided by StaffPins, so a
// change of the lock time has to be repeated here.
const QString kLocked = QStringLiteral("ໃສ່ PIN ຜິດຫຼາຍເທື່ອ ກະລຸນາລໍຖ້າ 5 ນາທີ");
const QString kBadRequest = QStringLiteral("ຂໍ້ມູນທີ່ສົ່ງມາບໍ່ຖືກຕ້ອງ");
const QString kChanged = QStringLiteral("ບິນນີ້ປ່ຽນໄປແລ້ວ ກະລຸນາເບິ່ງໃໝ່");
const QString kUnknownTable = QStringLiteral("ບໍ່ພົບໂຕະນີ້");
const QString kUnavailable = QStringLiteral("ມີລາຍການທີ່ໝົດແລ້ວ ຫຼື ບໍ່ມີໃນເມນູ");

LanReply json(int status, const QJsonObject& body)
{
    LanReply reply;
    reply.status = status;
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return reply;
}

LanReply refuse(int status, const QString& message)
{
    return json(status, QJsonObject{{QStringLiteral("error"), message}});
}

// A negative age leaves Max-Age out, which makes a cookie the browser keeps for its own session
// only; 0 makes the browser drop the cookie at once.
QByteArray cookieHeader(const QByteArray& name, const QByteArray& value, qint64 maxAgeSeconds)
{
    QByteArray out = name + '=' + value + "; Path=/; HttpOnly; SameSite=Strict";
    if (maxAgeSeconds >= 0)
        out += "; Max-Age=" + QByteArray::number(maxAgeSeconds);
    return out;
}

// Anything but GET and HEAD counts as a write, so an unknown method meets the stricter checks too.
bool isWrite(const QByteArray& method)
{
    return method != "GET" && method != "HEAD";
}

// The JSON object of a body, or nothing when the body (or its declared type) is not JSON.
std::optional<QJsonObject> jsonBody(const LanRequest& request)
{
    // Parameters after the semicolon are dropped: "application/json; charset=utf-8" passes, while
    // a missing header leaves an empty type and fails.
    const QByteArray type = request.header("content-type").split(';').first().trimmed().toLower();
    if (type != "application/json")
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A whole number from JSON within [min, max], or nothing.
std::optional<qint64> wholeNumber(const QJsonValue& value, qint64 min, qint64 max)
{
    // Text such as "5" is not converted. A fraction fails the round trip below: 2.5 becomes 2,
    // which no longer equals 2.5.
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != static_cast<double>(static_cast<qint64>(d)) || d < static_cast<double>(min) ||
        d > static_cast<double>(max))
        return std::nullopt;
    return static_cast<qint64>(d);
}

bool validKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{16,64}$"));
    return pattern.match(key).hasMatch();
}

} // namespace

LanApi::LanApi(Database& db, CheckoutService& checkout, Hooks hooks)
    : m_db(db), m_checkout(checkout), m_hooks(std::move(hooks)), m_devices(db), m_pins(db), m_kitchen(db)
{
}

// A route added to handle() must be listed here as well, because the HTTP server answers 404 for a
// path it was not given.
QStringList LanApi::paths()
{
    return {
        QStringLiteral("/"),           QStringLiteral("/app.js"),      QStringLiteral("/app.css"),
        QStringLiteral("/font.ttf"),   QStringLiteral("/api/me"),      QStringLiteral("/api/pair"),
        QStringLiteral("/api/signin"), QStringLiteral("/api/signout"), QStringLiteral("/api/floor"),
        QStringLiteral("/api/orders"), QStringLiteral("/api/kitchen"), QStringLiteral("/api/kitchen/ready")};
}

// The comparison is exact and includes the port. A request without an Origin or Host header counts
// as foreign.
bool LanApi::sameOrigin(const LanRequest& request)
{
    const QByteArray origin = request.header("origin");
    const QByteArray host = request.header("host");
    return !origin.isEmpty() && !host.isEmpty() && origin == "http://" + host;
}

std::optional<LanDevice> LanApi::deviceOf(const LanRequest& request)
{
    return m_devices.authenticate(request.cookie(kDeviceCookie));
}

// One device can hold several sessions, since each sign-in adds its own, so the whole map is
// searched.
void LanApi::endSessionsOf(qint64 deviceId)
{
    m_sessions.removeIf([deviceId](const auto& it) { return it.value().deviceId == deviceId; });
}

std::optional<LanApi::WaiterSession> LanApi::waiterOf(const LanRequest& request, const LanDevice& device)
{
    // Sessions are keyed by the token's hash, so the cookie must be hashed the same way as in
    // signIn().
    const QString key = DeviceStore::tokenHash(request.cookie(kWaiterCookie));
    const auto found = m_sessions.constFind(key);
    if (found == m_sessions.constEnd())
        return std::nullopt;
    // Expired sessions are cleared when they are next used, not by a timer. A cookie presented by
    // another device ends the session as well. The removal invalidates the iterator, so nothing
    // may read it afterwards.
    if (found->deviceId != device.id || found->expiresAtMs < QDateTime::currentMSecsSinceEpoch()) {
        m_sessions.remove(key);
        return std::nullopt;
    }
    // A waiter whose PIN was removed or who left the staff is signed out at the next request.
    const QVariant still = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM users WHERE id = ? AND is_active = 1 AND pin_hash IS NOT NULL"),
        {found->userId});
    if (still.toInt() == 0) {
        m_sessions.remove(key);
        return std::nullopt;
    }
    // The caller gets a copy, so a send that is waiting on the checkout keeps its waiter even if
    // the session is removed meanwhile.
    return *found;
}

// The request is taken by value because the coroutine may outlive its caller's copy while it is
// suspended; path below refers to this own copy.
QCoro::Task<LanReply> LanApi::handle(LanRequest request)
{
    const QString& path = request.path;
    // Static files need no cookie: a phone has to load the page before it can pair.
    if (!path.startsWith(QLatin1String("/api/"))) {
        if (request.method != "GET" && request.method != "HEAD")
            co_return refuse(405, kBadRequest);
        co_return staticFile(request);
    }
    try {
        // Writes come only from the page itself: another site a phone visits cannot make it send.
        if (isWrite(request.method) && !sameOrigin(request))
            co_return refuse(403, kForeignOrigin);
        // The body is filled for writes only, so a route may dereference it only after it has made
        // sure of the method.
        std::optional<QJsonObject> body;
        if (isWrite(request.method)) {
            body = jsonBody(request);
            if (!body)
                co_return refuse(415, kNotJson);
        }
        // Pairing comes before the device check because a new phone has no device cookie yet.
        if (path == QLatin1String("/api/pair")) {
            if (request.method != "POST")
                co_return refuse(405, kBadRequest);
            co_return pair(*body);
        }

        const std::optional<LanDevice> device = deviceOf(request);
        if (!device)
            co_return refuse(401, kNotPaired);
        // Answered before the role checks, since kitchen and waiter devices both ask who they are.
        if (path == QLatin1String("/api/me"))
            co_return me(request, *device);

        if (path == QLatin1String("/api/kitchen") || path == QLatin1String("/api/kitchen/ready")) {
            if (device->role != DeviceStore::kKitchen)
                co_return refuse(403, kWrongRole);
            if (path == QLatin1String("/api/kitchen"))
                co_return json(200, QJsonObject{{QStringLiteral("tickets"),
                                                 KitchenBoard::toJson(m_kitchen.openTickets())}});
            if (request.method != "POST")
                co_return refuse(405, kBadRequest);
            co_return markReady(*body);
        }

        // From here on the routes belong to waiters; a kitchen device asking for the floor gets
        // 403.
        if (device->role != DeviceStore::kWaiter)
            co_return refuse(403, kWrongRole);
        // Signing in and out come before the session check: the first has no session yet, and the
        // second must still clear the cookie of one that has expired.
        if (path == QLatin1String("/api/signin")) {
            if (request.method != "POST")
                co_return refuse(405, kBadRequest);
            co_return co_await signIn(request, *device, *body);
        }
        if (path == QLatin1String("/api/signout"))
            co_return signOut(request);
        const std::optional<WaiterSession> waiter = waiterOf(request, *device);
        if (!waiter)
            co_return refuse(401, kSignInFirst);
        if (path == QLatin1String("/api/floor"))
            co_return floor();
        if (path == QLatin1String("/api/orders") && request.method == "POST")
            co_return co_await send(*device, *waiter, *body);
        // A paired waiter ends here with a method the route does not take, such as GET on
        // /api/orders.
        co_return refuse(405, kBadRequest);
    } catch (const Error& e) {
        // Errors thrown inside an awaited coroutine arrive here too. An ArgumentError means bad
        // input and gives 400, any other Error gives 409. Exceptions of other types pass through
        // to the HTTP server, which answers 500.
        co_return refuse(dynamic_cast<const ArgumentError*>(&e) ? 400 : 409, e.message());
    }
}

LanReply LanApi::staticFile(const LanRequest& request) const
{
    struct File
    {
        const char* resource;
        const char* type;
    };
    static const QHash<QString, File> files = {
        {QStringLiteral("/"), {":/lan/index.html", "text/html; charset=utf-8"}},
        {QStringLiteral("/app.js"), {":/lan/app.js", "text/javascript; charset=utf-8"}},
        {QStringLiteral("/app.css"), {":/lan/app.css", "text/css; charset=utf-8"}},
        {QStringLiteral("/font.ttf"), {":/fonts/NotoSansLao-Regular.ttf", "font/ttf"}},
    };
    const File file = files.value(request.path, File{nullptr, nullptr});
    QFile resource(QString::fromLatin1(file.resource ? file.resource : ""));
    // An unknown path has a null resource, which is tested first so that no open is tried for it.
    if (!file.resource || !resource.open(QIODevice::ReadOnly))
        return refuse(404, kBadRequest);
    // The WebSocket source in the policy is built from the Host header, so it fits whatever
    // address the phone used to reach the page.
    LanReply reply;
    reply.contentType = file.type;
    reply.body = resource.readAll();
    // Nothing but the page's own files and its own socket.
    reply.headers.append({QByteArrayLiteral("Content-Security-Policy"),
                          "default-src 'self'; connect-src 'self' ws://" + request.header("host") +
                              "; img-src 'self' data:; frame-ancestors 'none'"});
    reply.headers.append({QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")});
    return reply;
}

LanReply LanApi::me(const LanRequest& request, const LanDevice& device)
{
    QJsonObject out{{QStringLiteral("name"), device.name}, {QStringLiteral("role"), device.role}};
    if (device.role == DeviceStore::kWaiter) {
        // The key is left out when nobody is signed in, which is how the page can tell.
        if (const std::optional<WaiterSession> waiter = waiterOf(request, device))
            out.insert(QStringLiteral("waiter"), waiter->name);
        // The staff list goes out before sign-in, because the sign-in request has to name a user
        // id.
        QJsonArray staff;
        for (const PinHolder& holder : m_pins.holders())
            staff.append(
                QJsonObject{{QStringLiteral("id"), holder.id}, {QStringLiteral("name"), holder.name}});
        out.insert(QStringLiteral("staff"), staff);
    }
    return json(200, out);
}

LanReply LanApi::pair(const QJsonObject& body)
{
    const QString code = body.value(QStringLiteral("code")).toString();
    // An empty, overlong or unredeemable code gets the same answer, so the reply does not tell
    // which it was.
    if (code.isEmpty() || code.size() > 128)
        return refuse(403, kBadCode);
    const std::optional<PairingOffer> offer = m_pairings.redeem(code.toLatin1());
    if (!offer)
        return refuse(403, kBadCode);
    const QByteArray token = m_devices.add(offer->name, offer->role);
    if (m_hooks.devicesChanged)
        m_hooks.devicesChanged();
    LanReply reply =
        json(200, QJsonObject{{QStringLiteral("name"), offer->name}, {QStringLiteral("role"), offer->role}});
    // The cookie lasts ten years of 365 days, 315,360,000 seconds. The LL keeps the product in 64
    // bits.
    reply.headers.append(
        {QByteArrayLiteral("Set-Cookie"), cookieHeader(kDeviceCookie, token, 10LL * 365 * 86400)});
    return reply;
}

// Parameters are copies because the PIN check suspends the coroutine and references could dangle
// by the time it resumes.
QCoro::Task<LanReply> LanApi::signIn(LanRequest request, LanDevice device, QJsonObject body)
{
    Q_UNUSED(request);
    // Up to 2^53 a double holds every whole number exactly, so ids within this bound survive their
    // trip through JSON.
    const std::optional<qint64> userId = wholeNumber(body.value(QStringLiteral("userId")), 1, 1LL << 53);
    const QString pin = body.value(QStringLiteral("pin")).toString();
    // A malformed user id or an overlong PIN is answered like a wrong PIN and does not reach the
    // check.
    if (!userId || pin.size() > StaffPins::kMaxDigits)
        co_return refuse(403, kWrongPin);
    const PinCheck check = co_await m_pins.check(*userId, pin);
    if (check == PinCheck::Locked)
        co_return refuse(423, kLocked);
    if (check == PinCheck::Wrong)
        co_return refuse(403, kWrongPin);
    const QString name =
        m_db.scalar(QStringLiteral("SELECT name FROM users WHERE id = ?"), {*userId}).toString();
    const QByteArray token = DeviceStore::randomToken();
    // The map gets the hash and the plain token goes out in the cookie alone. The expiry is set
    // once, 12 hours or 43,200,000 ms ahead, and use does not extend it.
    m_sessions.insert(
        DeviceStore::tokenHash(token),
        WaiterSession{device.id, *userId, name, QDateTime::currentMSecsSinceEpoch() + kWaiterSessionMs});
    LanReply reply = json(200, QJsonObject{{QStringLiteral("waiter"), name}});
    // With -1 the cookie has no age of its own; the server's expiry still ends the session if the
    // browser keeps it longer.
    reply.headers.append({QByteArrayLiteral("Set-Cookie"), cookieHeader(kWaiterCookie, token, -1)});
    co_return reply;
}

LanReply LanApi::signOut(const LanRequest& request)
{
    // Removing an unknown key does nothing, so signing out twice also answers 200.
    m_sessions.remove(DeviceStore::tokenHash(request.cookie(kWaiterCookie)));
    LanReply reply = json(200, {});
    reply.headers.append({QByteArrayLiteral("Set-Cookie"), cookieHeader(kWaiterCookie, QByteArray(), 0)});
    return reply;
}

// Sends all that the ordering page needs in one reply, including the quantity and note limits that
// send() enforces, so both sides use the same numbers.
LanReply LanApi::floor()
{
    QJsonArray tables;
    for (const TableInfo& table : TableOverview::load(m_db))
        tables.append(QJsonObject{{QStringLiteral("id"), table.id},
                                  {QStringLiteral("number"), table.number},
                                  {QStringLiteral("occupied"), table.occupied}});
    MenuService menu(m_db);
    QJsonArray categories;
    for (const MenuCategory& category : menu.fetchCategories())
        categories.append(QJsonObject{
            {QStringLiteral("id"), category.id},
            {QStringLiteral("name"), category.nameLao.isEmpty() ? category.name : category.nameLao}});
    QJsonArray items;
    for (const MenuItem& item : menu.fetchItems())
        items.append(QJsonObject{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("name"), item.nameLao.isEmpty() ? item.name : item.nameLao},
                                 {QStringLiteral("price"), item.price},
                                 {QStringLiteral("categoryId"), item.categoryId},
                                 {QStringLiteral("available"), item.isAvailable}});
    return json(200, QJsonObject{{QStringLiteral("tables"), tables},
                                 {QStringLiteral("categories"), categories},
                                 {QStringLiteral("items"), items},
                                 {QStringLiteral("maxQuantity"), InputBounds::kMaxQuantity},
                                 {QStringLiteral("maxNote"), InputBounds::kMaxNoteChars}});
}

QCoro::Task<LanReply> LanApi::send(LanDevice device, WaiterSession waiter, QJsonObject body)
{
    // The key is looked up before the table and the lines are checked, so a repeat still gets its
    // order when a dish has sold out since the first send.
    const QString key = body.value(QStringLiteral("key")).toString();
    if (!validKey(key))
        co_return refuse(400, kBadRequest);

    // A send repeated after a dropped connection: the order the first one stored.
    if (const std::optional<Row> earlier = m_db.queryOne(
            QStringLiteral("SELECT device_id, order_id FROM lan_send_keys WHERE key = ?"), {key})) {
        // A key answers only the device that first used it; another device gets 409 and learns
        // nothing of the order.
        if (earlier->value(QStringLiteral("device_id")).toLongLong() != device.id)
            co_return refuse(409, kBadRequest);
        const Order order =
            OrderService(m_db).fetchOrderById(earlier->value(QStringLiteral("order_id")).toLongLong());
        co_return json(200, QJsonObject{{QStringLiteral("orderId"), order.id},
                                        {QStringLiteral("orderNumber"), order.orderNumber},
                                        {QStringLiteral("replayed"), true}});
    }

    // The empty case is tested first, so the query never dereferences a missing id. A table that
    // is no longer active is refused like an unknown one.
    const std::optional<qint64> tableId = wholeNumber(body.value(QStringLiteral("tableId")), 1, 1LL << 53);
    if (!tableId ||
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE id = ? AND is_active = 1"), {*tableId})
                .toInt() == 0)
        co_return refuse(400, kUnknownTable);
    // A missing or non-array value reads as an empty array and is refused here.
    const QJsonArray lines = body.value(QStringLiteral("lines")).toArray();
    if (lines.isEmpty() || lines.size() > kMaxLinesPerSend)
        co_return refuse(400, kBadRequest);

    SaleRequest sale;
    // The sale carries the prefixed key, while lan_send_keys stores the bare one; the two must not
    // be mixed up in lookups.
    sale.key = QStringLiteral("lan:") + key;
    sale.tableId = *tableId;
    // The user comes from the session, not from the body, so a phone cannot send in another
    // waiter's name.
    sale.userId = waiter.userId;
    for (const auto& value : lines) {
        // An entry that is not an object reads as an empty one and fails on its missing itemId.
        const QJsonObject line = value.toObject();
        const QString itemId = line.value(QStringLiteral("itemId")).toString();
        const std::optional<qint64> quantity =
            wholeNumber(line.value(QStringLiteral("quantity")), 1, InputBounds::kMaxQuantity);
        // The note may be left out, but a JSON null or a number is refused.
        const QJsonValue noteValue = line.value(QStringLiteral("note"));
        if (itemId.isEmpty() || itemId.size() > 20 || !quantity ||
            !(noteValue.isString() || noteValue.isUndefined()))
            co_return refuse(400, kBadRequest);
        // The item is read afresh, so name and price come from the database and not from the
        // phone. One unavailable item refuses the whole send, before anything is stored.
        const std::optional<Row> row =
            m_db.queryOne(QStringLiteral("SELECT * FROM menu_items WHERE id = ? AND is_available = 1"),
                          {itemId.toLongLong()});
        if (!row)
            co_return refuse(400, kUnavailable);
        CartItem item;
        item.menuItem = MenuItem::fromRow(*row);
        item.quantity = *quantity;
        const QString note = InputBounds::multiLine(noteValue.toString().trimmed());
        if (!note.isEmpty())
            item.note = note;
        sale.lines << item;
    }

    // The checkout stores the order before it starts printing; the kitchen display hears of it
    // then, not once the printers have answered.
    QCoro::Task<CheckoutResult> sending = m_checkout.sendToKitchen(sale);
    // A QCoro task starts when it is created, so the checkout has already run up to its first
    // suspension. An exception from it is held until the co_await below, so the hook runs in that
    // case too.
    if (m_hooks.ordersChanged)
        m_hooks.ordersChanged();
    const CheckoutResult result = co_await std::move(sending);
    // Two sends with the same key can both get this far; the conflict clause keeps the first row
    // and lets the second finish normally.
    m_db.execute(QStringLiteral("INSERT INTO lan_send_keys(key, device_id, order_id, created_at) "
                                "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                 {key, device.id, result.order.id.toLongLong(), localNowText()});
    // A failed print does not fail the send: the order is stored, so the reply is 200 and lists
    // the failures for the waiter.
    QJsonArray failures;
    for (const QString& failure : result.printFailures())
        failures.append(failure);
    co_return json(200, QJsonObject{{QStringLiteral("orderId"), result.order.id},
                                    {QStringLiteral("orderNumber"), result.order.orderNumber},
                                    {QStringLiteral("printFailures"), failures}});
}

LanReply LanApi::markReady(const QJsonObject& body)
{
    const std::optional<qint64> orderId = wholeNumber(body.value(QStringLiteral("orderId")), 1, 1LL << 53);
    const QString version = body.value(QStringLiteral("version")).toString();
    // The version's form is not checked beyond its length; a wrong one simply fails to match and
    // comes back as Changed.
    if (!orderId || version.isEmpty() || version.size() > 64)
        return refuse(400, kBadRequest);
    // Changed and Gone share one 409, since in both cases the kitchen has to look at the list
    // again. The hook runs only after lines were really marked.
    switch (m_kitchen.markReady(*orderId, version)) {
    case KitchenBoard::MarkResult::Marked:
        if (m_hooks.ordersChanged)
            m_hooks.ordersChanged();
        return json(200, {});
    case KitchenBoard::MarkResult::Changed:
    case KitchenBoard::MarkResult::Gone:
        break;
    }
    return refuse(409, kChanged);
}

} // namespace zolvo
