/*
 * Reads and changes the rows of the dining tables through one borrowed database connection.
 * Numbers and labels pass through InputBounds before they are bound to a statement. Updating and
 * deleting each run in a transaction that ends with an explicit commit; refuseWhilePending sits
 * between its start and the write, so a StateError from there leaves before anything is changed.
 */
#include "services/tables_service.h"

#include "models/row_reader.h"
#include "services/input_bounds.h"
#include "utils/errors.h"
#include "utils/time_util.h"

#include <QStringList>

namespace zolvo {

namespace {
// An absent text becomes an invalid QVariant, bound as SQL NULL; update relies on this for its
// COALESCE.
QVariant optionalValue(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

namespace {
const QString kNumber = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເລກໂຕະ"));
} // namespace

TablesService::TablesService(Database& db) : m_db(db) {}

// The join fetches the table's number along with its waiting orders. No matching row means nothing
// stands in the way, and the method simply returns.
void TablesService::refuseWhilePending(qint64 id, const QString& refusal)
{
    // The cashier's screens only show orders of tables in use: a pending order on a table that
    // disappears or closes could never be paid.
    const QList<Row> pending = m_db.query(QStringLiteral("SELECT t.number, o.order_number "
                                                         "FROM orders o JOIN tables t ON t.id = o.table_id "
                                                         "WHERE o.table_id = ? AND o.status = 'pending' "
                                                         "ORDER BY o.id"),
                                          {id});
    if (pending.isEmpty())
        return;
    QStringList numbers;
    for (const Row& row : pending)
        numbers << row.value(QStringLiteral("order_number")).toString();
    // Both texts go into one arg call, so a "%2" inside a table number is not taken for a
    // placeholder. Table 7 with orders A1 and A2 fills in "7" and "A1, A2".
    throw StateError(refusal.arg(pending.first().value(QStringLiteral("number")).toString(),
                                 numbers.join(QStringLiteral(", "))));
}

QList<DiningTable> TablesService::fetchAll()
{
    return rows::records<DiningTable>(m_db.query(QStringLiteral("SELECT * FROM tables ORDER BY id")));
}

QList<DiningTable> TablesService::fetchActive()
{
    return rows::records<DiningTable>(
        m_db.query(QStringLiteral("SELECT * FROM tables WHERE is_active = 1 ORDER BY id")));
}

qint64 TablesService::create(const QString& number, const std::optional<QString>& label)
{
    // is_active is not named, so the schema's default decides whether a new table is in use.
    return m_db.insert(QStringLiteral("INSERT INTO tables (number, label, created_at) VALUES (?, ?, ?)"),
                       {InputBounds::singleLine(number, kNumber),
                        optionalValue(label ? std::optional(InputBounds::singleLine(*label)) : std::nullopt),
                        localNowText()});
}

void TablesService::update(qint64 id, bool active, const std::optional<QString>& label, const QString& number)
{
    const QString cleanNumber = InputBounds::singleLine(number, kNumber);
    const std::optional<QString> cleanLabel =
        label ? std::optional(InputBounds::singleLine(*label)) : std::nullopt;
    Transaction tx(m_db);
    if (!active) {
        // Only the step from in use to closed is checked; a table already closed can still be
        // renamed or relabelled.
        const QVariant wasActive =
            m_db.scalar(QStringLiteral("SELECT is_active FROM tables WHERE id = ?"), {id});
        if (!wasActive.isNull() && wasActive.toLongLong() != 0)
            refuseWhilePending(id, kCloseRefused);
    }
    // A NULL label makes COALESCE keep the stored one, so passing no label cannot clear it.
    m_db.execute(QStringLiteral("UPDATE tables SET number = ?, label = COALESCE(?, label), is_active = ? "
                                "WHERE id = ?"),
                 {cleanNumber, optionalValue(cleanLabel), active ? 1 : 0, id});
    tx.commit();
}

void TablesService::remove(qint64 id)
{
    Transaction tx(m_db);
    // Must come before the DELETE: the check joins on the table's row and finds nothing once that
    // is gone.
    refuseWhilePending(id, kDeleteRefused);
    m_db.execute(QStringLiteral("DELETE FROM tables WHERE id = ?"), {id});
    tx.commit();
}

} // namespace zolvo
