#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

/// Reads and writes the dining tables, handed out as plain rows; holds no state between calls.
class TablesService
{
public:
    explicit TablesService(Database& db);

    /// Every table row by id.
    QList<Row> fetchAll();
    /// The rows of the tables in use, by id.
    QList<Row> fetchActive();
    /// Inserts a table (number and label as given) and returns its id; a taken number fails.
    qint64 create(const QString& number, const std::optional<QString>& label);
    /// Sets number and in-use flag; the label only changes when one is given.
    void update(qint64 id, bool active, const std::optional<QString>& label, const QString& number);
    /// Deletes a table; its orders stay, without a table.
    void remove(qint64 id);

private:
    Database& m_db;
};

} // namespace zolvo
