/*
 * Builds the engine-independent helpers on the virtual calls of Database, and ties a transaction
 * to a scope.
 */
#include "db/database.h"

#include <atomic>

namespace zolvo {

void Row::insert(const QString& column, const QVariant& value)
{
    const qsizetype i = m_columns.indexOf(column);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    m_columns.append(column);
    m_values.append(value);
}

std::optional<Row> Database::queryOne(const QString& sql, const QVariantList& params)
{
    QList<Row> rows = query(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.takeFirst();
}

qint64 Database::insert(const QString& sql, const QVariantList& params)
{
    return scalar(sql + QStringLiteral(" RETURNING id"), params).toLongLong();
}

Transaction::Transaction(Database& db) : m_db(db)
{
    // Atomic and shared by all connections, so nested transactions get distinct savepoint names,
    // on different threads too.
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("zolvo_tx_%1").arg(++counter);
    m_db.beginTransaction(m_name);
}

Transaction::~Transaction()
{
    if (m_done || !m_db.isOpen())
        return;
    m_db.rollbackTransaction(m_name);
}

void Transaction::commit()
{
    m_db.commitTransaction(m_name);
    // Set only after the commit returns; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace zolvo
