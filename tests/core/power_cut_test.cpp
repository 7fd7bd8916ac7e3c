// A sale the screen showed as stored survives a power cut. Sales are created, paid and cancelled
// through the real services on a disk that holds every write since the last sync in its cache;
// the power goes off at a random write or sync (sometimes tearing the write in progress), the
// machine "restarts" and the file is opened as the program opens it: it must open (which includes
// the full integrity check), hold every acknowledged change and nothing half-stored.
//   ZOLVO_POWER_CUTS=N overrides the number of cuts of every row.
#include "db/database_helper.h"
#include "db/seed.h"
#include "db/wal_identity.h"
#include "power_cut_disk.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// Whatever a test leaves, the next one starts with the power on.
struct PowerOnAtExit
{
    ~PowerOnAtExit() { PowerCutDisk::powerOn(); }
};

int countTables(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toInt();
}

struct Acknowledged
{
    QHash<qint64, int> createdLines; // order id → lines
    QSet<qint64> paid;
    QSet<qint64> cancelledLines;
};

// Acknowledged changes the file no longer holds; they are forgotten so each is counted once.
qint64 takeLost(Database& db, Acknowledged& ack)
{
    QHash<qint64, int> lines;
    QHash<qint64, QString> status;
    for (const Row& row : db.query(QStringLiteral(
             "SELECT o.id, o.status, (SELECT COUNT(*) FROM order_items i WHERE i.order_id = o.id) AS n "
             "FROM orders o"))) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        lines.insert(id, row.value(QStringLiteral("n")).toInt());
        status.insert(id, row.value(QStringLiteral("status")).toString());
    }
    QSet<qint64> cancelled;
    for (const Row& row : db.query(QStringLiteral("SELECT id FROM order_items WHERE is_cancelled = 1")))
        cancelled.insert(row.value(QStringLiteral("id")).toLongLong());

    qint64 lost = 0;
    for (auto it = ack.createdLines.begin(); it != ack.createdLines.end();) {
        if (lines.value(it.key(), -1) == it.value()) {
            ++it;
            continue;
        }
        ++lost;
        ack.paid.remove(it.key());
        it = ack.createdLines.erase(it);
    }
    for (auto it = ack.paid.begin(); it != ack.paid.end();) {
        if (status.value(*it) == QLatin1String("paid")) {
            ++it;
            continue;
        }
        ++lost;
        it = ack.paid.erase(it);
    }
    for (auto it = ack.cancelledLines.begin(); it != ack.cancelledLines.end();) {
        if (cancelled.contains(*it)) {
            ++it;
            continue;
        }
        ++lost;
        it = ack.cancelledLines.erase(it);
    }
    return lost;
}

// Every order's amounts are those of its active lines, only an order without active lines is
// cancelled, numbers are unique and every line has its order.
QString halfStored(Database& db)
{
    if (!db.query(QStringLiteral("PRAGMA foreign_key_check")).isEmpty())
        return QStringLiteral("foreign key check failed");
    if (db.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT order_number) FROM orders")).toInt() != 0)
        return QStringLiteral("an order number twice");
    const QString mismatches = QStringLiteral(
        "SELECT COUNT(*) FROM orders o LEFT JOIN ("
        "  SELECT order_id, SUM(price_snapshot * quantity) AS s, COUNT(*) AS n FROM order_items"
        "  WHERE is_cancelled = 0 GROUP BY order_id) a ON a.order_id = o.id "
        "WHERE o.subtotal <> COALESCE(a.s, 0) OR o.total <> MAX(0, COALESCE(a.s, 0) - o.discount)"
        "   OR (o.status = 'cancelled') <> (COALESCE(a.n, 0) = 0)");
    const int bad = db.scalar(mismatches).toInt();
    return bad == 0 ? QString()
                    : QStringLiteral("%1 orders with amounts or status unlike their lines").arg(bad);
}

// One of create, pay or cancel, as the counter does them; false when the power went off.
bool writeOne(OrderService& orders, QList<Order>& pending, QRandomGenerator& random, Acknowledged& ack)
{
    static const QList<MenuItem> menu = {
        menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000),
        menuItem(QStringLiteral("2"), QStringLiteral("Tea"), 12000, QStringLiteral("counter")),
        menuItem(QStringLiteral("3"), QStringLiteral("Khao Piak"), 25000),
    };
    const quint32 roll = random.bounded(10);
    try {
        // A counter's open orders stay few: past twenty, the next one is paid or cancelled.
        if (pending.isEmpty() || (roll < 5 && pending.size() < 20)) {
            QList<CartItem> cart;
            const int lines = 1 + int(random.bounded(3));
            for (int i = 0; i < lines; ++i)
                cart << cartLine(menu[int(random.bounded(3))], 1 + random.bounded(4));
            const Order order = orders.createOrder(cart, {}, {}, 1, double(random.bounded(3)) * 1000);
            pending << order;
            ack.createdLines.insert(order.id.toLongLong(), int(order.items.size()));
        } else if (roll < 8) {
            const Order order = pending.takeAt(int(random.bounded(quint32(pending.size()))));
            orders.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1);
            ack.paid.insert(order.id.toLongLong());
        } else {
            const qsizetype index = qsizetype(random.bounded(quint32(pending.size())));
            Order& order = pending[index];
            QList<qint64> active;
            for (const OrderItem& item : order.items)
                if (!item.isCancelled)
                    active << item.id->toLongLong();
            if (active.isEmpty()) {
                pending.removeAt(index);
                return true;
            }
            const qint64 line = active[int(random.bounded(quint32(active.size())))];
            const bool cancelled = orders.cancelOrderItem(line).orderCancelled;
            ack.cancelledLines.insert(line);
            for (OrderItem& item : order.items)
                if (item.id && item.id->toLongLong() == line)
                    item.isCancelled = true;
            if (cancelled)
                pending.removeAt(index);
        }
        return true;
    } catch (const Error&) {
        if (!PowerCutDisk::isCut())
            throw;
        return false;
    }
}

} // namespace

class PowerCutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PowerCutDisk::install(); }

    // A cut at every single write and sync of a clean exit and the next start (the log's fold into
    // the file, its removal, the identity record's rewrites, the new log's first commit): the
    // start after it opens the file without setting anything aside and holds every stored row.
    void everyStepOfExitAndStartSurvivesACut_data()
    {
        QTest::addColumn<bool>("tear");
        QTest::addRow("writes dropped") << false;
        QTest::addRow("last write torn") << true;
    }

    void everyStepOfExitAndStartSurvivesACut()
    {
        QFETCH(bool, tear);
        TempDataFolder folder;
        const QString path = folder.databasePath();
        Seed::seedIfEmpty(folder.database(), QStringLiteral("owner-pass"));
        folder.closeDatabase();
        const PowerOnAtExit powerOnAtExit;
        PowerCutDisk::seed(20261218);

        int stored = countTables(*DatabaseHelper::openAt(path));
        bool cutHappened = true;
        int step = 1;
        for (; cutHappened && step < 400; ++step) {
            {
                auto db = DatabaseHelper::openAt(path);
                QCOMPARE(countTables(*db), stored);
                addTables(*db, 1, QStringLiteral("B%1-").arg(step));
                ++stored;
                PowerCutDisk::armAfter(step, tear);
            }
            // The clean exit above, then a start and its first sale, until the power goes.
            bool afterStored = false;
            if (!PowerCutDisk::isCut()) {
                try {
                    auto db = DatabaseHelper::openAt(path);
                    addTables(*db, 1, QStringLiteral("A%1-").arg(step));
                    afterStored = !PowerCutDisk::isCut();
                } catch (const Error&) {
                    QVERIFY2(PowerCutDisk::isCut(), "a start failed with the power on");
                }
            }
            cutHappened = PowerCutDisk::isCut();
            PowerCutDisk::armAfter(0, false);
            PowerCutDisk::powerOn();
            if (afterStored)
                ++stored;
            // The start after the cut: nothing refused, nothing lost, nothing set aside.
            std::shared_ptr<SqliteDatabase> db;
            try {
                db = DatabaseHelper::openAt(path);
            } catch (const Error& e) {
                QFAIL(qPrintable(QStringLiteral("the start after a cut at step %1 failed: %2")
                                     .arg(step)
                                     .arg(e.message())));
            }
            const int onFile = countTables(*db);
            // A sale whose commit the cut interrupted may or may not be there; nothing acknowledged is
            // missing.
            QVERIFY2(
                onFile == stored || (!afterStored && onFile == stored + 1),
                qPrintable(
                    QStringLiteral("step %1: %2 rows on file, %3 stored").arg(step).arg(onFile).arg(stored)));
            stored = onFile;
            QVERIFY(
                QDir(folder.dataFolder()).entryList({QStringLiteral("*.unused-*")}, QDir::Files).isEmpty());
        }
        QVERIFY2(!cutHappened, "the exit and start took more steps than the test tries");
        qInfo("a cut at each of %d steps of an exit and a start", step - 2);
    }

    void acknowledgedSalesSurvive_data()
    {
        QTest::addColumn<QString>("synchronous");
        QTest::addColumn<int>("cuts");
        // The program's own setting keeps everything; the row below shows that the test sees
        // losses when there are some.
        QTest::addRow("as the program opens the file") << QString() << 1000;
        QTest::addRow("synchronous = NORMAL (loses sales)") << QStringLiteral("NORMAL") << 100;
    }

    void acknowledgedSalesSurvive()
    {
        QFETCH(QString, synchronous);
        QFETCH(int, cuts);
        if (qEnvironmentVariableIsSet("ZOLVO_POWER_CUTS"))
            cuts = qEnvironmentVariableIntValue("ZOLVO_POWER_CUTS");
        TempDataFolder folder;
        const QString path = folder.databasePath();
        Seed::seedIfEmpty(folder.database(), QStringLiteral("owner-pass"));
        folder.closeDatabase();

        // The log's identity record goes through the same disk as the file: a cut drops or tears
        // its unsynced writes as it does the log's.
        const PowerOnAtExit powerOnAtExit;
        PowerCutDisk::seed(20261215);
        QRandomGenerator random(20261215);

        Acknowledged ack;
        qint64 acknowledged = 0;
        qint64 lost = 0;
        int refusedStarts = 0;
        // A refused start (a log taken for a foreign one and set aside) loses what that log held;
        // it is counted, and the owner starts again.
        QString refusal;
        const auto restart = [&]() -> std::shared_ptr<Database> {
            try {
                return DatabaseHelper::openAt(path);
            } catch (const StateError& e) {
                refusal = e.message();
                if (synchronous.isEmpty())
                    return nullptr;
                ++refusedStarts;
                return DatabaseHelper::openAt(path);
            }
        };
        for (int cut = 1; cut <= cuts; ++cut) {
            std::shared_ptr<Database> db = restart();
            QVERIFY2(db,
                     qPrintable(
                         QStringLiteral("the start after cut %1 was refused: %2").arg(cut - 1).arg(refusal)));
            if (synchronous.isEmpty())
                QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
            else
                db->executeScript(QStringLiteral("PRAGMA synchronous = ") + synchronous);

            const qint64 lostNow = takeLost(*db, ack);
            lost += lostNow;
            QVERIFY2(
                !synchronous.isEmpty() || lostNow == 0,
                qPrintable(QStringLiteral("cut %1 lost %2 acknowledged changes").arg(cut - 1).arg(lostNow)));
            const QString broken = halfStored(*db);
            QVERIFY2(broken.isEmpty(),
                     qPrintable(QStringLiteral("after cut %1: %2").arg(cut - 1).arg(broken)));

            auto orders = std::make_unique<OrderService>(*db);
            QList<Order> pending = orders->fetchActiveOrders();
            PowerCutDisk::armAfter(1 + int(random.bounded(150)), random.bounded(2) == 1);
            const qint64 before = ack.createdLines.size() + ack.paid.size() + ack.cancelledLines.size();
            for (int i = 0; i < 1000 && writeOne(*orders, pending, random, ack); ++i) {
                // Now and then the program is closed and started again in the middle of service,
                // so cuts also fall into a clean exit and a start.
                if (random.bounded(40) != 0)
                    continue;
                orders.reset();
                db.reset();
                if (PowerCutDisk::isCut())
                    break;
                try {
                    db = DatabaseHelper::openAt(path);
                } catch (const Error&) {
                    if (!PowerCutDisk::isCut())
                        throw;
                    break;
                }
                orders = std::make_unique<OrderService>(*db);
                try {
                    pending = orders->fetchActiveOrders();
                } catch (const Error&) {
                    if (!PowerCutDisk::isCut())
                        throw;
                    break;
                }
            }
            QVERIFY2(PowerCutDisk::isCut(), "the power never went off");
            acknowledged += ack.createdLines.size() + ack.paid.size() + ack.cancelledLines.size() - before;

            orders.reset();
            db.reset(); // the dead process's files close; nothing of it reaches the disk any more
            PowerCutDisk::powerOn();
        }
        auto db = restart();
        QVERIFY(db);
        lost += takeLost(*db, ack);
        QVERIFY(halfStored(*db).isEmpty());
        qInfo("%d cuts, %lld acknowledged changes (%lld orders on file), %lld lost, %d refused starts, "
              "%lld cached writes dropped",
              cuts, acknowledged, db->scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong(),
              lost, refusedStarts, PowerCutDisk::droppedWrites());
        QVERIFY(acknowledged > cuts);
        if (synchronous.isEmpty())
            QCOMPARE(lost, 0);
        else
            QVERIFY2(lost > 0, "the simulated cuts lost nothing even without syncs at commit");
    }
};

QTEST_GUILESS_MAIN(PowerCutTest)
#include "power_cut_test.moc"
