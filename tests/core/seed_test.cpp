#include "db/password_hasher.h"
#include "db/seed.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QTest>

using namespace zolvo;

class SeedTest : public QObject
{
    Q_OBJECT

private slots:
    void firstSeedWritesEveryRowWithOneTimestamp()
    {
        testing::TempDataFolder folder;
        testing::FixedClock clock(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)));
        Database& db = folder.database();
        QVERIFY(Seed::seedIfEmpty(db, QStringLiteral("first-pass")));

        const Row shop = *db.queryOne(QStringLiteral("SELECT * FROM shop"));
        QCOMPARE(shop.value("id").toInt(), 1);
        QCOMPARE(shop.value("name").toString(), QStringLiteral("My Restaurant"));
        QCOMPARE(shop.value("name_lao").toString(), QStringLiteral("ຮ້ານອາຫານ"));
        QCOMPARE(shop.value("currency").toString(), QStringLiteral("LAK"));
        QCOMPARE(shop.value("vat_enabled").toInt(), 0);
        QCOMPARE(shop.value("paper_width").toInt(), 80);

        const QList<Row> users = db.query(QStringLiteral("SELECT * FROM users"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0].value("username").toString(), QStringLiteral("owner"));
        QCOMPARE(users[0].value("name").toString(), QStringLiteral("Owner"));
        QCOMPARE(users[0].value("role").toString(), QStringLiteral("owner"));
        QCOMPARE(users[0].value("is_active").toInt(), 1);
        const QString hash = users[0].value("password_hash").toString();
        QCOMPARE(hash.size(), 90);
        QVERIFY(PasswordHasher::verify(QStringLiteral("first-pass"), hash));
        QVERIFY(!hash.contains(QStringLiteral("first-pass")));

        const QList<Row> items = db.query(
            QStringLiteral("SELECT i.name, i.name_lao, i.price, %1 AS t, i.station, "
                           "i.sort_order, c.name AS category "
                           "FROM menu_items i JOIN menu_categories c ON c.id = i.category_id ORDER BY i.id")
                .arg(zolvo::testing::onServer() ? QStringLiteral("pg_typeof(i.price)::text")
                                                : QStringLiteral("typeof(i.price)")));
        QCOMPARE(items.size(), 4);
        const QStringList names = {"Lao Coffee", "Iced Tea", "Khao Piak", "Larb Moo"};
        const QList<double> prices = {15000, 12000, 25000, 35000};
        const QStringList stations = {"counter", "counter", "kitchen", "kitchen"};
        const QStringList categories = {"Drinks", "Drinks", "Food", "Food"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(items[i].value("name").toString(), names[i]);
            QCOMPARE(items[i].value("price").toDouble(), prices[i]);
            // Stored as a floating-point price, never an integer or text, on either engine.
            QCOMPARE(items[i].value("t").toString(), zolvo::testing::onServer()
                                                         ? QStringLiteral("double precision")
                                                         : QStringLiteral("real"));
            QCOMPARE(items[i].value("station").toString(), stations[i]);
            QCOMPARE(items[i].value("category").toString(), categories[i]);
        }
        QCOMPARE(db.scalar("SELECT group_concat(name_lao, '|') FROM (SELECT name_lao FROM menu_categories "
                           "ORDER BY id) AS c")
                     .toString(),
                 QStringLiteral("ເຄື່ອງດື່ມ|ອາຫານ"));

        const QList<Row> tables = db.query(QStringLiteral("SELECT number, label FROM tables ORDER BY id"));
        QCOMPARE(tables.size(), 5);
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(tables[n - 1].value("number").toString(), QString::number(n));
            QCOMPARE(tables[n - 1].value("label").toString(), QStringLiteral("Table %1").arg(n));
        }
        QCOMPARE(db.scalar("SELECT value FROM app_meta WHERE key = 'db_version'").toString(),
                 QStringLiteral("1"));

        // Every timestamp the seed wrote is the same text.
        const QVariant distinct = db.scalar(QStringLiteral(
            "SELECT COUNT(DISTINCT t) FROM ("
            "SELECT created_at AS t FROM shop UNION ALL SELECT updated_at FROM shop "
            "UNION ALL SELECT created_at FROM users UNION ALL SELECT created_at FROM menu_categories "
            "UNION ALL SELECT created_at FROM menu_items UNION ALL SELECT updated_at FROM menu_items "
            "UNION ALL SELECT created_at FROM tables UNION ALL SELECT updated_at FROM app_meta) AS stamps"));
        QCOMPARE(distinct.toInt(), 1);
        QCOMPARE(db.scalar("SELECT created_at FROM users").toString(), QStringLiteral("2025-03-07 09:05:03"));
    }

    void populatedDatabaseIsLeftAlone()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        QVERIFY(Seed::seedIfEmpty(db, QStringLiteral("pw1")));
        db.execute(QStringLiteral("DELETE FROM menu_items"));
        QVERIFY(!Seed::seedIfEmpty(db, QStringLiteral("pw2")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM menu_items").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM users").toInt(), 1);
    }

    void failedSeedLeavesNothing()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        // Table "5" already exists, so the seed fails near its end, after the shop, the owner and
        // the menu went in; none of them may stay.
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES ('5')"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Seed::seedIfEmpty(db, QStringLiteral("pw")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM shop").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM users").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM menu_items").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tables").toInt(), 1);
        QVERIFY(Seed::isDue(db));
    }

    void emptyPasswordIsRefused()
    {
        testing::TempDataFolder folder;
        Database& db = folder.database();
        QVERIFY_THROWS_EXCEPTION(ArgumentError, Seed::seedIfEmpty(db, QString()));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM shop").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(SeedTest)
#include "seed_test.moc"
