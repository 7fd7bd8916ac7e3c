#pragma once

#include "db/database.h"
#include "models/dining_table.h"
#include "services/screen_texts.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

/// Reads and writes the dining tables; holds no state between calls.
class TablesService
{
public:
    explicit TablesService(Database& db);

    /// Every table by id.
    QList<DiningTable> fetchAll();
    /// The tables in use, by id.
    QList<DiningTable> fetchActive();
    /// Inserts a table (number and label as given) and returns its id; a taken number fails.
    qint64 create(const QString& number, const std::optional<QString>& label);
    /// Refusals for a table that still has a pending order: %1 is the table's number, %2 the
    /// waiting order numbers.
    static inline const QString kDeleteRefused = QString::fromUtf8(ScreenTexts::kDeleteTableRefused);
    static inline const QString kCloseRefused = QString::fromUtf8(ScreenTexts::kCloseTableRefused);

    /// Sets number and in-use flag; the label only changes when one is given. Switching off a
    /// table in use that has a pending order throws StateError and changes nothing.
    void update(qint64 id, bool active, const std::optional<QString>& label, const QString& number);
    /// Deletes a table; its orders stay, without a table. A table with a pending order throws
    /// StateError and stays.
    void remove(qint64 id);

private:
    void refuseWhilePending(qint64 id, const QString& refusal);

    Database& m_db;
};

} // namespace zolvo
