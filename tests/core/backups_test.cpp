// Daily backups and the zolvo-db tool: consistent copies while the program writes, checked
// before they count, the newest 30 kept, and a restore that never deletes the current file.
#include "db/backup_job.h"
#include "db/backups.h"
#include "db/database_helper.h"
#include "db/storage_room.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

struct ToolRun
{
    int code = -1;
    QString out;
    QString err;
};

ToolRun runTool(const TempDataFolder& folder, const QStringList& args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), folder.appData());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ZOLVO_DB_TOOL), args);
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

qint64 tablesIn(const QString& path)
{
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toLongLong();
}

} // namespace

class BackupsTest : public QObject
{
    Q_OBJECT

private slots:
    void backupIsAConsistentCheckedCopyWhileTheProgramWrites()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = DatabaseHelper::openAt(path);
        addTables(*db, 50, QStringLiteral("T"));
        // A transaction still open in the program is not part of the copy.
        Transaction open(*db);
        addTables(*db, 5, QStringLiteral("U"));
        const QDate day(2026, 12, 15);
        QVERIFY(Backups::due(path, day));
        QFuture<Backups::Outcome> running = Backups::backupInBackground(path, day);
        running.waitForFinished();
        const Backups::Outcome outcome = running.result();
        QVERIFY2(outcome.ok, qPrintable(outcome.text));
        QCOMPARE(QFileInfo(outcome.text).fileName(), QStringLiteral("zolvo-20261215.db"));
        QCOMPARE(QFileInfo(outcome.text).dir().dirName(), QStringLiteral("backups"));
        QVERIFY(!Backups::due(path, day));
        QCOMPARE(tablesIn(outcome.text), 50);
        QVERIFY(Backups::verifyCopy(outcome.text).isEmpty());
        // One self-contained file: nothing beside it.
        QCOMPARE(QDir(Backups::folder(path)).entryList(QDir::Files),
                 QStringList{QStringLiteral("zolvo-20261215.db")});
        open.commit();
    }

    // The program's own backup goes a few pages at a time between taps: writes made through
    // the connection meanwhile land in the copy, zolvo-db's backup waits for the lock, and a
    // copy dropped half-way leaves the day's earlier backup as it was and nothing beside it.
    void aCopyInStepsTakesTheWritesMadeMeanwhile()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = DatabaseHelper::openAt(path);
        {
            Transaction tx(*db);
            for (int i = 0; i < 400; ++i)
                db->execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                            {QStringLiteral("T%1").arg(i), QString(2000, u'x')});
            tx.commit();
        }
        const QDate day(2026, 12, 15);
        const QString earlier = Backups::backupNow(path, day);
        const QByteArray earlierSum = fileSha256(earlier);

        std::unique_ptr<BackupJob> job = BackupJob::start(*db, day);
        QVERIFY(job);
        QVERIFY(!BackupJob::start(*db, day)); // one backup at a time
        int steps = 0;
        while (!job->step(8)) {
            if (++steps % 10 == 0)
                addTables(*db, 1, QStringLiteral("during-%1-").arg(steps));
        }
        QVERIFY2(steps >= 20, "the copy should take many steps");
        QCOMPARE(fileSha256(earlier), earlierSum); // untouched until the new copy is checked
        addTables(*db, 1, QStringLiteral("after-copy"));
        QCOMPARE(job->finish(), earlier);
        QCOMPARE(tablesIn(earlier), 400 + steps / 10);
        QVERIFY(Backups::verifyCopy(earlier).isEmpty());
        QVERIFY(!Backups::due(path, day));

        // Dropped half-way: the day's copy stays, the temporary file goes, the next start redoes it.
        const QByteArray keptSum = fileSha256(earlier);
        job = BackupJob::start(*db, day);
        QVERIFY(job);
        QVERIFY(!job->step(8));
        QVERIFY(QFileInfo::exists(job->partPath()));
        const QString part = job->partPath();
        job.reset();
        QVERIFY(!QFileInfo::exists(part));
        QCOMPARE(fileSha256(earlier), keptSum);
        QCOMPARE(QDir(Backups::folder(path)).entryList({QStringLiteral("zolvo-*")}, QDir::Files),
                 QStringList{QFileInfo(earlier).fileName()});
        QVERIFY(Backups::due(path, day));
    }

    // Copies written one after another within a week: the seven newest, and the newest of the
    // rest as the week's copy.
    void copiesOfOneWeekKeepTheNewest()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        DatabaseHelper::openAt(path);
        const QDate first(2026, 10, 1);
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 33; ++i) {
            QFile file(Backups::backupNow(path, first.addDays(i)));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(qint64{60} * (i - 33)), QFileDevice::FileModificationTime));
        }
        const QStringList kept = Backups::list(path);
        QCOMPARE(kept.size(), Backups::kKeepDaily + 1);
        QVERIFY(kept.first().endsWith(QStringLiteral("zolvo-20261102.db")));
        QVERIFY(kept.last().endsWith(QStringLiteral("zolvo-20261026.db")));
    }

    void aFailedBackupKeepsTheDaysEarlierCopy()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const QDate day(2026, 12, 15);
        {
            auto db = DatabaseHelper::openAt(path);
            Backups::backupNow(path, day);
        }
        const QString earlier = QDir(Backups::folder(path)).filePath(Backups::fileName(day));
        const QByteArray before = fileSha256(earlier);
        writeDamagedDatabase(path);
        QVERIFY_THROWS_EXCEPTION(StateError, Backups::backupNow(path, day));
        QCOMPARE(fileSha256(earlier), before);
        QVERIFY(QDir(Backups::folder(path)).entryList({QStringLiteral("*.part*")}, QDir::Files).isEmpty());
    }

    // Two backups at once (the program's and zolvo-db's, or two zolvo-db): each is whole and
    // checked, they never share a temporary file, and the day's copy is there throughout.
    void simultaneousBackupsNeverLoseTheDaysCopy()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = DatabaseHelper::openAt(path);
        addTables(*db, 200, QStringLiteral("T"));
        const QDate day(2026, 12, 15);
        const QString daysCopy = QDir(Backups::folder(path)).filePath(Backups::fileName(day));
        Backups::backupNow(path, day);
        for (int pair = 0; pair < 10; ++pair) {
            QFuture<Backups::Outcome> a = Backups::backupInBackground(path, day);
            QFuture<Backups::Outcome> b = Backups::backupInBackground(path, day);
            while (!a.isFinished() || !b.isFinished())
                QVERIFY2(QFileInfo::exists(daysCopy), "the day's copy was gone while backups ran");
            QVERIFY2(a.result().ok, qPrintable(a.result().text));
            QVERIFY2(b.result().ok, qPrintable(b.result().text));
        }
        QCOMPARE(Backups::verifyCopy(daysCopy), QString());
        QCOMPARE(tablesIn(daysCopy), 200);
        QCOMPARE(QDir(Backups::folder(path)).entryList(QDir::Files), QStringList{Backups::fileName(day)});
    }

    // A bounded set: the copies written over the last two months (one a day), then one more with
    // the clock set back, so it is named before all of them: the new one is kept, the six
    // written most recently before it, and the newest of each of the four weeks before those.
    void backupsKeepABoundedSet()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        DatabaseHelper::openAt(path);
        const QDate later(2026, 10, 1);
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 60; ++i) {
            const QString written = Backups::backupNow(path, later.addDays(i));
            QFile file(written);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Written over the past two months, the oldest first.
            QVERIFY(file.setFileTime(now.addDays(i - 60), QFileDevice::FileModificationTime));
        }
        const QString written = Backups::backupNow(path, QDate(2025, 1, 1));
        QStringList expected{written};
        for (int i = 59; i >= 54; --i)
            expected << QDir(Backups::folder(path)).filePath(Backups::fileName(later.addDays(i)));
        QSet<int> weeks;
        for (int i = 53; i >= 0 && weeks.size() < Backups::kKeepWeekly; --i) {
            int year = 0;
            const int week = now.addDays(i - 60).date().weekNumber(&year);
            if (weeks.contains(year * 100 + week))
                continue;
            weeks.insert(year * 100 + week);
            expected << QDir(Backups::folder(path)).filePath(Backups::fileName(later.addDays(i)));
        }
        QStringList kept = Backups::list(path);
        kept.sort();
        expected.sort();
        QCOMPARE(kept, expected);
        QCOMPARE(kept.size(), Backups::kKeepDaily + Backups::kKeepWeekly);
    }

    // A copy that would leave the disk without the room sales need is not begun, and says so;
    // the copies already there stay.
    void backupThatDoesNotFitIsSkipped()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        DatabaseHelper::openAt(path);
        const QString earlier = Backups::backupNow(path, QDate(2026, 12, 1));
        StorageRoom::overrideFloor(qint64{1} << 60); // no disk has that much room
        struct Restore
        {
            ~Restore() { StorageRoom::overrideFloor(std::nullopt); }
        } restore;
        QString error;
        try {
            Backups::backupNow(path, QDate(2026, 12, 2));
        } catch (const StateError& e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QStringLiteral("backup skipped: the copy")), qPrintable(error));
        QCOMPARE(Backups::list(path), QStringList{earlier});
        QCOMPARE(QDir(Backups::folder(path)).entryList({QStringLiteral("*.part*")}, QDir::Files),
                 QStringList());
        // The program's own background copy is not begun either.
        QVERIFY_THROWS_EXCEPTION(StateError,
                                 BackupJob::start(*DatabaseHelper::openAt(path), QDate(2026, 12, 2)));
        QCOMPARE(Backups::list(path), QStringList{earlier});
    }

    void toolBackupListCheckAndRestore()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        QCOMPARE(runTool(folder, {QStringLiteral("check")}).code, 1); // no file: not created either
        QVERIFY(!QFileInfo::exists(path));
        {
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 10, QStringLiteral("A"));
        }

        ToolRun run = runTool(folder, {QStringLiteral("backup")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QString backup = Backups::list(path).value(0);
        QVERIFY(run.out.contains(backup));
        run = runTool(folder, {QStringLiteral("list")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.contains(QFileInfo(backup).fileName()));
        run = runTool(folder, {QStringLiteral("check")});
        QVERIFY2(run.code == 0 && run.out.startsWith(QStringLiteral("ok")), qPrintable(run.out + run.err));

        // The day goes on and the program crashes: its log holds the afternoon's sales.
        {
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 5, QStringLiteral("B"));
            db->closeUntouched();
        }
        const QByteArray current = fileSha256(path);
        const QByteArray currentLog = fileSha256(path + QStringLiteral("-wal"));

        // Refused while the program runs.
        {
            QLockFile running(Backups::programLockPath(path));
            QVERIFY(running.tryLock(0));
            run = runTool(folder, {QStringLiteral("restore"), backup});
            QCOMPARE(run.code, 1);
            QVERIFY(run.err.contains(QStringLiteral("running")));
            QCOMPARE(fileSha256(path), current);
        }
        QCOMPARE(runTool(folder, {QStringLiteral("restore")}).code, 2);
        QCOMPARE(runTool(folder, {QStringLiteral("restore"), path + QStringLiteral("-nothing")}).code, 1);

        run = runTool(folder, {QStringLiteral("restore"), backup});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(tablesIn(path), 10);
        // Nothing deleted: the file and its log moved aside together, byte for byte.
        const QStringList aside =
            QDir(folder.dataFolder()).entryList({QStringLiteral("zolvo.db*.before-restore-*")});
        QCOMPARE(aside.size(), 3);
        for (const QString& name : aside) {
            const QString full = QDir(folder.dataFolder()).filePath(name);
            if (name.startsWith(QStringLiteral("zolvo.db.before")))
                QCOMPARE(fileSha256(full), current);
            else if (name.startsWith(QStringLiteral("zolvo.db-wal.")))
                QCOMPARE(fileSha256(full), currentLog);
        }
        // The program opens the restored file; no stale log comes along.
        QCOMPARE(DatabaseHelper::openAt(path)->scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toInt(),
                 10);
    }

    void toolRefusesToRestoreADamagedBackup()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        DatabaseHelper::openAt(path).reset();
        const QString damaged = QDir(folder.appData()).filePath(QStringLiteral("damaged.db"));
        writeDamagedDatabase(damaged);
        const QByteArray before = fileSha256(path);
        const ToolRun run = runTool(folder, {QStringLiteral("restore"), damaged});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains(QStringLiteral("integrity check failed")));
        QCOMPARE(fileSha256(path), before);
    }
};

QTEST_GUILESS_MAIN(BackupsTest)
#include "backups_test.moc"
