/*
 * Copies the rows of each shop table from one database to another and proves the result before
 * committing. The table list comes from the schema and migration texts, parents first, and each
 * row is inserted with its original id. Row counts and number sums are then read from both sides,
 * the receiver's inside its open transaction, and a mismatch throws before the commit. When the
 * receiver is a server, its id counters are moved on and picture files are taken in within that
 * same transaction.
 */
#include "db/shop_copy.h"

#include "db/database.h"
#include "db/migrations.h"
#include "db/pg_database.h"
#include "db/schema.h"
#include "utils/errors.h"

#include <cmath>

namespace zolvo {

namespace {

// Takes the third space-separated word and cuts it at a bracket: "CREATE TABLE shop (id" and
// "CREATE TABLE shop(id" both give "shop". A double space would shift the words and give an empty
// name.
QString tableOf(const QString& statement)
{
    return statement.section(u' ', 2, 2).section(u'(', 0, 0).trimmed();
}

// The number columns of a table, as the receiving side's catalogue declares them (the file keeps
// its rows loosely typed; the declared types are what both schemas were made from).
QStringList numberColumns(Database& db, const QString& table)
{
    const bool server = db.engine() == Database::Engine::Postgres;
    const QList<Row> rows =
        server
            ? db.query(
                  QStringLiteral(
                      "SELECT column_name AS name, data_type AS type FROM information_schema.columns "
                      "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
                  {table})
            : db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table});
    // Compared with the whole type name in upper case, since PostgreSQL reports "bigint" in lower
    // case. A column of another type, such as NUMERIC, is still copied but left out of the sum
    // check.
    static const QStringList numberTypes = {QStringLiteral("INTEGER"), QStringLiteral("REAL"),
                                            QStringLiteral("BIGINT"), QStringLiteral("DOUBLE PRECISION")};
    QStringList columns;
    for (const Row& row : rows)
        if (numberTypes.contains(row.value(QStringLiteral("type")).toString().toUpper()))
            columns << row.value(QStringLiteral("name")).toString();
    return columns;
}

// Adds up all number columns, ids and flags included. Two rows with ids 1 and 2 and quantities 2
// and 3 give s_id = 3 and s_quantity = 5, so total is 8. COALESCE turns the NULL sum of an empty
// table into 0.
ShopCopy::TableCheck measure(Database& db, const QString& table, const QStringList& numbers)
{
    ShopCopy::TableCheck check;
    check.table = table;
    QString sql = QStringLiteral("SELECT COUNT(*) AS n");
    for (const QString& column : numbers)
        sql += QStringLiteral(", COALESCE(SUM(%1), 0) AS s_%1").arg(column);
    // Names from the program's own schema, never from outside.
    const auto row = db.queryOne(sql + QStringLiteral(" FROM ") + table);
    // An aggregate without GROUP BY returns one row even for an empty table, so the result is used
    // without a check.
    check.rows = row->value(QStringLiteral("n")).toLongLong();
    for (const QString& column : row->columns())
        if (column.startsWith(QLatin1String("s_")))
            check.total += row->value(column).toDouble();
    return check;
}

} // namespace

QStringList ShopCopy::tables()
{
    QStringList names;
    for (const QString& statement : Schema::statements())
        if (statement.startsWith(QLatin1String("CREATE TABLE ")))
            names << tableOf(statement);
    // Tables added by later migrations follow the base ones, so a new table joins the copy by
    // itself if its statement begins with "CREATE TABLE ".
    for (const Migration& step : Migrations::all())
        for (const QString& statement : step.statements)
            if (statement.startsWith(QLatin1String("CREATE TABLE ")))
                names << tableOf(statement);
    return names;
}

ShopCopy::Result ShopCopy::copy(Database& from, Database& to)
{
    // The match must be exact; a newer version is refused like an older one.
    if (from.userVersion() != Schema::kVersion || to.userVersion() != Schema::kVersion)
        throw StateError(
            QStringLiteral("both sides must be at schema version %1 (open each with this program "
                           "first)")
                .arg(Schema::kVersion));
    const QStringList names = tables();
    for (const QString& table : names)
        if (to.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong() > 0)
            throw StateError(
                QStringLiteral("%1 already holds a shop's data (table %2 has rows); a copy goes only "
                               "into an empty database. Nothing was copied.")
                    .arg(to.location(), table));

    Transaction tx(to);
    for (const QString& table : names) {
        const QList<Row> rows = from.query(QStringLiteral("SELECT * FROM %1").arg(table));
        if (rows.isEmpty())
            continue;
        // Column names come from the source rows and are written into the INSERT, so the two sides
        // may order their columns differently. Columns a, b give "(a, b) VALUES (?, ?)".
        const QStringList columns = rows.first().columns();
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        for (const Row& row : rows) {
            QVariantList values;
            values.reserve(row.size());
            for (qsizetype i = 0; i < row.size(); ++i)
                values << row.at(i);
            to.execute(insert, values);
        }
    }
    // Inserting explicit ids does not advance PostgreSQL's id counters. For a file the cast gives
    // null and the step is skipped.
    if (auto* server = dynamic_cast<PgDatabase*>(&to))
        server->syncIdentities();

    Result result;
    for (const QString& table : names) {
        // The receiver's column list is used for both sides, so the two sums cover the same
        // columns.
        const QStringList numbers = numberColumns(to, table);
        const TableCheck there = measure(from, table, numbers);
        const TableCheck here = measure(to, table, numbers);
        if (there.rows != here.rows ||
            std::abs(there.total - here.total) > 1e-6 * std::max(1.0, std::abs(there.total)))
            throw StateError(
                QStringLiteral("table %1 differs after the copy (%2 rows, sum %3 against %4 rows, "
                               "sum %5); nothing was copied")
                    .arg(table)
                    .arg(there.rows)
                    .arg(there.total, 0, 'f', 2)
                    .arg(here.rows)
                    .arg(here.total, 0, 'f', 2));
        result.tables << here;
    }
    // After the checks, which compare the rows as they came: the paths of the file's counter mean
    // nothing on the others, the pictures themselves do.
    if (to.engine() == Database::Engine::Postgres)
        result.pictures = StoredPictures::takeInFiles(to);
    // All inserted rows, moved ids and picture changes become permanent here, after every check
    // has passed.
    tx.commit();
    return result;
}

} // namespace zolvo
