#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// A staff member who can sign in on a waiter's phone.
struct PinHolder
{
    qint64 id = 0;
    QString name;
};

/// What a PIN sign-in came to.
enum class PinCheck
{
    Accepted,
    Wrong,
    Locked, // too many wrong tries: refused, whatever was typed, until the lock ends
};

/// The personal PINs waiters sign in with on their phones, hashed with the program's PBKDF2.
/// Five wrong tries in a row lock that person's PIN for five minutes.
class StaffPins
{
public:
    static constexpr int kMinDigits = 4;
    static constexpr int kMaxDigits = 8;
    static constexpr int kTriesBeforeLock = 5;
    static constexpr int kLockSeconds = 5 * 60;
    static inline const QString kBadPin = QStringLiteral("PIN ຕ້ອງເປັນຕົວເລກ 4 ຫາ 8 ໂຕ");

    explicit StaffPins(Database& db) : m_db(db) {}

    /// Sets (or, with an empty PIN, removes) the PIN of an active staff member. Throws
    /// ArgumentError for a PIN that is not 4 to 8 digits, StateError for an unknown person.
    void setPin(qint64 userId, const QString& pin);
    /// Active staff with a PIN, by name.
    QList<PinHolder> holders();
    /// Checks a PIN off the window's thread; counts wrong tries and locks as described.
    QCoro::Task<PinCheck> check(qint64 userId, QString pin);

private:
    Database& m_db;
};

} // namespace zolvo
