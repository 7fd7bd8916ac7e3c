#pragma once

#include <QString>

namespace zolvo {

class Database;

/// The owner's rules for the floor, kept in the shop's database so every counter of the shop
/// follows the same ones: whether a cashier's void of a line already sent needs the owner's
/// password, and whether moving a table prints a note on the counter ticket printer. Both are off
/// until the owner turns them on.
class FloorSettings
{
public:
    static inline const QString kVoidNeedsOwnerKey = QStringLiteral("void_needs_owner_password");
    static inline const QString kPrintMoveNoteKey = QStringLiteral("print_table_move_note");

    static bool voidNeedsOwner(Database& db);
    static void setVoidNeedsOwner(Database& db, bool on);
    static bool printMoveNote(Database& db);
    static void setPrintMoveNote(Database& db, bool on);

private:
    static bool flag(Database& db, const QString& key);
    static void setFlag(Database& db, const QString& key, bool on);
};

} // namespace zolvo
