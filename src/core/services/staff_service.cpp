#include "services/staff_service.h"

#include "db/database.h"
#include "models/row_reader.h"
#include "db/password_hasher.h"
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
    const QString hash = PasswordHasher::hash(password);
    m_db.execute(
        QStringLiteral("INSERT INTO users (username, password_hash, name, role, is_active, created_at) "
                       "VALUES (?, ?, ?, ?, 1, ?)"),
        {username.trimmed(), hash, name.trimmed(), role, localNowText()});
    return m_db.lastInsertId();
}

void StaffService::update(qint64 id, const StaffChanges& changes)
{
    // Only fixed column names are joined into the text; every value stays a parameter.
    QStringList assignments;
    QVariantList params;
    if (changes.name) {
        assignments << QStringLiteral("name = ?");
        params << changes.name->trimmed();
    }
    if (changes.role) {
        assignments << QStringLiteral("role = ?");
        params << *changes.role;
    }
    if (changes.isActive) {
        assignments << QStringLiteral("is_active = ?");
        params << (*changes.isActive ? 1 : 0);
    }
    if (assignments.isEmpty())
        return;
    params << id;
    m_db.execute(
        QStringLiteral("UPDATE users SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
        params);
}

void StaffService::changePassword(qint64 id, const QString& newPassword)
{
    m_db.execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                 {PasswordHasher::hash(newPassword), id});
}

} // namespace zolvo
