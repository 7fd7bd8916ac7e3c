/*
 * Writes one fixed set of users, tables, orders and order lines into a database, and builds a
 * fresh database around it. The constructor opens either a schema of its own on the test server or
 * a new file that gets schema, version and migrations first; both ways end in fillReportFixture.
 * Rows carry fixed ids and go in parents first, so orders can name users and tables, and lines can
 * name orders. The tests' expected sums rest on these numbers, so a changed row changes them too.
 */
#include "report_fixture.h"

#include "db/database_helper.h"
#include "db/migrations.h"
#include "db/pg_database.h"
#include "db/schema.h"

#include <QDir>

namespace zolvo::testing {

namespace {
// One row of orders, its fields in the order of the INSERT's columns. An optional column is a
// QVariant: {} leaves it null, text(...) or a number fills it.
struct OrderSpec
{
    qint64 id;
    const char* number;
    QVariant tableId;
    const char* status;
    double subtotal;
    double discount;
    double total;
    QVariant method;
    QVariant createdBy;
    QVariant paidBy;
    const char* createdAt;
    QVariant paidAt;
};

// One row of order_items. orderId must be the id of an OrderSpec in the list above it; the
// creation time is not a field, as the INSERT gives each line the same one.
struct LineSpec
{
    qint64 orderId;
    const char* name;
    QVariant nameLao;
    double price;
    qint64 quantity;
    const char* station;
    bool cancelled;
    QVariant note;
};

// Makes a QVariant holding a QString out of a UTF-8 literal, so Lao text survives and an optional
// field can take either this or {}.
QVariant text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

void fillReportFixture(Database& db)
{
    Transaction tx(db);
    db.execute(
        QStringLiteral("INSERT INTO users (id, username, password_hash, name, role, created_at) VALUES "
                       "(101, 'rx-noy', 'x', 'Noy', 'cashier', '2025-01-01 00:00:00'), "
                       "(102, 'rx-boss', 'x', '@boss', 'owner', '2025-01-01 00:00:00'), "
                       "(103, 'rx-kham', 'x', 'ຄຳ', 'cashier', '2025-01-01 00:00:00')"));
    // A seeded file may already have these table numbers; the fixture wants its own rows.
    db.execute(QStringLiteral("DELETE FROM tables WHERE number IN ('5', '=1+1')"));
    // The second number, '=1+1', is text that a spreadsheet would calculate; order 3 sits at that
    // table.
    db.execute(QStringLiteral("INSERT INTO tables (id, number, created_at) VALUES "
                              "(101, '5', '2025-01-01 00:00:00'), (102, '=1+1', '2025-01-01 00:00:00')"));
    // Only paid_at puts an order on the report day: orders 1 to 5 are paid from 00:00:00 to
    // 23:59:59 on 5 March and total 42000 + 24987.5 + 37.5 + 1200000 + 9000 = 1276025. Order 8
    // misses the day by one second before it, order 9 by one after. Created_at would pick other
    // orders: 3 was created on the 4th, 9 on the 5th.
    const QList<OrderSpec> orders = {
        {1, "20250305-0001", 101, "paid", 42000, 0, 42000, text("cash"), 101, 101, "2025-03-05 09:00:00",
         text("2025-03-05 09:05:00")},
        {2,
         "20250305-0002",
         {},
         "paid",
         25000,
         12.5,
         24987.5,
         {},
         {},
         {},
         "2025-03-05 10:00:00",
         text("2025-03-05 10:30:00")},
        {3, "20250304-0007", 102, "paid", 37.5, 0, 37.5, text("qr"), 102, 103, "2025-03-04 23:50:00",
         text("2025-03-05 00:00:00")},
        {4, "20250305-0003", 101, "paid", 1200000, 0, 1200000, text("bank_transfer"), 101, 101,
         "2025-03-05 11:00:00", text("2025-03-05 11:59:59")},
        {5,
         "20250305-0004",
         {},
         "paid",
         9000,
         0,
         9000,
         text("crypto"),
         101,
         101,
         "2025-03-05 12:00:00",
         text("2025-03-05 23:59:59")},
        {6, "20250305-0005", 101, "pending", 15000, 0, 15000, {}, 101, {}, "2025-03-05 12:30:00", {}},
        {7, "20250305-0006", {}, "cancelled", 0, 0, 0, {}, 101, {}, "2025-03-05 13:00:00", {}},
        {8, "20250304-0006", 101, "paid", 30000, 0, 30000, text("cash"), 101, 101, "2025-03-04 20:00:00",
         text("2025-03-04 23:59:59")},
        {9, "20250306-0001", 101, "paid", 15000, 0, 15000, text("cash"), 101, 101, "2025-03-05 23:55:00",
         text("2025-03-06 00:00:00")},
    };
    for (const OrderSpec& o : orders)
        db.execute(QStringLiteral(
                       "INSERT INTO orders (id, order_number, table_id, status, subtotal, discount, total, "
                       "payment_method, created_by_user_id, paid_by_user_id, created_at, paid_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {o.id, QString::fromUtf8(o.number), o.tableId, QString::fromUtf8(o.status), o.subtotal,
                    o.discount, o.total, o.method, o.createdBy, o.paidBy, QString::fromUtf8(o.createdAt),
                    o.paidAt});
    // Prices are per piece: order 3 has 12.5 x 3 = 37.5, order 4 has 400000 x 3 = 1200000. Order
    // 7, the cancelled one, has no line.
    const QList<LineSpec> lines = {
        {1, "Lao Coffee", text("ກາເຟລາວ"), 15000, 2, "counter", false, text("less sugar, no ice")},
        {1, "Iced Tea", {}, 12000, 1, "counter", true, text("say \"hi\"")},
        {2, "Khao Piak", text("ເຂົ້າປຽກເສັ້ນ"), 25000, 1, "kitchen", false, text("no onion\r\nextra lime")},
        {3, "-Spicy Larb", text("ລາບ"), 12.5, 3, "kitchen", false, text("=HYPERLINK(\"http://x\")")},
        {4, "Party Set", text("ຊຸດລ້ຽງ"), 400000, 3, "kitchen", false, {}},
        {5, "Water", text("ນ້ຳ"), 9000, 1, "counter", false, text("+1 bottle")},
        {6, "Lao Coffee", text("ກາເຟລາວ"), 15000, 1, "counter", false, {}},
        {8, "Larb Moo", text("ລາບໝູ"), 30000, 1, "kitchen", false, {}},
        {9, "Lao Coffee", text("ກາເຟລາວ"), 15000, 1, "counter", false, {}},
    };
    // Values are bound and not pasted into the SQL, so quotes and line breaks in the notes arrive
    // unchanged.
    for (const LineSpec& l : lines)
        db.execute(QStringLiteral(
                       "INSERT INTO order_items (order_id, name_snapshot, name_lao_snapshot, price_snapshot, "
                       "quantity, station, is_cancelled, note, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2025-03-05 09:00:00')"),
                   {l.orderId, QString::fromUtf8(l.name), l.nameLao, l.price, l.quantity,
                    QString::fromUtf8(l.station), l.cancelled ? 1 : 0, l.note});
    tx.commit();
    // Rows inserted with their own ids do not move a Postgres identity sequence, so a later insert
    // without an id could be handed 1 and collide with order 1. SQLite goes on from the highest id
    // present.
    if (db.engine() == Database::Engine::Postgres)
        static_cast<PgDatabase&>(db).syncIdentities();
}

// m_db is declared after m_schema and m_dir, so it is destroyed first: the connection is let go
// before its schema is dropped or its folder removed.
ReportDatabase::ReportDatabase()
{
    if (onServer()) {
        m_schema = std::make_unique<ServerSchema>();
        m_db = DatabaseHelper::openServer(m_schema->address());
    } else {
        auto file =
            std::make_shared<SqliteDatabase>(QDir(m_dir.path()).filePath(QStringLiteral("report.db")));
        // SQLite cannot change to or from WAL inside a transaction, so this comes before the
        // schema work.
        file->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        Schema::createAll(*file);
        // A new file has version 0; the base version is set before the migrations run, as
        // createAll has just made the base tables.
        file->setUserVersion(Schema::kBaseVersion);
        Migrations::run(*file);
        m_db = file;
    }
    fillReportFixture(*m_db);
}

QString ReportDatabase::path() const
{
    return m_db->location();
}

} // namespace zolvo::testing
