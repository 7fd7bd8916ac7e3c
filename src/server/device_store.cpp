/*
 * Manages the rows of lan_devices and the tokens that identify them. add() draws a random token,
 * stores its hash and hands the token itself to the caller; authenticate() hashes what a client
 * presents and looks for that hash among the devices not revoked. The one state kept in memory is
 * the time of each device's last last_seen_at write, which limits how often that column is
 * updated.
 */
#include "device_store.h"

#include "db/database.h"
#include "services/input_bounds.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <openssl/rand.h>

namespace zolvo {

namespace {

LanDevice deviceOf(const Row& row)
{
    LanDevice device;
    device.id = row.value(QStringLiteral("id")).toLongLong();
    device.name = row.value(QStringLiteral("name")).toString();
    device.role = row.value(QStringLiteral("role")).toString();
    device.revoked = row.value(QStringLiteral("is_revoked")).toInt() != 0;
    device.createdAt = row.value(QStringLiteral("created_at")).toString();
    device.lastSeenAt = row.value(QStringLiteral("last_seen_at")).toString();
    return device;
}

} // namespace

// Four characters carry three bytes, so the default 32 bytes become 43 characters once the padding
// is dropped. Throws StateError when OpenSSL delivers no random bytes, so a buffer left unfilled
// is not handed out as a token.
QByteArray DeviceStore::randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1)
        throw StateError(QStringLiteral("no random bytes for a device token"));
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The hash takes no salt: the same token must give the same text each time, because authenticate()
// finds the row by it.
QString DeviceStore::tokenHash(const QByteArray& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the role is checked against its two names
QByteArray DeviceStore::add(const QString& name, const QString& role)
{
    if (role != kWaiter && role != kKitchen)
        throw ArgumentError(QStringLiteral("ບົດບາດຂອງອຸປະກອນບໍ່ຖືກຕ້ອງ"));
    // Trimmed before the checks, so a name made only of blanks counts as empty.
    const QString cleanName = InputBounds::singleLine(name.trimmed(), QStringLiteral("ຊື່ອຸປະກອນ"));
    if (cleanName.isEmpty())
        throw ArgumentError(QStringLiteral("ກະລຸນາໃສ່ຊື່ອຸປະກອນ"));
    QByteArray token = randomToken();
    m_db.execute(
        QStringLiteral("INSERT INTO lan_devices(name, role, token_sha256, created_at) VALUES (?, ?, ?, ?)"),
        {cleanName, role, tokenHash(token), localNowText()});
    return token;
}

std::optional<LanDevice> DeviceStore::authenticate(const QByteArray& token)
{
    // A token from randomToken() is far shorter than 128, so oversized input is turned away before
    // any hashing or query.
    if (token.isEmpty() || token.size() > 128)
        return std::nullopt;
    const std::optional<Row> row =
        m_db.queryOne(QStringLiteral("SELECT * FROM lan_devices WHERE token_sha256 = ? AND is_revoked = 0"),
                      {tokenHash(token)});
    if (!row)
        return std::nullopt;
    LanDevice device = deviceOf(*row);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A device not yet in the map counts as last touched at 0, so its first request after a start
    // does write. A request 30 seconds later finds 30000, not above 60000, and returns the stored
    // time unchanged.
    if (now - m_lastTouchMs.value(device.id, 0) > 60'000) {
        m_lastTouchMs.insert(device.id, now);
        device.lastSeenAt = localNowText();
        m_db.execute(QStringLiteral("UPDATE lan_devices SET last_seen_at = ? WHERE id = ?"),
                     {device.lastSeenAt, device.id});
    }
    return device;
}

// Revoked devices are listed too; callers tell them apart by the revoked field.
QList<LanDevice> DeviceStore::all()
{
    QList<LanDevice> out;
    for (const Row& row : m_db.query(QStringLiteral("SELECT * FROM lan_devices ORDER BY id DESC")))
        out << deviceOf(row);
    return out;
}

bool DeviceStore::revoke(qint64 deviceId)
{
    // The is_revoked = 0 condition makes a repeated call change no row and return false, as does
    // an unknown id. authenticate() queries the table on each call, so the token fails from the
    // next request on.
    return m_db.execute(
               QStringLiteral("UPDATE lan_devices SET is_revoked = 1 WHERE id = ? AND is_revoked = 0"),
               {deviceId}) > 0;
}

} // namespace zolvo
