#pragma once

#include "db/database.h"
#include "test_env.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

namespace zolvo::testing {

/// The day the report fixture trades on: Wednesday 5 March 2025.
inline const QDate kReportDay(2025, 3, 5);

/// Fills a database (schema already created) with a small, fixed day of trade for the sales
/// report and the CSV export: paid orders with and without table, payer, creator and payment
/// method; one paid at 00:00:00 that was created the evening before; one paid the day before,
/// one paid at 00:00:00 the next day; a pending and a cancelled order; lines with notes that need
/// quoting, a cancelled line, a fractional price and texts a spreadsheet would run as formulas.
void fillReportFixture(Database& db);

/// A fresh database file with the schema and the report fixture, in its own temporary folder.
class ReportDatabase
{
public:
    ReportDatabase();
    Database& db() { return *m_db; }
    QString path() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ServerSchema> m_schema;
    std::shared_ptr<Database> m_db;
};

} // namespace zolvo::testing
