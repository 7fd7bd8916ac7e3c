/*
 * Manages the accounts in the users table, keeping no copy of them in memory. Names are trimmed
 * and cleaned before they are stored, while passwords go to the hasher untouched and only the hash
 * is written. An update touches just the given fields, after a check in the same transaction that
 * an active owner will remain.
 */
#include "services/staff_service.h"

#include "db/database.h"
#include "db/password_hasher.h"
#include "models/codes.h"
#include "models/row_reader.h"
#include "services/input_bounds.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QStringList>

namespace zolvo {

StaffService::StaffService(Database& db) : m_db(db) {}

QList<User> StaffService::fetchAll()
{
    return rows::records<User>(m_db.query(QStringLiteral("SELECT * FROM users ORDER BY role, id")));
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): public service API used by the screens
qint64 StaffService::create(const QString& name, const QString& password, const QString& role,
                            const QString& username)
{
    const QString cleanName = InputBounds::singleLine(name.trimmed());
    const QString cleanUsername =
        InputBounds::singleLine(username.trimmed(), QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຊື່ຜູ້ໃຊ້")));
    const QString hash = PasswordHasher::hash(password);
    // The values follow the column list, which starts with the username, not the order of this
    // method's parameters.
    return m_db.insert(
        QStringLiteral("INSERT INTO users (username, password_hash, name, role, is_active, created_at) "
                       "VALUES (?, ?, ?, ?, 1, ?)"),
        {cleanUsername, hash, cleanName, role, localNowText()});
}

// Returns quietly when the change is harmless and throws when it is not. It only reads, so it must
// run inside the caller's transaction, before the write it guards.
void StaffService::refuseLosingLastOwner(qint64 id, const StaffChanges& changes)
{
    // Tests that the field is set before its value: an unset isActive means no change, not false.
    const bool disabling = changes.isActive && !*changes.isActive;
    const bool demoting = changes.role && *changes.role != role::kOwner;
    if (!disabling && !demoting)
        return;
    // An unknown user, a cashier or an owner already switched off does not count as an active
    // owner, so changing it cannot lower their number.
    const auto row = m_db.queryOne(QStringLiteral("SELECT role, is_active FROM users WHERE id = ?"), {id});
    if (!row || row->value(QStringLiteral("role")).toString() != role::kOwner ||
        row->value(QStringLiteral("is_active")).toLongLong() == 0)
        return;
    // Without an active owner nobody could reach the back office again to undo this.
    const qint64 others = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM users "
                                                     "WHERE role = 'owner' AND is_active = 1 AND id <> ?"),
                                      {id})
                              .toLongLong();
    // With owners 1 and 2 active, switching off 1 finds one other and passes; switching off 2
    // afterwards finds none and is refused.
    if (others > 0)
        return;
    // A change that does both gets the message about switching off.
    throw StateError(disabling ? kLastOwnerDisableRefused : kLastOwnerDemoteRefused);
}

void StaffService::update(qint64 id, const StaffChanges& changes)
{
    // Only fixed column names are joined into the text; every value stays a parameter.
    QStringList assignments;
    // Filled in step with the assignments. A new name and isActive = false give "name = ?,
    // is_active = ?" with the name, 0 and then the id.
    QVariantList params;
    if (changes.name) {
        assignments << QStringLiteral("name = ?");
        params << InputBounds::singleLine(changes.name->trimmed());
    }
    if (changes.role) {
        assignments << QStringLiteral("role = ?");
        params << *changes.role;
    }
    if (changes.isActive) {
        assignments << QStringLiteral("is_active = ?");
        params << (*changes.isActive ? 1 : 0);
    }
    // An UPDATE with nothing after SET would not be valid SQL.
    if (assignments.isEmpty())
        return;
    // Added last because the placeholder in WHERE follows all those in SET.
    params << id;
    // The check and the write in one transaction, so no other write slips in between.
    Transaction tx(m_db);
    refuseLosingLastOwner(id, changes);
    m_db.execute(
        QStringLiteral("UPDATE users SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
        params);
    tx.commit();
}

// Needs no owner check, since neither the role nor the active flag changes.
void StaffService::changePassword(qint64 id, const QString& newPassword)
{
    m_db.execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                 {PasswordHasher::hash(newPassword), id});
}

} // namespace zolvo
