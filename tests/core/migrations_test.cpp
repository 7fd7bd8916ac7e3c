// Schema steps: files written by every earlier version open with each sale unchanged, a newer
// file is refused byte for byte untouched, and a failing step leaves the file at the step before.

#include "db/database.h"
#include "db/database_helper.h"
#include "db/migrations.h"
#include "db/schema.h"
#include "db/sqlite_database.h"
#include "services/order_service.h"
#include "test_env.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// The rows of a table as column → value maps, in id order.
QList<QVariantMap> rowsOf(Database& db, const QString& table)
{
    QList<QVariantMap> out;
    // The table name is put into the text because SQL cannot bind identifiers. The order by id
    // lets two readings of a table be paired row by row.
    for (const Row& row : db.query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table))) {
        QVariantMap map;
        for (const QString& column : row.columns())
            map.insert(column, row.value(column));
        out << map;
    }
    return out;
}

// `after` restricted to the columns `before` had: what a step adds is not compared.
QList<QVariantMap> sameColumns(const QList<QVariantMap>& after, const QList<QVariantMap>& before)
{
    QList<QVariantMap> out;
    for (qsizetype i = 0; i < after.size(); ++i) {
        QVariantMap map;
        // Rows are paired by position. A row beyond the end of `before` keeps all its columns, so
        // nothing is hidden: five rows before and six after still give lists of different length,
        // and the comparison fails.
        const QStringList columns = i < before.size() ? before[i].keys() : after[i].keys();
        for (const QString& column : columns)
            map.insert(column, after[i].value(column));
        out << map;
    }
    return out;
}

// The file the program of schema `version` wrote (tests/programs/schema_fixture_writer.cpp).
QString fixturePath(int version)
{
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/core/fixtures/schema-v%1.db").arg(version);
}

// These are read from every fixture, the oldest included, so a table that a later step creates
// must not be listed here. Each needs an id column, because rowsOf sorts by it.
const QStringList kSalesTables = {QStringLiteral("orders"), QStringLiteral("order_items"),
                                  QStringLiteral("users"), QStringLiteral("tables"),
                                  QStringLiteral("menu_items")};

} // namespace

// Each test gets a fresh data folder and startup log from init and opens its database files inside
// that folder. The tests come at the steps from three sides: the real list through
// DatabaseHelper::openAt, a file with too high a version, and small made-up lists given straight
// to Migrations::run.
class MigrationsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can build a new folder for each test and cleanup can drop it.
    std::unique_ptr<TempDataFolder> m_data;

    // A writable copy of a fixture at the data folder's database path.
    QString copyFixture(const QString& fixture)
    {
        QDir().mkpath(m_data->dataFolder());
        QString path = m_data->databasePath();
        // QFile::copy does not overwrite, so a file left at this path would make it fail.
        QFile::remove(path);
        if (!QFile::copy(fixture, path))
            return {};
        // The copy takes over the permissions of the fixture; if that is read-only, the migration
        // could not write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private slots:
    // Runs once before the tests and points QStandardPaths at its test locations, away from the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_data = std::make_unique<TempDataFolder>();
        QDir().mkpath(m_data->dataFolder());
        StartupLog::init();
    }
    void cleanup()
    {
        m_data.reset();
        StartupLog::reset();
    }

    void stepsAreNumberedOneByOne()
    {
        // The numbers must rise by one without gaps from the base version. The check after the
        // loop ties the end of the list to Schema::kVersion, so raising the constant without
        // adding a step fails here, and so does the reverse.
        int expected = Schema::kBaseVersion + 1;
        for (const Migration& step : Migrations::all()) {
            QCOMPARE(step.to, expected++);
            QVERIFY(!step.name.isEmpty());
        }
        QCOMPARE(Migrations::latestVersion(), Schema::kVersion);
    }

    void earlierFileOpensWithEverySaleUnchanged_data()
    {
        QTest::addColumn<int>("version");
        // The rows follow the constant: raising kVersion adds the version before it to the test,
        // which then demands a fixture for it.
        for (int version = Schema::kBaseVersion; version < Schema::kVersion; ++version)
            QTest::addRow("schema version %d", version) << version;
    }
    void earlierFileOpensWithEverySaleUnchanged()
    {
        QFETCH(int, version);
        const QString fixture = fixturePath(version);
        QVERIFY2(QFile::exists(fixture), "every earlier schema version keeps a fixture file");
        const QString path = copyFixture(fixture);
        QVERIFY(!path.isEmpty());

        // From schema 3 on, every amount taken is a row of its own and must come through as well.
        QStringList tables = kSalesTables;
        if (version >= 3)
            tables << QStringLiteral("order_payments") << QStringLiteral("cash_sessions");
        QHash<QString, QList<QVariantMap>> before;
        {
            // Read-only and in a block of its own: the rows are taken before any step has run, and
            // the connection is closed before openAt migrates the same file.
            SqliteDatabase old(path, SqliteDatabase::Mode::ReadOnly);
            QCOMPARE(old.userVersion(), version);
            for (const QString& table : std::as_const(tables))
                before.insert(table, rowsOf(old, table));
        }
        // The fixture holds what the program writes: paid, discounted, open and cancelled sales.
        QCOMPARE(before.value(QStringLiteral("orders")).size(), 5);

        auto db = DatabaseHelper::openAt(path);
        QCOMPARE(db->userVersion(), Schema::kVersion);
        // Columns added by a step are left out of the comparison, but a lost row or a changed
        // value in an old column fails it.
        for (const QString& table : std::as_const(tables))
            QCOMPARE(sameColumns(rowsOf(*db, table), before.value(table)), before.value(table));
        if (version >= 3)
            QCOMPARE(before.value(QStringLiteral("order_payments")).size(), 3);
        QCOMPARE(db->scalar(QStringLiteral("SELECT SUM(total) FROM orders WHERE status = 'paid'")).toDouble(),
                 137000.0);
        // The inner query fixes the order by id before the values are joined, so the result can be
        // compared as one string.
        QCOMPARE(db->scalar(QStringLiteral(
                                "SELECT GROUP_CONCAT(payment_method, ',') FROM "
                                "(SELECT payment_method FROM orders WHERE status = 'paid' ORDER BY id)"))
                     .toString(),
                 QStringLiteral("cash,qr,bank_transfer"));

        // What the steps brought is there, and the file takes new sales as before.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM order_items WHERE kitchen_status <> 'new'"))
                     .toInt(),
                 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM order_voids")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM lan_devices")).toInt(), 0);
        // Users from an earlier file must come through with no PIN, no failed attempts and no
        // lock.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE pin_hash IS NOT NULL "
                                           "OR pin_failures <> 0 OR pin_locked_until IS NOT NULL"))
                     .toInt(),
                 0);
        // One order of the five is still open. It is paid only now, because the payment changes
        // the totals and rows compared above.
        OrderService orders(*db);
        const QList<Order> pending = orders.fetchActiveOrders();
        QCOMPARE(pending.size(), 1);
        QVERIFY(orders.payOrder(pending.first().id.toLongLong(), QStringLiteral("cash"), 1));

        QFile log(StartupLog::path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // Each step taken must have its own log line: a file at version 1 needs "1 → 2", then "2 →
        // 3", and so on up to kVersion.
        for (int step = version + 1; step <= Schema::kVersion; ++step)
            QVERIFY2(
                text.contains(QStringLiteral("step: schema migration %1 → %2 (").arg(step - 1).arg(step)),
                qPrintable(text));
    }

    void newFileTakesEveryStep()
    {
        auto db = DatabaseHelper::openAt(m_data->databasePath());
        QCOMPARE(db->userVersion(), Schema::kVersion);
        // The version number alone would not show that the steps really ran, so a table is looked
        // up as well.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'order_voids'"))
                     .toInt(),
                 1);
    }

    void newerFileIsRefusedUntouched()
    {
        const QString path = copyFixture(fixturePath(Schema::kBaseVersion));
        QVERIFY(!path.isEmpty());
        {
            // The block closes the file before it is hashed, so the sum below already includes the
            // raised version number.
            SqliteDatabase file(path);
            file.setUserVersion(Schema::kVersion + 1);
        }
        const QByteArray sum = fileSha256(path);
        try {
            DatabaseHelper::openAt(path);
            QFAIL("a file of a newer version was opened");
        } catch (const StateError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("newer version of Zolvo Lite (schema version %1")
                                              .arg(Schema::kVersion + 1)),
                     qPrintable(e.message()));
        }
        QCOMPARE(fileSha256(path), sum);
        // With a write-ahead log, changes can sit beside the database while its own bytes stay the
        // same, so the hash alone would not prove that nothing was written.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    void failingStepIsRolledBackAndTheStepsBeforeStay()
    {
        const QString path = copyFixture(fixturePath(Schema::kBaseVersion));
        QVERIFY(!path.isEmpty());
        // Opened directly instead of through DatabaseHelper::openAt, which would run the real
        // steps first; the made-up list below has to start from the base version.
        SqliteDatabase db(path);
        // The first statement of step 3 is valid and only the second fails. That second_step is
        // missing afterwards shows that the step is undone as a whole, tables included, while step
        // 2 stays committed with its version number.
        const QList<Migration> steps = {
            {2, QStringLiteral("good"), {QStringLiteral("CREATE TABLE first_step (x INTEGER)")}},
            {3,
             QStringLiteral("bad"),
             {QStringLiteral("CREATE TABLE second_step (x INTEGER)"),
              QStringLiteral("INSERT INTO no_such_table VALUES (1)")}},
        };
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Migrations::run(db, steps));
        QCOMPARE(db.userVersion(), 2);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'first_step'")).toInt(),
            1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'second_step'"))
                     .toInt(),
                 0);

        // A step that skips a number never runs.
        const QList<Migration> gap = {
            {4, QStringLiteral("gap"), {QStringLiteral("CREATE TABLE gap (x INTEGER)")}}};
        // The file is at 2, so only a step to 3 may follow. The jump to 4 is refused with a
        // StateError, not a DatabaseError: the list is at fault, not the SQL.
        QVERIFY_THROWS_EXCEPTION(StateError, Migrations::run(db, gap));
        QCOMPARE(db.userVersion(), 2);
    }
};

QTEST_GUILESS_MAIN(MigrationsTest)
#include "migrations_test.moc"
