// A disk that fails: a wrapper around SQLite's own file layer fails the Nth write or sync (as an
// I/O error or a full disk), for every N a sale, a payment, a line cancellation and a settings
// save make. Each is stored whole or not at all, the error says what happened, and the next
// call works — also after a restart.
#include "db/database_helper.h"
#include "db/seed.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/shop_settings_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// ---- The failing file layer ----------------------------------------------------------------

enum class Fault
{
    // Returned by xWrite as SQLITE_IOERR_WRITE; it shares the write counter with WriteFull, while
    // SyncIo is matched against the sync counter.
    WriteIo,
    WriteFull,
    SyncIo
};

// One-shot fault plus its call counters. Assigning {} resets the counts and disarms it at once:
// calls are numbered from 1, so failAt = 0 matches none.
struct Faults
{
    int writes = 0;
    int syncs = 0;
    int failAt = 0; // 0: count only
    Fault kind = Fault::WriteIo;
    // Latched by the first hit, so one arming fails one call and the rollback that follows can
    // write again.
    bool fired = false;
};
Faults g_faults;
// The default file layer found at install time; non-null also marks that the wrapper is in place.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// Header of the block SQLite allocates for each open file; the real layer's own file object lies
// directly behind it. base has to stay the first member, because SQLite hands out a sqlite3_file*
// that F() casts back to this type.
struct FaultFile
{
    sqlite3_file base;
    // One whole FaultFile past this is where the real object starts, which is why szOsFile is the
    // sum of both sizes.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* F(sqlite3_file* f)
{
    return reinterpret_cast<FaultFile*>(f);
}

// Counts the call whether or not a fault is armed, then decides if it is the one to fail. With
// kind = SyncIo and failAt = 3 the third sync fails, while writes are counted and pass.
bool shouldFail(bool isSync)
{
    const int n = isSync ? ++g_faults.syncs : ++g_faults.writes;
    // True when the call is of the armed kind: both write faults compare false == false on a
    // write, SyncIo compares true == true on a sync.
    const bool mine = isSync == (g_faults.kind == Fault::SyncIo);
    if (!mine || g_faults.failAt == 0 || g_faults.fired || n != g_faults.failAt)
        return false;
    g_faults.fired = true;
    return true;
}

int xClose(sqlite3_file* f)
{
    return F(f)->real()->pMethods->xClose(F(f)->real());
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return F(f)->real()->pMethods->xRead(F(f)->real(), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // Returns before the real file is touched, so a failed write leaves no bytes behind, not even
    // part of them.
    if (shouldFail(false))
        return g_faults.kind == Fault::WriteFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return F(f)->real()->pMethods->xWrite(F(f)->real(), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s)
{
    return F(f)->real()->pMethods->xTruncate(F(f)->real(), s);
}
int xSync(sqlite3_file* f, int flags)
{
    // The real sync is skipped, but writes passed down earlier stay in the file and can be read
    // back after the reopen.
    if (shouldFail(true))
        return SQLITE_IOERR_FSYNC;
    return F(f)->real()->pMethods->xSync(F(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s)
{
    return F(f)->real()->pMethods->xFileSize(F(f)->real(), s);
}
int xLock(sqlite3_file* f, int l)
{
    return F(f)->real()->pMethods->xLock(F(f)->real(), l);
}
int xUnlock(sqlite3_file* f, int l)
{
    return F(f)->real()->pMethods->xUnlock(F(f)->real(), l);
}
int xCheckReservedLock(sqlite3_file* f, int* r)
{
    return F(f)->real()->pMethods->xCheckReservedLock(F(f)->real(), r);
}
int xFileControl(sqlite3_file* f, int op, void* a)
{
    return F(f)->real()->pMethods->xFileControl(F(f)->real(), op, a);
}
int xSectorSize(sqlite3_file* f)
{
    return F(f)->real()->pMethods->xSectorSize(F(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return F(f)->real()->pMethods->xDeviceCharacteristics(F(f)->real());
}
// The shared-memory calls pass straight through, so WAL index changes made in shared memory are
// not counted as writes.
int xShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p)
{
    return F(f)->real()->pMethods->xShmMap(F(f)->real(), i, s, e, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl)
{
    return F(f)->real()->pMethods->xShmLock(F(f)->real(), o, n, fl);
}
void xShmBarrier(sqlite3_file* f)
{
    F(f)->real()->pMethods->xShmBarrier(F(f)->real());
}
int xShmUnmap(sqlite3_file* f, int d)
{
    return F(f)->real()->pMethods->xShmUnmap(F(f)->real(), d);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return F(f)->real()->pMethods->xFetch(F(f)->real(), o, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return F(f)->real()->pMethods->xUnfetch(F(f)->real(), o, p);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    FaultFile* f = F(file);
    const int rc = g_real->xOpen(g_real, name, f->real(), flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set, so it may be set only when
    // the real layer set its own; otherwise xClose would go through a null table.
    f->base.pMethods = f->real()->pMethods ? &g_methods : nullptr;
    // Announces no more than the real file offers: version 2 adds the shared-memory calls and
    // version 3 xFetch and xUnfetch. For a real version of 1 the result is 1, and SQLite leaves
    // the pointers the real table lacks alone.
    if (f->real()->pMethods)
        g_methods.iVersion = std::min(f->real()->pMethods->iVersion, 3);
    return rc;
}

// Registers a copy of the default layer in which only the name, the file size and xOpen differ;
// deleting, access checks, time and the rest remain the real functions.
void installFaultyFiles()
{
    // A second run would find the wrapper itself as the default and make it forward to itself.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "zolvo-faulty";
    g_vfs.szOsFile = int(sizeof(FaultFile)) + g_real->szOsFile;
    g_vfs.xOpen = &xOpen;
    // Filled by position, so the order has to follow sqlite3_io_methods exactly.
    g_methods = {3,
                 &xClose,
                 &xRead,
                 &xWrite,
                 &xTruncate,
                 &xSync,
                 &xFileSize,
                 &xLock,
                 &xUnlock,
                 &xCheckReservedLock,
                 &xFileControl,
                 &xSectorSize,
                 &xDeviceCharacteristics,
                 &xShmMap,
                 &xShmLock,
                 &xShmBarrier,
                 &xShmUnmap,
                 &xFetch,
                 &xUnfetch};
    // The 1 makes it the default for connections that name no layer, so this has to run before the
    // first database is opened. SQLite keeps the pointer, hence the static g_vfs.
    sqlite3_vfs_register(&g_vfs, 1);
}

// ---- The operations ------------------------------------------------------------------------

struct Sale
{
    qint64 orderId = 0;
    // The second line, Tea; cancelling it leaves Coffee active, so the order itself stays alive.
    qint64 lineId = 0;
};

// Whole-or-absent check of the shop row and the orders, from any connection.
QString inconsistency(Database& db)
{
    // Returns the first problem found as text, or an empty string when the file is consistent.
    if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        return QStringLiteral("integrity check failed");
    // Recomputes each order from its active lines. Two coffees and a tea give 30000 + 12000 =
    // 42000, or a total of 37000 after a discount of 5000; with the tea cancelled the subtotal
    // must be 30000. COALESCE turns an order without active lines into 0, since a comparison with
    // NULL would let it slip through. Cancelled lines still count towards the 2 rows.
    const qint64 bad =
        db
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM orders o LEFT JOIN ("
                "  SELECT order_id, SUM(price_snapshot * quantity) AS s, COUNT(*) AS n FROM order_items"
                "  WHERE is_cancelled = 0 GROUP BY order_id) a ON a.order_id = o.id "
                "WHERE o.subtotal <> COALESCE(a.s, 0) OR o.total <> MAX(0, COALESCE(a.s, 0) - o.discount)"
                "   OR (o.status = 'paid') <> (o.paid_at IS NOT NULL)"
                "   OR (SELECT COUNT(*) FROM order_items i WHERE i.order_id = o.id) <> 2"))
            .toLongLong();
    if (bad)
        return QStringLiteral("%1 orders half-written").arg(bad);
    // The query above starts from orders and cannot see lines whose order is gone.
    if (db.scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM order_items WHERE order_id NOT IN (SELECT id FROM orders)"))
            .toLongLong())
        return QStringLiteral("lines without an order");
    // Joined into one value so that only all-old or all-new passes; "020 2222|Old street|20000"
    // matches neither.
    const QVariant phone =
        db.scalar(QStringLiteral("SELECT phone || '|' || address || '|' || usd_rate FROM shop"));
    if (phone != QStringLiteral("020 1111|Old street|20000") &&
        phone != QStringLiteral("020 2222|New street|21000"))
        return QStringLiteral("shop row half-saved: ") + phone.toString();
    return {};
}

// Every order in this test uses this cart; inconsistency() expects exactly its two lines, so
// change both together.
QList<CartItem> twoLines()
{
    return {cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 2),
            cartLine(menuItem(QStringLiteral("2"), QStringLiteral("Tea"), 12000), 1)};
}

using Operation = std::function<void(Database&, const Sale&)>;

} // namespace

// Needed for the QFETCH columns, and it has to stand outside the unnamed namespace because it
// specialises a Qt template.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class WriteFaultsTest : public QObject
{
    Q_OBJECT

private:
    QString m_template;
    QTemporaryDir m_templateDir;

    // A seeded file with the old shop row and one pending order of two lines.
    Sale prepare(const QString& path)
    {
        // The empty suffix is the database itself: QFile::copy does not overwrite. A leftover -wal
        // could otherwise be replayed into the fresh copy.
        for (const QString& suffix :
             {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-walid")})
            QFile::remove(path + suffix);
        QFile::copy(m_template, path);
        // Callers arm a fault only after this returns, so the preparation's own writes are neither
        // failed nor counted.
        auto db = DatabaseHelper::openAt(path);
        OrderService orders(*db);
        const Order order = orders.createOrder(twoLines(), {}, {}, 1, 0);
        return {order.id.toLongLong(), order.items[1].id->toLongLong()};
    }

private slots:
    void initTestCase()
    {
        // Comes before the first openAt, or the template's connection would bypass the wrapper.
        installFaultyFiles();
        m_template = QDir(m_templateDir.path()).filePath(QStringLiteral("template.db"));
        auto db = DatabaseHelper::openAt(m_template);
        Seed::seedIfEmpty(*db, QStringLiteral("owner-pass"));
        // These are the old values inconsistency() accepts.
        db->execute(
            QStringLiteral("UPDATE shop SET phone = '020 1111', address = 'Old street', usd_rate = 20000"));
    }

    void everyFailedWriteLeavesWholeOrNothing_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Fault>("fault");
        const QList<QPair<const char*, Operation>> operations = {
            {"createOrder",
             [](Database& db, const Sale&) { OrderService(db).createOrder(twoLines(), {}, {}, 1, 5000); }},
            {"payOrder",
             [](Database& db, const Sale& s) {
                 OrderService(db).payOrder(s.orderId, QStringLiteral("cash"), 1);
             }},
            {"cancelOrderItem",
             [](Database& db, const Sale& s) { OrderService(db).cancelOrderItem(s.lineId); }},
            {"settings save",
             [](Database& db, const Sale&) {
                 // Changes three fields in one save, so a partial save shows up as a mix; the
                 // values have to match the new row in inconsistency().
                 ShopSettingsService service(db);
                 service.load();
                 ShopSettings next = *service.settings();
                 next.phone = QStringLiteral("020 2222");
                 next.address = QStringLiteral("New street");
                 next.usdRate = 21000;
                 service.updateSettings(next);
             }},
        };
        const QList<QPair<const char*, Fault>> faults = {{"I/O error on write", Fault::WriteIo},
                                                         {"disk full", Fault::WriteFull},
                                                         {"I/O error on sync", Fault::SyncIo}};
        // Four operations times three faults give twelve rows.
        for (const auto& [name, op] : operations)
            for (const auto& [faultName, fault] : faults)
                QTest::addRow("%s, %s", name, faultName) << op << fault;
    }

    void everyFailedWriteLeavesWholeOrNothing()
    {
        QFETCH(Operation, operation);
        QFETCH(Fault, fault);
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();

        // First count what the operation writes and syncs, then fail each one in turn. Under
        // synchronous = FULL each commit syncs the log; the count includes the clean close's
        // checkpoint, which must survive a failure too.
        int total = 0;
        {
            const Sale sale = prepare(path);
            auto db = DatabaseHelper::openAt(path);
            // Reset after the open, so only the operation and the close are numbered, just as in
            // the failing runs below.
            g_faults = {};
            operation(*db, sale);
            db->close();
            total = fault == Fault::SyncIo ? g_faults.syncs : g_faults.writes;
        }
        // With nothing to fail the loop would not run and the row would pass without checking
        // anything.
        if (total == 0)
            QSKIP("this operation makes no call of this kind");

        int failures = 0;
        for (int n = 1; n <= total; ++n) {
            // A fresh file each round makes call n the same call as in the counting run.
            const Sale sale = prepare(path);
            auto db = DatabaseHelper::openAt(path);
            g_faults = {};
            g_faults.failAt = n;
            g_faults.kind = fault;
            QString error;
            try {
                operation(*db, sale);
            } catch (const Error& e) {
                error = e.message();
            }
            // The close (the checkpoint into the file) may be where the fault lands.
            try {
                db->close();
            } catch (const Error& e) {
                // Replaces an error of the operation itself; either has to pass the wording check.
                error = e.message();
            }
            // Read before the reset clears it. Disarming comes before db.reset() so that neither
            // the destructor nor the reopen meets a fault.
            const bool fired = g_faults.fired;
            g_faults = {};
            db.reset();
            // A fault without an error is allowed, for example in a checkpoint whose content is
            // still in the log, so it is counted, not required.
            if (!error.isEmpty()) {
                ++failures;
                QVERIFY2(error.contains(QStringLiteral("disk")) || error.contains(QStringLiteral("I/O")),
                         qPrintable(QStringLiteral("unclear error at %1: %2").arg(n).arg(error)));
            }
            QVERIFY2(fired || error.isEmpty(), "an error without a fault");

            // After a restart: whole or absent, and the next sale is stored.
            auto reopened = DatabaseHelper::openAt(path);
            const QString problem = inconsistency(*reopened);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("fault at %1: %2").arg(n).arg(problem)));
            // Proves the file still takes writes, not just that it reads well.
            OrderService(*reopened).createOrder(twoLines(), {}, {}, 1, 0);
            QVERIFY(inconsistency(*reopened).isEmpty());
            reopened.reset();
        }
        qInfo("%d of %d injected faults were reported", failures, total);
    }

    // Without a restart: after a failed write the same connection takes the next sale.
    void theProgramKeepsRunningAfterAFailedWrite()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const Sale sale = prepare(path);
        auto db = DatabaseHelper::openAt(path);
        OrderService orders(*db);
        g_faults = {};
        // Fails the very first write of the sale.
        g_faults.failAt = 1;
        g_faults.kind = Fault::WriteFull;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, orders.createOrder(twoLines(), {}, {}, 1, 0));
        g_faults = {};
        // The failed call has to roll back itself; an open transaction would swallow the next
        // sale.
        QVERIFY(!db->inTransaction());
        // The one order is the pending one from prepare(); the retried sale below makes it two.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toInt(), 1);
        orders.createOrder(twoLines(), {}, {}, 1, 0);
        QVERIFY(orders.payOrder(sale.orderId, QStringLiteral("cash"), 1));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toInt(), 2);
        QVERIFY(inconsistency(*db).isEmpty());
    }
};

QTEST_GUILESS_MAIN(WriteFaultsTest)
#include "write_faults_test.moc"
