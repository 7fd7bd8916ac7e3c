/*
 * Sets, lists and checks staff PINs in the users table, whose pin_hash, pin_failures and
 * pin_locked_until columns hold all the state between calls. check() is a coroutine: it reads the
 * row, waits while the hash is verified on another thread, then writes the outcome back.
 */
#include "staff_pins.h"

#include "db/database.h"
#include "db/password_hasher.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QCoroFuture>
#include <QRegularExpression>

namespace zolvo {

namespace {

bool wellFormed(const QString& pin)
{
    // The 4 and 8 repeat kMinDigits, kMaxDigits and the text of kBadPin; change them together.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    return digits.match(pin).hasMatch();
}

} // namespace

void StaffPins::setPin(qint64 userId, const QString& pin)
{
    if (!pin.isEmpty() && !wellFormed(pin))
        throw ArgumentError(kBadPin);
    // A null hash takes the person off holders() and makes check() answer Wrong. Either way the
    // count and any lock are cleared as well.
    const QVariant hash = pin.isEmpty() ? QVariant() : QVariant(PasswordHasher::hash(pin));
    const int changed = m_db.execute(QStringLiteral("UPDATE users SET pin_hash = ?, pin_failures = 0, "
                                                    "pin_locked_until = NULL WHERE id = ? AND is_active = 1"),
                                     {hash, userId});
    if (changed == 0)
        throw StateError(QStringLiteral("ບໍ່ພົບພະນັກງານນີ້"));
}

QList<PinHolder> StaffPins::holders()
{
    QList<PinHolder> out;
    for (const Row& row : m_db.query(QStringLiteral(
             "SELECT id, name FROM users WHERE is_active = 1 AND pin_hash IS NOT NULL ORDER BY name, id")))
        out << PinHolder{row.value(QStringLiteral("id")).toLongLong(),
                         row.value(QStringLiteral("name")).toString()};
    return out;
}

// The PIN is taken by value because the coroutine may outlive the caller's string while it waits.
QCoro::Task<PinCheck> StaffPins::check(qint64 userId, QString pin)
{
    const std::optional<Row> row = m_db.queryOne(
        QStringLiteral("SELECT pin_hash, pin_locked_until FROM users WHERE id = ? AND is_active = 1"),
        {userId});
    if (!row || row->value(QStringLiteral("pin_hash")).isNull())
        co_return PinCheck::Wrong;
    const QString lockedUntil = row->value(QStringLiteral("pin_locked_until")).toString();
    // Compared as text, so both sides need one format that sorts in time order. Returning here
    // also means tries during a lock are not counted and do not lengthen it.
    if (!lockedUntil.isEmpty() && lockedUntil > localNowText())
        co_return PinCheck::Locked;

    const QString stored = row->value(QStringLiteral("pin_hash")).toString();
    // A malformed PIN skips the slow hashing but still counts as a wrong try below.
    const bool ok = wellFormed(pin) && co_await PasswordHasher::verifyOffThread(pin, stored);
    if (ok) {
        m_db.execute(
            QStringLiteral("UPDATE users SET pin_failures = 0, pin_locked_until = NULL WHERE id = ?"),
            {userId});
        co_return PinCheck::Accepted;
    }
    // Counted in one statement, so two wrong tries arriving together both count.
    const QString lockEnd = toLocalText(localNow().addSecs(kLockSeconds));
    m_db.execute(QStringLiteral("UPDATE users SET pin_failures = pin_failures + 1 WHERE id = ?"), {userId});
    // With pin_failures at 4, the update above makes it 5, this one matches, and the answer is
    // already Locked. The count restarts at 0, so five new tries follow the lock.
    const int locked = m_db.execute(QStringLiteral("UPDATE users SET pin_failures = 0, pin_locked_until = ? "
                                                   "WHERE id = ? AND pin_failures >= ?"),
                                    {lockEnd, userId, kTriesBeforeLock});
    co_return locked > 0 ? PinCheck::Locked : PinCheck::Wrong;
}

} // namespace zolvo
