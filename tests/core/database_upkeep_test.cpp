// The check a big file gets after the window is up, and the backups around the running program.
#include "db/backups.h"
#include "db/database_helper.h"
#include "db/database_upkeep.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QSignalSpy>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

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
        QVERIFY_THROWS_EXCEPTION(StateError, db->execute(QStringLiteral("DELETE FROM tables")));

        DatabaseUpkeep upkeep(*db);
        QSignalSpy passed(&upkeep, &DatabaseUpkeep::checkSucceeded);
        QSignalSpy written(&upkeep, &DatabaseUpkeep::backupWritten);
        upkeep.start();
        QVERIFY(passed.wait(30000));
        QVERIFY(upkeep.checkPassed());
        db->execute(QStringLiteral("INSERT INTO tables (number) VALUES ('after')"));
        QVERIFY(written.count() == 1 || written.wait(30000));
        QCOMPARE(QFileInfo(written.at(0).at(0).toString()).fileName(),
                 Backups::fileName(QDate::currentDate()));
        // Not due again the same day at start; at a clean exit it is written again, with the new row.
        upkeep.finishAtExit();
        Database copy(written.at(0).at(0).toString(), Database::Mode::ReadOnly);
        QCOMPARE(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE number = 'after'")).toInt(),
                 1);
    }

    void failedCheckClosesTheFileUntouchedAndWritesNoBackup()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const QByteArray before = writeDamagedDatabase(path);
        Database db(path);
        db.holdWrites(DatabaseHelper::kCheckingMessage); // as a deferred open leaves it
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
