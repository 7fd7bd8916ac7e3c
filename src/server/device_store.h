#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// A phone or screen paired with the counter.
struct LanDevice
{
    qint64 id = 0;
    QString name;
    QString role; // "waiter" or "kitchen"
    bool revoked = false;
    QString createdAt;
    QString lastSeenAt; // empty before its first request

    bool operator==(const LanDevice&) const = default;
};

/// The paired devices. A device proves itself with a random 256-bit token; only the token's
/// SHA-256 is stored, so the database file alone lets nobody act as a device.
class DeviceStore
{
public:
    static inline const QString kWaiter = QStringLiteral("waiter");
    static inline const QString kKitchen = QStringLiteral("kitchen");

    explicit DeviceStore(Database& db) : m_db(db) {}

    /// Stores a new device and returns its token (base64url, 43 characters), the only copy.
    /// Throws ArgumentError for an unknown role or a name out of bounds.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the role is checked against its two names
    QByteArray add(const QString& name, const QString& role);
    /// The device the token belongs to while it is not revoked; notes when it was last seen
    /// (at most once a minute per device, so reads do not turn into writes).
    std::optional<LanDevice> authenticate(const QByteArray& token);
    /// Every device, newest first.
    QList<LanDevice> all();
    /// Marks a device revoked; true when it was not already.
    bool revoke(qint64 deviceId);

    /// SHA-256 of a token, as stored (hex).
    static QString tokenHash(const QByteArray& token);
    /// `bytes` random bytes from OpenSSL, base64url without padding.
    static QByteArray randomToken(int bytes = 32);

private:
    Database& m_db;
    QHash<qint64, qint64> m_lastTouchMs; // device → when last_seen_at was last written
};

} // namespace zolvo
