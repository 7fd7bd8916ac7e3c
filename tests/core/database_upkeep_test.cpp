// The check a big file gets after the window is up, and the backups around the running program.
#include "db/backups.h"
#include "db/database_helper.h"
#include "db/database_upkeep.h"
#include "db/seed.h"
#include "sales_fixture.h"
#include "services/auth_service.h"
#include "services/order_service.h"
#include "test_env.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// A file of a few hundred pages, so a copy one page per step takes many steps.
std::shared_ptr<SqliteDatabase> openWithSomeTrade(const QString& path)
{
    auto db = DatabaseHelper::openAt(path);
    Transaction tx(*db);
    for (int i = 0; i < 300; ++i)
        db->execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                    {QStringLiteral("T%1").arg(i), QString(2000, u'x')});
    tx.commit();
    return db;
}

int rowsIn(const QString& backup, const char* number)
{
    SqliteDatabase copy(backup, SqliteDatabase::Mode::ReadOnly);
    return copy
        .scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE number = ?"), {QString::fromUtf8(number)})
        .toInt();
}

QStringList temporaryCopies(const QString& path)
{
    return QDir(Backups::folder(path)).entryList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden);
}

const QString kOwnerPassword = QStringLiteral("owner-pass-1");

// A seeded file big enough that the start-up open leaves its check to the background, opened so.
std::shared_ptr<SqliteDatabase> openBigFileDeferred(const QString& path)
{
    {
        auto db = DatabaseHelper::openAt(path);
        Seed::seedIfEmpty(*db, kOwnerPassword);
        growPastOpenCheck(*db);
    }
    return DatabaseHelper::openAt(path, DatabaseHelper::IntegrityCheck::Deferred);
}

// A check slowed down (the test hook) so that the test acts while it runs.
DatabaseUpkeep::Timing slowCheck(std::chrono::microseconds pause)
{
    DatabaseUpkeep::Timing timing;
    timing.checkPause = pause;
    return timing;
}

QString readLogText()
{
    QFile f(StartupLog::path());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

qint64 ordersIn(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong();
}

// Backups as soon as the program is quiet, one page per step.
DatabaseUpkeep::Timing eagerTiming()
{
    DatabaseUpkeep::Timing timing;
    timing.stepPause = std::chrono::milliseconds(1);
    timing.quiet = std::chrono::milliseconds(0);
    timing.refreshGap = std::chrono::milliseconds(0);
    timing.stepPages = 1;
    return timing;
}

} // namespace

class DatabaseUpkeepTest : public QObject
{
    Q_OBJECT

private slots:
    void bigFileIsCheckedAfterTheOpenThenBackedUp()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        {
            auto db = DatabaseHelper::openAt(path);
            Transaction tx(*db);
            for (int i = 0; i < 2200; ++i) // about 9 MB: above the size checked while opening
                db->execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                            {QString::number(i), QString(4000, u'x')});
            tx.commit();
        }
        QVERIFY(QFileInfo(path).size() > DatabaseHelper::kOpenCheckLimitBytes);

        auto db = DatabaseHelper::openAt(path, DatabaseHelper::IntegrityCheck::Deferred);
        QVERIFY(DatabaseHelper::checkPending(*db));
        db->execute(QStringLiteral("INSERT INTO tables (number) VALUES ('before the check')"));

        DatabaseUpkeep upkeep(*db);
        QSignalSpy passed(&upkeep, &DatabaseUpkeep::checkSucceeded);
        QSignalSpy written(&upkeep, &DatabaseUpkeep::backupWritten);
        upkeep.start();
        QVERIFY(passed.wait(30000));
        QVERIFY(upkeep.checkPassed());
        QVERIFY(!DatabaseHelper::checkPending(*db));
        db->execute(QStringLiteral("INSERT INTO tables (number) VALUES ('after')"));
        QVERIFY(written.count() == 1 || written.wait(30000));
        QCOMPARE(QFileInfo(written.at(0).at(0).toString()).fileName(),
                 Backups::fileName(QDate::currentDate()));
        // Not due again the same day at start; at a clean exit it is written again, with the new row.
        upkeep.finishAtExit();
        SqliteDatabase copy(written.at(0).at(0).toString(), SqliteDatabase::Mode::ReadOnly);
        QCOMPARE(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE number = 'after'")).toInt(),
                 1);
    }

    // Sales made after the day's backup reach a new copy once the program is quiet, without an
    // exit and without holding the window: the copy goes a page at a time on the event loop.
    void changesAreBackedUpOnceTheProgramIsQuiet()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = openWithSomeTrade(path);
        const QString backup = Backups::backupNow(path);
        DatabaseUpkeep upkeep(*db, eagerTiming());
        QSignalSpy started(&upkeep, &DatabaseUpkeep::backupStarted);
        QSignalSpy written(&upkeep, &DatabaseUpkeep::backupWritten);
        upkeep.start();
        QTest::qWait(100);
        QCOMPARE(started.count(), 0); // nothing new since the day's copy
        db->execute(QStringLiteral("INSERT INTO tables (number) VALUES ('sold later')"));
        QVERIFY(written.wait(30000));
        QCOMPARE(started.count(), 1);
        QCOMPARE(written.at(0).at(0).toString(), backup);
        QCOMPARE(rowsIn(backup, "sold later"), 1);
        QVERIFY(temporaryCopies(path).isEmpty());
        // Up to date: the exit has nothing to write.
        upkeep.finishAtExit();
        QCOMPARE(written.count(), 1);
    }

    // An exit while the background copy is half-way takes no time for it: the day's earlier
    // copy stays whole, the temporary file goes, and the next start writes the new copy first
    // thing, with the sale the earlier one lacks.
    void exitDuringABackgroundBackupKeepsTheEarlierCopyAndTheNextStartFinishesIt()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = openWithSomeTrade(path);
        const QString backup = Backups::backupNow(path);
        const QByteArray earlier = fileSha256(backup);
        {
            DatabaseUpkeep::Timing timing = eagerTiming();
            timing.exitBudget = std::chrono::milliseconds(0);
            DatabaseUpkeep upkeep(*db, timing);
            QSignalSpy started(&upkeep, &DatabaseUpkeep::backupStarted);
            QSignalSpy written(&upkeep, &DatabaseUpkeep::backupWritten);
            upkeep.start();
            db->execute(QStringLiteral("INSERT INTO tables (number) VALUES ('last sale')"));
            QVERIFY(started.wait(30000));
            QTRY_VERIFY(!temporaryCopies(path).isEmpty());
            QVERIFY(upkeep.backupRunning());
            upkeep.finishAtExit();
            QVERIFY(!upkeep.backupRunning());
            QCOMPARE(written.count(), 0);
        }
        QCOMPARE(fileSha256(backup), earlier);
        QCOMPARE(rowsIn(backup, "last sale"), 0);
        QVERIFY(temporaryCopies(path).isEmpty());
        QVERIFY(Backups::due(path));

        // The next start.
        DatabaseUpkeep next(*db);
        QSignalSpy written(&next, &DatabaseUpkeep::backupWritten);
        next.start();
        QVERIFY(written.wait(30000));
        QCOMPARE(written.at(0).at(0).toString(), backup);
        QCOMPARE(rowsIn(backup, "last sale"), 1);
        QVERIFY(Backups::verifyCopy(backup).isEmpty());
        QVERIFY(!Backups::due(path));
        QVERIFY(temporaryCopies(path).isEmpty());
    }

    // The check only reads, on a connection of its own: a cashier's sign-in and sale go through
    // while it runs, and it passes afterwards with them in the file.
    void salesAndSignInsGoOnWhileTheCheckRuns()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = openBigFileDeferred(path);
        QVERIFY(QFileInfo(path).size() > DatabaseHelper::kOpenCheckLimitBytes);
        QVERIFY(DatabaseHelper::checkPending(*db));

        DatabaseUpkeep upkeep(*db, slowCheck(std::chrono::milliseconds(40)));
        QSignalSpy passed(&upkeep, &DatabaseUpkeep::checkSucceeded);
        upkeep.start();
        QVERIFY(upkeep.checkRunning());
        AuthService auth(*db);
        QVERIFY(QCoro::waitFor(auth.login(QStringLiteral("owner"), kOwnerPassword)));
        OrderService orders(*db);
        const QList<CartItem> cart = {
            cartLine(menuItem(QStringLiteral("coffee"), QStringLiteral("Coffee"), 15000), 2)};
        const Order sold = orders.createOrder(cart, {}, {}, auth.userId(), 0, QStringLiteral("during-check"));
        QVERIFY(orders.payOrder(sold.id.toLongLong(), QStringLiteral("cash"), auth.userId()));
        // All of it while the check still ran.
        QVERIFY(upkeep.checkRunning());
        QCOMPARE(passed.count(), 0);

        QVERIFY(passed.wait(120000));
        QVERIFY(upkeep.checkPassed());
        QVERIFY(!DatabaseHelper::checkPending(*db));
        QCOMPARE(ordersIn(*db), 1);
        upkeep.finishAtExit();
    }

    // A quit while the check runs does not wait for it: the check is interrupted, nothing is
    // reported about the file, and the sale made meanwhile stays in the log beside the untouched
    // file. The next start checks the file again and finds the sale.
    void exitDuringTheCheckStopsItAndLeavesTheFileAsItWas()
    {
        TempDataFolder folder;
        StartupLog::init();
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = openBigFileDeferred(path);
        const QByteArray before = fileSha256(path);
        {
            // Slow enough that the check would run for minutes.
            DatabaseUpkeep upkeep(*db, slowCheck(std::chrono::milliseconds(500)));
            QSignalSpy passed(&upkeep, &DatabaseUpkeep::checkSucceeded);
            QSignalSpy failed(&upkeep, &DatabaseUpkeep::checkFailed);
            upkeep.start();
            OrderService(*db).createOrder(
                {cartLine(menuItem(QStringLiteral("tea"), QStringLiteral("Tea"), 12000), 1)}, {}, {}, {}, 0);
            QTest::qWait(200);
            QVERIFY(upkeep.checkRunning());
            QElapsedTimer exit;
            exit.start();
            upkeep.finishAtExit();
            qInfo("exit during the check took %lld ms", exit.elapsed());
            QVERIFY(!upkeep.checkRunning());
            QVERIFY(!upkeep.checkPassed());
            QTest::qWait(50);
            QCOMPARE(passed.count(), 0);
            QCOMPARE(failed.count(), 0);
        }
        QVERIFY(readLogText().contains(QStringLiteral("exit: integrity check stopped")));
        db.reset();
        QCOMPARE(fileSha256(path), before);
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(Backups::list(path).isEmpty());

        db = DatabaseHelper::openAt(path, DatabaseHelper::IntegrityCheck::Deferred);
        QVERIFY(DatabaseHelper::checkPending(*db));
        DatabaseUpkeep next(*db);
        QSignalSpy passed(&next, &DatabaseUpkeep::checkSucceeded);
        next.start();
        QVERIFY(passed.wait(60000));
        QCOMPARE(ordersIn(*db), 1);
        next.finishAtExit();
    }

    void failedCheckClosesTheFileUntouchedAndWritesNoBackup()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const QByteArray before = writeDamagedDatabase(path);
        SqliteDatabase db(path);
        DatabaseHelper::deferCheck(db); // as a deferred open leaves it
        DatabaseUpkeep upkeep(db);
        QSignalSpy failed(&upkeep, &DatabaseUpkeep::checkFailed);
        upkeep.start();
        QVERIFY(failed.wait(30000));
        QVERIFY(failed.at(0).at(0).toString().startsWith(QStringLiteral("SQLite integrity_check failed: ")));
        QVERIFY(!db.isOpen());
        upkeep.finishAtExit();
        QCOMPARE(fileSha256(path), before);
        QVERIFY(Backups::list(path).isEmpty());
    }

    void failedBackupIsReportedAndTheProgramGoesOn()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = DatabaseHelper::openAt(path);
        // A file where the backups folder should be.
        QFile blocker(Backups::folder(path));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseUpkeep upkeep(*db);
        QSignalSpy failed(&upkeep, &DatabaseUpkeep::backupFailed);
        upkeep.start();
        QVERIFY(failed.wait(30000));
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("backups")));
        db->execute(QStringLiteral("INSERT INTO tables (number) VALUES ('still selling')"));
    }
};

QTEST_GUILESS_MAIN(DatabaseUpkeepTest)
#include "database_upkeep_test.moc"
