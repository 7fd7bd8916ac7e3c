/*
 * Keeps yes/no settings as rows of app_meta, one key each, holding the text "1" or "0". The named
 * getters and setters only choose the key; flag() and setFlag() do the reading and writing, and
 * each call goes to the database.
 */
#include "services/floor_settings.h"

#include "db/database.h"
#include "utils/time_util.h"

namespace zolvo {

bool FloorSettings::flag(Database& db, const QString& key)
{
    // Only the exact text "1" means on.
    return db.scalar(QStringLiteral("SELECT value FROM app_meta WHERE key = ? LIMIT 1"), {key}).toString() ==
           QStringLiteral("1");
}

void FloorSettings::setFlag(Database& db, const QString& key, bool on)
{
    // One statement both creates and updates the row.
    db.execute(QStringLiteral("INSERT INTO app_meta (key, value, updated_at) VALUES (?, ?, ?) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value, "
                              "updated_at = excluded.updated_at"),
               {key, on ? QStringLiteral("1") : QStringLiteral("0"), localNowText()});
}

bool FloorSettings::voidNeedsOwner(Database& db)
{
    return flag(db, kVoidNeedsOwnerKey);
}

void FloorSettings::setVoidNeedsOwner(Database& db, bool on)
{
    setFlag(db, kVoidNeedsOwnerKey, on);
}

bool FloorSettings::printMoveNote(Database& db)
{
    return flag(db, kPrintMoveNoteKey);
}

void FloorSettings::setPrintMoveNote(Database& db, bool on)
{
    setFlag(db, kPrintMoveNoteKey, on);
}

} // namespace zolvo
