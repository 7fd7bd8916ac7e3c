#include "services/tables_service.h"

#include "utils/time_util.h"

namespace zolvo {

namespace {
QVariant optionalValue(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

TablesService::TablesService(Database& db) : m_db(db) {}

QList<Row> TablesService::fetchAll()
{
    return m_db.query(QStringLiteral("SELECT * FROM tables ORDER BY id"));
}

QList<Row> TablesService::fetchActive()
{
    return m_db.query(QStringLiteral("SELECT * FROM tables WHERE is_active = 1 ORDER BY id"));
}

qint64 TablesService::create(const QString& number, const std::optional<QString>& label)
{
    m_db.execute(QStringLiteral("INSERT INTO tables (number, label, created_at) VALUES (?, ?, ?)"),
                 {number, optionalValue(label), localNowText()});
    return m_db.lastInsertId();
}

void TablesService::update(qint64 id, bool active, const std::optional<QString>& label, const QString& number)
{
    m_db.execute(QStringLiteral("UPDATE tables SET number = ?, label = COALESCE(?, label), is_active = ? "
                                "WHERE id = ?"),
                 {number, optionalValue(label), active ? 1 : 0, id});
}

void TablesService::remove(qint64 id)
{
    m_db.execute(QStringLiteral("DELETE FROM tables WHERE id = ?"), {id});
}

} // namespace zolvo
