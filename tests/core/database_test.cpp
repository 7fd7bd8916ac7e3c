/*
 * Exercises the database layer against real SQLite files: what a new file contains, how reopening
 * behaves, which writes the schema rejects, and what remains after a failed transaction or a
 * damaged file. Each test first creates its own TempDataFolder, then works through the folder's
 * database or through openAt on the default path, so rows and ids start afresh. The constraint
 * test is driven by a table of statements, each run against the same small set of parent rows.
 */
#include "db/database_helper.h"
#include "db/schema.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QTest>

using namespace zolvo;

// Qt Test runs the private slots as test cases, and a slot ending in _data supplies rows to its
// namesake. A helper therefore belongs outside the slots section, or it would be picked up as a
// test.
class DatabaseTest : public QObject
{
    Q_OBJECT

private:
    // The rowid order of sqlite_master gives the order of creation. SQLite's automatic indexes
    // have no SQL text, so the NULL filter drops them along with the sqlite_ names.
    static QStringList schemaObjects(Database& db)
    {
        QStringList names;
        for (const Row& row : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name NOT LIKE "
                                                      "'sqlite_%' AND sql IS NOT NULL ORDER BY rowid")))
            names << row.value(QStringLiteral("name")).toString();
        return names;
    }

private slots:
    void newFileGetsSchemaInOrderAndPragmas()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        const QStringList expected = {"shop",
                                      "users",
                                      "idx_users_username",
                                      "menu_categories",
                                      "menu_items",
                                      "idx_menu_items_category",
                                      "idx_menu_items_available",
                                      "tables",
                                      "orders",
                                      "idx_orders_status",
                                      "idx_orders_created",
                                      "idx_orders_table",
                                      "order_items",
                                      "idx_order_items_order",
                                      "cash_sessions",
                                      "idx_cash_sessions_opened",
                                      "app_meta"};
        // Only the first 17 names are compared, so objects appended later do not break this test,
        // while a reordering or an insertion among these does.
        QCOMPARE(schemaObjects(db).mid(0, 17), expected);
        QCOMPARE(db.userVersion(), Schema::kVersion);
        // SQLite keeps this setting per connection, so it must be read through the connection
        // under test.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
        QCOMPARE(db.location(), DatabaseHelper::defaultDbPath());
        QVERIFY(db.location().endsWith(QStringLiteral("/ZolvoOffline/zolvo.db")));
    }

    // Both handles are alive together here; the pointers are compared, not just the paths.
    void sameFileGivesSameConnection()
    {
        testing::TempDataFolder folder;
        auto a = DatabaseHelper::openAt(DatabaseHelper::defaultDbPath());
        auto b = DatabaseHelper::openAt(DatabaseHelper::defaultDbPath());
        QCOMPARE(a.get(), b.get());
    }

    void existingVersionOneFileIsNotCreatedAgain()
    {
        testing::TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        {
            // The inner scope drops this handle before the second open; while it lived, openAt
            // would hand back the same connection and the file would not be read again.
            auto db = DatabaseHelper::openAt(path);
            // A marker the create step would fail on or wipe: an extra table it does not know.
            db->execute(QStringLiteral("CREATE TABLE marker (x INTEGER)"));
            db->execute(QStringLiteral("INSERT INTO marker VALUES (7)"));
        }
        auto db = DatabaseHelper::openAt(path);
        QCOMPARE(db->scalar(QStringLiteral("SELECT x FROM marker")).toInt(), 7);
        QCOMPARE(db->userVersion(), Schema::kVersion);
    }

    // These statements rely on the rows the test inserts first: category 1, an item in it and
    // table '1'. Apart from the fault under test a row should be valid, since any DatabaseError
    // counts as a pass; the bad station, for example, names the existing category 1.
    void constraintsAreEnforced_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addRow("second shop row") << "INSERT INTO shop (id, name) VALUES (2, 'x')";
        QTest::addRow("unknown role") << "INSERT INTO users (username, password_hash, name, role) "
                                         "VALUES ('a', 'h', 'A', 'manager')";
        QTest::addRow("unknown status") << "INSERT INTO orders (order_number, status) VALUES ('X', 'open')";
        QTest::addRow("unknown station")
            << "INSERT INTO menu_items (category_id, name, station) VALUES (1, 'x', 'bar')";
        QTest::addRow("category in use") << "DELETE FROM menu_categories WHERE id = 1";
        QTest::addRow("item without category")
            << "INSERT INTO menu_items (category_id, name) VALUES (99, 'x')";
        QTest::addRow("duplicate table number") << "INSERT INTO tables (number) VALUES ('1')";
    }

    void constraintsAreEnforced()
    {
        QFETCH(QString, sql);
        testing::TempDataFolder folder;
        Database& db = folder.database();
        db.execute(QStringLiteral("INSERT INTO shop (id, name) VALUES (1, 'Shop')"));
        // The first row of a new table gets id 1, which the next insert and several data rows
        // refer to.
        db.execute(QStringLiteral("INSERT INTO menu_categories (name) VALUES ('Drinks')"));
        db.execute(QStringLiteral("INSERT INTO menu_items (category_id, name) VALUES (1, 'Coffee')"));
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES ('1')"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.execute(sql));
    }

    void foreignKeyActions()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        // Order 1 sits at table 1 and has a line for menu item 1; order 2 has neither table nor
        // menu item, only a line with a name.
        db.executeScript(QStringLiteral(
            "INSERT INTO menu_categories (name) VALUES ('Food');"
            "INSERT INTO menu_items (category_id, name) VALUES (1, 'Rice');"
            "INSERT INTO tables (number) VALUES ('T1');"
            "INSERT INTO orders (order_number, table_id) VALUES ('A', 1);"
            "INSERT INTO order_items (order_id, menu_item_id, name_snapshot) VALUES (1, 1, 'Rice');"
            "INSERT INTO orders (order_number) VALUES ('B');"
            "INSERT INTO order_items (order_id, name_snapshot) VALUES (2, 'Soup');"));
        db.execute(QStringLiteral("DELETE FROM tables WHERE id = 1"));
        QVERIFY(db.scalar(QStringLiteral("SELECT table_id FROM orders WHERE id = 1")).isNull());
        db.execute(QStringLiteral("DELETE FROM menu_items WHERE id = 1"));
        QVERIFY(
            db.scalar(QStringLiteral("SELECT menu_item_id FROM order_items WHERE order_id = 1")).isNull());
        // The count shows that the order line itself survives the menu item's deletion, with just
        // its reference cleared.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_items WHERE order_id = 1")).toInt(), 1);
        // Deleting an order, by contrast, takes its lines with it.
        db.execute(QStringLiteral("DELETE FROM orders WHERE id = 2"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_items WHERE order_id = 2")).toInt(), 0);
    }

    // The first insert is valid on its own, so without a rollback the final count would be 1. The
    // Transaction is destroyed while the exception unwinds, before the catch body and the checks
    // after it run.
    void transactionRollsBackOnFailure()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        try {
            Transaction tx(db);
            db.execute(QStringLiteral("INSERT INTO tables (number) VALUES ('9')"));
            db.execute(QStringLiteral("INSERT INTO tables (number) VALUES ('9')")); // unique violation
            tx.commit();
            QFAIL("expected a DatabaseError");
        } catch (const DatabaseError& e) {
            QVERIFY(e.message().contains(QStringLiteral("UNIQUE")));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toInt(), 0);
        QVERIFY(!db.inTransaction());
    }

    void damagedFileFailsIntegrityCheckAndStaysUntouched()
    {
        testing::TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const QByteArray before = testing::writeDamagedDatabase(path);
        // Guards the last comparison: two empty hashes would match and prove nothing.
        QVERIFY(!before.isEmpty());
        try {
            DatabaseHelper::openAt(path);
            QFAIL("expected a StateError");
        } catch (const StateError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("SQLite integrity_check failed: ")),
                     qPrintable(e.message()));
            // Some detail must follow the prefix, so the message says what was found.
            QVERIFY(e.message().size() > QStringLiteral("SQLite integrity_check failed: ").size());
        }
        QCOMPARE(testing::fileSha256(path), before);
    }

    void statementsAreParameterised()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        // Spliced into the SQL text, the quote would end the literal and the rest would drop
        // users; bound as a value, it comes back character for character.
        const QString hostile = QStringLiteral("1'); DROP TABLE users; --");
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES (?)"), {hostile});
        QCOMPARE(db.scalar(QStringLiteral("SELECT number FROM tables")).toString(), hostile);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt(), 0);
        // One placeholder with no value is reported as ArgumentError rather than DatabaseError.
        QVERIFY_THROWS_EXCEPTION(ArgumentError, db.execute(QStringLiteral("SELECT ?"), {}));
    }
};

// Runs without a GUI. The moc include that follows is needed because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "database_test.moc"
