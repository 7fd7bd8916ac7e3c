/*
 * Builds a user from a row with strict type checks and formats it for diagnostics. No defaults
 * stand in here: the first column that is missing or of another type throws an error naming it,
 * and no user is returned.
 */
#include "models/user.h"

#include "utils/errors.h"

namespace zolvo {

namespace {
qint64 requiredInteger(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    // The stored type is compared before converting, because toLongLong() would quietly turn the
    // text "12" into 12 and an empty variant into 0.
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
        throw StateError(QStringLiteral("users.%1 is not an integer").arg(column));
    return v.toLongLong();
}

QString requiredText(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    if (v.typeId() != QMetaType::QString)
        throw StateError(QStringLiteral("users.%1 is not a text").arg(column));
    return v.toString();
}
} // namespace

User User::fromRow(const Row& row)
{
    User user;
    user.id = requiredInteger(row, QStringLiteral("id"));
    user.username = requiredText(row, QStringLiteral("username"));
    user.name = requiredText(row, QStringLiteral("name"));
    user.role = requiredText(row, QStringLiteral("role"));
    // Only 1 means active; 0 or 2 gives an inactive user without an error.
    user.isActive = requiredInteger(row, QStringLiteral("is_active")) == 1;
    return user;
}

QString User::toString() const
{
    // Both texts are filled in by one arg() call, so a username that contains "%3" is not replaced
    // by the role.
    return QStringLiteral("User(id=%1, username=%2, role=%3)").arg(id).arg(username, role);
}

} // namespace zolvo
