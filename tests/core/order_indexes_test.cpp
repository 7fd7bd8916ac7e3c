// The reads that run every few seconds must be answered from indexes, never by walking the whole
// order history. Every statement the order service runs is captured and its plan inspected.
#include "db/database.h"
#include "db/database_helper.h"
#include "db/migrations.h"
#include "db/schema.h"
#include "db/sqlite_database.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "test_env.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// These checks read SQLite's own plans and statement trace: the file's connection underneath.
sqlite3* handleOf(Database& db)
{
    // The cast is unchecked, so it holds only while the Database passed in really is a
    // SqliteDatabase. Any other implementation here would be undefined behaviour, not an error.
    return static_cast<SqliteDatabase&>(db).handle();
}

using Call = std::function<void(OrderService&, Database&)>;

// The plan lines of a statement, its parameters left unbound.
QStringList planOf(Database& db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    // The text stays in a named QByteArray because both the prepare call and the failure message
    // read it through constData(), which is valid only while the array lives.
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(handleOf(db), text.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("cannot explain %s: %s", text.constData(), sqlite3_errmsg(handleOf(db)));
    QStringList details;
    // Each result row is one plan step, and its fourth column (index 3) holds the readable detail.
    // The text is copied at once because SQLite may reuse that memory on the next step.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        details << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return details;
}

// A plan walks the history when it scans orders or their lines from end to end, or searches
// orders by status alone where that status is "paid" or "cancelled" (the history itself; only
// the open "pending" orders are few). A scan in index order that a LIMIT stops early (the
// newest orders) is fine.
QString fullScanIn(const QString& sql, const QStringList& plan)
{
    // The word boundary lets the short aliases o and oi match without also catching longer names
    // that begin with them. A query giving these tables another alias would need it added here.
    static const QRegularExpression scan(QStringLiteral("^SCAN (o|oi|orders|order_items)\\b"));
    // The closing bracket right after status=? is what makes this status alone: a search on
    // "(status=? AND paid_at>? AND paid_at<?)" does not match and is accepted.
    static const QRegularExpression statusOnly(QStringLiteral("^SEARCH (o|orders) .*\\(status=\\?\\)$"));
    // A LIMIT saves work only if rows arrive already sorted. A temporary B-tree for ORDER BY means
    // that every matching row is read before the first one comes out, so such a plan gets no
    // exemption.
    const bool stopsEarly = sql.contains(QLatin1String("LIMIT")) &&
                            !plan.join(u'\n').contains(QLatin1String("TEMP B-TREE FOR ORDER BY"));
    for (const QString& line : plan) {
        // The exemption looks for the literal in the SQL text. A status bound as a parameter shows
        // only as ?, so that statement is reported even if it is run for pending orders.
        if (statusOnly.match(line).hasMatch() && !sql.contains(QLatin1String("status = 'pending'")))
            return line;
        if (!scan.match(line).hasMatch())
            continue;
        // Testing the two words apart accepts both "USING INDEX" and "USING COVERING INDEX". A
        // plain "SCAN orders" is still reported, even with a LIMIT.
        if (stopsEarly && line.contains(QLatin1String("USING")) && line.contains(QLatin1String("INDEX")))
            continue;
        return line;
    }
    return {};
}

// Trace callback for sqlite3_trace_v2: the context is the caller's QStringList and the third
// argument is the statement about to run. sqlite3_sql returns the text with its ? placeholders
// intact, so planOf can prepare it again.
int collect(unsigned, void* context, void* statement, void*)
{
    auto* list = static_cast<QStringList*>(context);
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).trimmed();
    if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
        sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
        sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
        list->append(sql);
    return 0;
}

QString createdObjectName(const QString& statement)
{
    // Only plain tables and indexes are recognised. For another form, such as CREATE UNIQUE INDEX,
    // the capture is empty, and the comparison of names then fails instead of skipping the object.
    static const QRegularExpression name(QStringLiteral("^CREATE (?:TABLE|INDEX)(?: IF NOT EXISTS)? (\\w+)"));
    return name.match(statement).captured(1);
}
} // namespace

// QFETCH and addColumn carry values in a QVariant, which needs the type registered. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class OrderIndexesTest : public QObject
{
    Q_OBJECT

private slots:
    void periodicReadsUseIndexes_data();
    void periodicReadsUseIndexes();
    void reportQueriesUseIndexes_data();
    void reportQueriesUseIndexes();
    void existingFilesGainTheIndexesAfterTheSchema();
};

void OrderIndexesTest::periodicReadsUseIndexes_data()
{
    QTest::addColumn<Call>("call");
    // The lambda below copies the cart, since it runs long after this function has returned.
    const QList<CartItem> cart = {
        cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 2)};
    QTest::addRow("createOrder") << Call(
        [cart](OrderService& s, Database&) { s.createOrder(cart, {}, 1, 1, 0); });
    QTest::addRow("payOrder") << Call(
        [](OrderService& s, Database&) { s.payOrder(1, QStringLiteral("cash"), 1); });
    QTest::addRow("cancelOrderItem") << Call([](OrderService& s, Database&) { s.cancelOrderItem(1); });
    QTest::addRow("fetchActiveOrders") << Call([](OrderService& s, Database&) { s.fetchActiveOrders(); });
    QTest::addRow("fetchOrderById") << Call([](OrderService& s, Database&) { s.fetchOrderById(1); });
    QTest::addRow("fetchDashboard") << Call([](OrderService& s, Database&) { s.fetchDashboard(); });
}

void OrderIndexesTest::periodicReadsUseIndexes()
{
    QFETCH(Call, call);
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    OrderService service(db);
    // This order is stored before tracing starts so that the calls using id 1 find an order and a
    // line. Without them cancelOrderItem and fetchOrderById would throw.
    service.createOrder({cartLine(menuItem(QStringLiteral("2"), QStringLiteral("Tea"), 12000), 1),
                         cartLine(menuItem(QStringLiteral("3"), QStringLiteral("Piak"), 25000), 1)},
                        {}, 2, 1, 0);

    QStringList statements;
    // Tracing covers the one call only, which keeps setup statements out of the list. It is
    // switched off before the plans are read, and must be off before the list it points to is
    // destroyed.
    sqlite3_trace_v2(handleOf(db), SQLITE_TRACE_STMT, collect, &statements);
    call(service, db);
    sqlite3_trace_v2(handleOf(db), 0, nullptr, nullptr);

    // With nothing captured the loop below would pass without checking a single plan.
    QVERIFY(!statements.isEmpty());
    for (const QString& sql : std::as_const(statements)) {
        const QStringList plan = planOf(db, sql);
        const QString scan = fullScanIn(sql, plan);
        QVERIFY2(scan.isEmpty(), qPrintable(scan + QStringLiteral("  in  ") + sql));
    }
}

void OrderIndexesTest::reportQueriesUseIndexes_data()
{
    // The paid-in-period reads of the sales report and the CSV export.
    QTest::addColumn<QString>("sql");
    QTest::addRow("report orders") << QStringLiteral(
        "SELECT o.id, o.order_number, o.status, o.subtotal, o.discount, o.total, o.payment_method, "
        "o.created_at, "
        "o.paid_at, t.number AS table_number, u_payer.name AS paid_by_name FROM orders o "
        "LEFT JOIN tables t ON t.id = o.table_id LEFT JOIN users u_payer ON u_payer.id = o.paid_by_user_id "
        "WHERE o.status = 'paid' AND o.paid_at >= ? AND o.paid_at < ? ORDER BY o.paid_at DESC");
    QTest::addRow("export lines") << QStringLiteral(
        "SELECT o.order_number, o.paid_at, oi.name_snapshot, oi.name_lao_snapshot, oi.price_snapshot, "
        "oi.quantity, "
        "oi.station, oi.is_cancelled, oi.note FROM order_items oi JOIN orders o ON o.id = oi.order_id "
        "WHERE o.status = 'paid' AND o.paid_at >= ? AND o.paid_at < ? ORDER BY o.paid_at DESC, oi.id");
}

void OrderIndexesTest::reportQueriesUseIndexes()
{
    QFETCH(QString, sql);
    TempDataFolder folder;
    Database& db = folder.database();
    const QStringList plan = planOf(db, sql);
    QVERIFY2(fullScanIn(sql, plan).isEmpty(), qPrintable(plan.join(u'\n')));
    // Avoiding a scan is not enough here: the plan must also name the index that covers both the
    // status and the payment time.
    QVERIFY2(plan.join(u'\n').contains(QLatin1String("idx_orders_status_paid_at")),
             qPrintable(plan.join(u'\n')));
}

void OrderIndexesTest::existingFilesGainTheIndexesAfterTheSchema()
{
    TempDataFolder folder;
    const QString path = DatabaseHelper::defaultDbPath();
    {
        // A version-1 file written before the extra indexes existed.
        SqliteDatabase db(path);
        Schema::createAll(db);
        db.setUserVersion(Schema::kBaseVersion);
    }
    Database& db = folder.database();
    QStringList names;
    // Ordering by rowid lists objects in the order they were created, which the comparison relies
    // on. Automatic indexes have no sql text and drop out, as do SQLite's own sqlite_ tables.
    for (const Row& row : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE sql IS NOT NULL "
                                                  "AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
        names << row.value(QStringLiteral("name")).toString();

    QStringList expected;
    for (const QString& statement : Schema::statements())
        expected << createdObjectName(statement);
    expected << Migrations::objectsUpTo(Schema::kVersion); // the schema steps run before the indexes
    for (const QString& statement : Schema::supportIndexStatements())
        expected << createdObjectName(statement);
    // The expected names come from the same lists that build the file, so a statement lost there
    // would vanish from both sides. The fixed count catches that.
    QCOMPARE(Schema::statements().size(), 17);
    QVERIFY(Schema::supportIndexStatements().size() > 0);
    QCOMPARE(names, expected);

    // Opening again is harmless.
    const QVariant objects = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    folder.closeDatabase();
    QCOMPARE(DatabaseHelper::openAt(path)->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")),
             objects);
}

QTEST_GUILESS_MAIN(OrderIndexesTest)
#include "order_indexes_test.moc"
