/*
 * Builds a DiningTable from one database row; text in a numeric column throws StateError.
 */
#include "models/dining_table.h"

#include "models/row_reader.h"

namespace zolvo {

DiningTable DiningTable::fromRow(const Row& row)
{
    DiningTable table;
    table.id = rows::integerOr(row, QStringLiteral("id"), 0);
    table.number = rows::text(row, QStringLiteral("number"));
    table.label = rows::optionalText(row, QStringLiteral("label"));
    // Every number but 0 counts as in use, unlike rows::flag, which accepts only 1.
    table.isActive = rows::integerOr(row, QStringLiteral("is_active"), 1) != 0;
    return table;
}

} // namespace zolvo
