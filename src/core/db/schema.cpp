/*
 * Builds the shop's tables and indexes from SQL text held in lists, one statement per entry,
 * written in SQLite's form. Creation joins the base list into one script, has it translated when
 * the database is a PostgreSQL server, and runs it inside a transaction. A second, smaller list of
 * indexes is run on its own path, untranslated and repeatable, and relies on the base tables being
 * there already. The base list is also data for ShopCopy, which reads table names and copy order
 * out of the statement text, so wording and order matter beyond this code.
 */
#include "db/schema.h"

#include "db/database.h"
#include "db/sql_dialect.h"

namespace zolvo {

// A table has to come after the tables it references: users and tables before orders,
// menu_categories before menu_items, orders and menu_items before order_items. ShopCopy::tables()
// inserts rows in this same order, so moving an entry can break a copy as well as creation. Keep
// the opening "CREATE TABLE name (" with single spaces, because the third word is taken as the
// table name; "CREATE TABLE IF NOT EXISTS shop" would yield "IF". Entries carry no closing
// semicolon, since createAll adds the separators.
const QStringList& Schema::statements()
{
    // The list is built on the first call and shared afterwards. Its constraints carry rules that
    // callers depend on: CHECK (id = 1) on the primary key limits shop to a single row, and a
    // category cannot be deleted while menu items refer to it. Deleting an order takes its lines
    // along, whereas deleting a menu item only sets menu_item_id to NULL, and the line still has
    // its name and price from the snapshot columns. paid_at and closed_at have no default, so they
    // stay NULL until a statement sets them.
    static const QStringList list = {
        QStringLiteral("CREATE TABLE shop ("
                       "id INTEGER PRIMARY KEY CHECK (id = 1),"
                       "name TEXT NOT NULL,"
                       "name_lao TEXT,"
                       "address TEXT,"
                       "phone TEXT,"
                       "whatsapp TEXT,"
                       "currency TEXT NOT NULL DEFAULT 'LAK',"
                       "tax_rate REAL NOT NULL DEFAULT 0,"
                       "vat_enabled INTEGER NOT NULL DEFAULT 0,"
                       "usd_rate INTEGER NOT NULL DEFAULT 0,"
                       "thb_rate INTEGER NOT NULL DEFAULT 0,"
                       "paper_width INTEGER NOT NULL DEFAULT 80,"
                       "logo_path TEXT,"
                       "qr_image_path TEXT,"
                       "receipt_footer TEXT,"
                       "printer_config_json TEXT,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                       "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral("CREATE TABLE users ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "username TEXT NOT NULL UNIQUE,"
                       "password_hash TEXT NOT NULL,"
                       "name TEXT NOT NULL,"
                       "role TEXT NOT NULL CHECK (role IN ('owner','cashier')),"
                       "is_active INTEGER NOT NULL DEFAULT 1,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral("CREATE INDEX idx_users_username ON users(username)"),
        QStringLiteral("CREATE TABLE menu_categories ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "name TEXT NOT NULL,"
                       "name_lao TEXT,"
                       "sort_order INTEGER NOT NULL DEFAULT 0,"
                       "is_active INTEGER NOT NULL DEFAULT 1,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral("CREATE TABLE menu_items ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "category_id INTEGER NOT NULL REFERENCES menu_categories(id) "
                       "ON UPDATE CASCADE ON DELETE RESTRICT,"
                       "name TEXT NOT NULL,"
                       "name_lao TEXT,"
                       "name_zh TEXT,"
                       "name_en TEXT,"
                       "price REAL NOT NULL DEFAULT 0,"
                       "image_path TEXT,"
                       "is_available INTEGER NOT NULL DEFAULT 1,"
                       "station TEXT NOT NULL DEFAULT 'kitchen' CHECK (station IN ('counter','kitchen')),"
                       "sort_order INTEGER NOT NULL DEFAULT 0,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                       "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral("CREATE INDEX idx_menu_items_category ON menu_items(category_id)"),
        QStringLiteral("CREATE INDEX idx_menu_items_available ON menu_items(is_available)"),
        QStringLiteral("CREATE TABLE tables ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "number TEXT NOT NULL UNIQUE,"
                       "label TEXT,"
                       "is_active INTEGER NOT NULL DEFAULT 1,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral(
            "CREATE TABLE orders ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "order_number TEXT NOT NULL UNIQUE,"
            "table_id INTEGER REFERENCES tables(id) ON UPDATE CASCADE ON DELETE SET NULL,"
            "status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending','paid','cancelled')),"
            "subtotal REAL NOT NULL DEFAULT 0,"
            "discount REAL NOT NULL DEFAULT 0,"
            "total REAL NOT NULL DEFAULT 0,"
            "payment_method TEXT,"
            "note TEXT,"
            "created_by_user_id INTEGER REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL,"
            "paid_by_user_id INTEGER REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL,"
            "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
            "paid_at TEXT)"),
        QStringLiteral("CREATE INDEX idx_orders_status ON orders(status)"),
        QStringLiteral("CREATE INDEX idx_orders_created ON orders(created_at)"),
        QStringLiteral("CREATE INDEX idx_orders_table ON orders(table_id)"),
        QStringLiteral("CREATE TABLE order_items ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "order_id INTEGER NOT NULL REFERENCES orders(id) ON UPDATE CASCADE ON DELETE CASCADE,"
                       "menu_item_id INTEGER REFERENCES menu_items(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                       "name_snapshot TEXT NOT NULL,"
                       "name_lao_snapshot TEXT,"
                       "price_snapshot REAL NOT NULL DEFAULT 0,"
                       "quantity INTEGER NOT NULL DEFAULT 1,"
                       "note TEXT,"
                       "station TEXT NOT NULL DEFAULT 'kitchen',"
                       "is_cancelled INTEGER NOT NULL DEFAULT 0,"
                       "cancelled_at TEXT,"
                       "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral("CREATE INDEX idx_order_items_order ON order_items(order_id)"),
        QStringLiteral("CREATE TABLE cash_sessions ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       "opened_by_user_id INTEGER REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                       "opened_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                       "closed_at TEXT,"
                       "opening_cash REAL NOT NULL DEFAULT 0,"
                       "closing_cash REAL,"
                       "note TEXT)"),
        QStringLiteral("CREATE INDEX idx_cash_sessions_opened ON cash_sessions(opened_at)"),
        QStringLiteral("CREATE TABLE app_meta ("
                       "key TEXT PRIMARY KEY,"
                       "value TEXT,"
                       "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
    };
    return list;
}

// Only a PostgreSQL database gets rewritten text; any other engine receives the input unchanged.
// The input may be a whole script and not just one statement, as createAll passes all the joined
// entries in one call.
QString Schema::forEngine(const Database& db, const QString& fileDdl)
{
    return db.engine() == Database::Engine::Postgres ? sql_dialect::serverDdl(fileDdl) : fileDdl;
}

// The statements have no IF NOT EXISTS, so this fails on a database that already holds one of the
// tables or indexes. It does not set the schema version; that is left to the caller.
void Schema::createAll(Database& db)
{
    Transaction tx(db);
    // Joining puts a separator between entries only: "A" and "B" become "A;\nB". The translation
    // has to follow the join, so that the server receives one complete script in its own form.
    db.executeScript(forEngine(db, statements().join(QStringLiteral(";\n"))));
    // Reached only when the whole script ran, because an exception from executeScript leaves the
    // function first.
    tx.commit();
}

// Both entries use columns of orders that the base schema already has, so they need that table but
// no migration step. IF NOT EXISTS looks at the name alone: changing the columns of an entry while
// keeping its name has no effect on databases that already have the index, so a changed index
// needs a new name.
const QStringList& Schema::supportIndexStatements()
{
    // Each is IF NOT EXISTS, so files made before an index was added gain it on their next open.
    static const QStringList list = {
        // Paid-in-period reads (dashboard sales, sales report, export): equality on the status,
        // then the paid_at range, already in paid_at order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_orders_status_paid_at ON orders(status, paid_at)"),
        // The pending orders, oldest first, without walking the paid ones.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_orders_status_created ON orders(status, created_at)"),
    };
    return list;
}

// Running this again is harmless, as existing indexes are skipped. The text goes to the database
// without forEngine, so each entry must be valid as written on both SQLite and PostgreSQL.
void Schema::ensureSupportIndexes(Database& db)
{
    // With no entries the join would give an empty script, so nothing is sent at all.
    if (supportIndexStatements().isEmpty())
        return;
    db.executeScript(supportIndexStatements().join(QStringLiteral(";\n")));
}

} // namespace zolvo
