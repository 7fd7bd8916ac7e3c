#include "db/migrations.h"

#include "db/database.h"
#include "db/schema.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

namespace zolvo {

const QList<Migration>& Migrations::all()
{
    static const QList<Migration> steps = {
        {2,
         QStringLiteral("kitchen status of order lines, void records"),
         {
             // Where a line stands in the kitchen; every line stored before is simply new.
             QStringLiteral("ALTER TABLE order_items ADD COLUMN kitchen_status TEXT NOT NULL DEFAULT 'new' "
                            "CHECK (kitchen_status IN ('new','cooking','ready','served'))"),
             // Who voided what and why: a line (or a whole order when no line is named).
             QStringLiteral(
                 "CREATE TABLE order_voids ("
                 "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 "order_id INTEGER NOT NULL REFERENCES orders(id) ON UPDATE CASCADE ON DELETE CASCADE,"
                 "order_item_id INTEGER REFERENCES order_items(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                 "reason TEXT NOT NULL,"
                 "voided_by_user_id INTEGER REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                 "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
             QStringLiteral("CREATE INDEX idx_order_voids_order ON order_voids(order_id)"),
         }},
        {3,
         QStringLiteral("payments in parts, shifts with counted cash"),
         {
             // Every amount taken at the till: one row for a bill paid at once, one per share when
             // guests pay separately. The amount is what the guest paid, VAT included; the shift
             // that was open takes it into its cash count.
             QStringLiteral(
                 "CREATE TABLE order_payments ("
                 "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 "order_id INTEGER NOT NULL REFERENCES orders(id) ON UPDATE CASCADE ON DELETE CASCADE,"
                 "amount REAL NOT NULL,"
                 "method TEXT NOT NULL,"
                 "cash_received REAL,"
                 "change_given REAL NOT NULL DEFAULT 0,"
                 "paid_by_user_id INTEGER REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                 "cash_session_id INTEGER REFERENCES cash_sessions(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                 "paid_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
             QStringLiteral("CREATE INDEX idx_order_payments_order ON order_payments(order_id)"),
             QStringLiteral("CREATE INDEX idx_order_payments_session ON order_payments(cash_session_id)"),
             QStringLiteral("ALTER TABLE cash_sessions ADD COLUMN closed_by_user_id INTEGER "
                            "REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL"),
             QStringLiteral("ALTER TABLE cash_sessions ADD COLUMN expected_cash REAL"),
             // Cash put into or taken out of the drawer during a shift, with why.
             QStringLiteral("CREATE TABLE cash_movements ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                            "cash_session_id INTEGER NOT NULL REFERENCES cash_sessions(id) "
                            "ON UPDATE CASCADE ON DELETE CASCADE,"
                            "kind TEXT NOT NULL CHECK (kind IN ('in','out')),"
                            "amount REAL NOT NULL CHECK (amount > 0),"
                            "reason TEXT NOT NULL,"
                            "user_id INTEGER REFERENCES users(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                            "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
             QStringLiteral("CREATE INDEX idx_cash_movements_session ON cash_movements(cash_session_id)"),
         }},
        {4,
         QStringLiteral("phones and kitchen screens on the shop's network, staff PINs, send keys"),
         {
             // A paired phone or kitchen screen: only the SHA-256 of its token is kept, so a copy
             // of the file lets nobody act as the device.
             QStringLiteral("CREATE TABLE lan_devices ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                            "name TEXT NOT NULL,"
                            "role TEXT NOT NULL CHECK (role IN ('waiter','kitchen')),"
                            "token_sha256 TEXT NOT NULL UNIQUE,"
                            "is_revoked INTEGER NOT NULL DEFAULT 0,"
                            "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                            "last_seen_at TEXT)"),
             // The short PIN a waiter signs in with on a phone, and its lock after wrong tries.
             QStringLiteral("ALTER TABLE users ADD COLUMN pin_hash TEXT"),
             QStringLiteral("ALTER TABLE users ADD COLUMN pin_failures INTEGER NOT NULL DEFAULT 0"),
             QStringLiteral("ALTER TABLE users ADD COLUMN pin_locked_until TEXT"),
             // One send per key a device made: a send repeated after a dropped connection finds
             // the order the first one stored.
             QStringLiteral(
                 "CREATE TABLE lan_send_keys ("
                 "key TEXT PRIMARY KEY,"
                 "device_id INTEGER REFERENCES lan_devices(id) ON UPDATE CASCADE ON DELETE SET NULL,"
                 "order_id INTEGER NOT NULL REFERENCES orders(id) ON UPDATE CASCADE ON DELETE CASCADE,"
                 "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
             QStringLiteral("CREATE INDEX idx_order_items_kitchen ON order_items(kitchen_status, station)"),
         }},
        {5,
         QStringLiteral("order numbers from a counter per day, one order per tap"),
         {
             // The last number given out each day, taken and raised in the order's own
             // transaction: counters sharing one server never hand out the same number. A day
             // without a row starts from the orders it already has.
             QStringLiteral("CREATE TABLE order_counters ("
                            "day TEXT PRIMARY KEY,"
                            "last_number INTEGER NOT NULL)"),
             // The key of the tap that stored the order: a send repeated because its answer was
             // lost finds the order the first one stored instead of storing a second.
             QStringLiteral("ALTER TABLE orders ADD COLUMN client_key TEXT"),
             QStringLiteral("CREATE UNIQUE INDEX idx_orders_client_key ON orders(client_key)"),
         }},
        {6,
         QStringLiteral("pictures kept in the database"),
         {
             // Menu photos, logo and QR code by the SHA-256 of their bytes: on a server every
             // counter reads them from here and keeps its own copy in its images folder.
             QStringLiteral("CREATE TABLE pictures ("
                            "name TEXT PRIMARY KEY,"
                            "data BLOB NOT NULL,"
                            "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
         }},
    };
    return steps;
}

int Migrations::latestVersion()
{
    return all().isEmpty() ? 1 : all().last().to;
}

int Migrations::run(Database& db, const QList<Migration>& steps)
{
    int ran = 0;
    for (const Migration& step : steps) {
        const int from = db.userVersion();
        if (step.to <= from)
            continue;
        if (step.to != from + 1)
            throw StateError(
                QStringLiteral("schema step to version %1 cannot follow version %2").arg(step.to).arg(from));
        StartupLog::log(
            QStringLiteral("step: schema migration %1 → %2 (%3)").arg(from).arg(step.to).arg(step.name));
        Transaction tx(db);
        for (const QString& statement : step.statements)
            db.executeScript(Schema::forEngine(db, statement));
        db.setUserVersion(step.to);
        tx.commit();
        ++ran;
    }
    return ran;
}

QStringList Migrations::objectsUpTo(int version)
{
    QStringList names;
    for (const Migration& step : all()) {
        if (step.to > version)
            break;
        for (const QString& statement : step.statements)
            if (statement.startsWith(QLatin1String("CREATE ")))
                names << QString(statement)
                             .replace(QLatin1String("CREATE UNIQUE "), QLatin1String("CREATE "))
                             .section(u' ', 2, 2)
                             .section(u'(', 0, 0);
    }
    return names;
}

} // namespace zolvo
