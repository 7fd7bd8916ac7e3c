// Opening the database: files the program must refuse before it writes a byte, write-ahead logs
// that belong to another file, and writes going on while the integrity check still runs.
#include "db/check_control.h"
#include "db/database_helper.h"
#include "db/schema.h"
#include "db/wal_identity.h"
#include "file_size_limit.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <unistd.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

QString walOf(const QString& path)
{
    return path + QStringLiteral("-wal");
}

qint64 countTables(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables")).toLongLong();
}

// Adds n dining tables in one transaction each, as sales would arrive.
// Ends the connection the way a killed process does: the log stays beside the file, unfolded.
void crash(std::shared_ptr<SqliteDatabase> db)
{
    db->closeUntouched();
}

QString openError(const QString& path)
{
    try {
        DatabaseHelper::openAt(path);
    } catch (const StateError& e) {
        return e.message();
    }
    return {};
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.unused-*")}, QDir::Files);
}

} // namespace

class DatabaseOpenTest : public QObject
{
    Q_OBJECT

private slots:
    void ownLogAfterACrashIsKept()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        auto db = DatabaseHelper::openAt(path);
        addTables(*db, 20, QStringLiteral("T"));
        crash(db);
        QVERIFY(WalIdentity::readHeader(walOf(path)));
        auto again = DatabaseHelper::openAt(path);
        QCOMPARE(countTables(*again), 20);
    }

    // The record of which log belongs is written beside the file; a full disk while writing it
    // must never make the program take its own log for a foreign one at the next start.
    void ownLogIsKeptWhenTheRecordCouldNotBeWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("disk full at a clean exit") << "full-disk-exit";
        QTest::addRow("empty record after a crash") << "empty-record";
        QTest::addRow("unreadable record after a crash") << "garbage-record";
    }

    void ownLogIsKeptWhenTheRecordCouldNotBeWritten()
    {
        QFETCH(QString, kind);
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        {
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 10, QStringLiteral("A"));
        }
        auto db = DatabaseHelper::openAt(path);
        addTables(*db, 3, QStringLiteral("S"));
        if (kind == u"full-disk-exit") {
            // Nothing can grow: the exit's fold into the file fails, the log stays, and the
            // record's rewrite fails too.
            FileSizeLimit full(0);
            db.reset();
        } else {
            crash(db);
            QFile record(WalIdentity::recordPath(path));
            QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == u"garbage-record")
                record.write(QByteArray(40, '\xff'));
        }
        QVERIFY(WalIdentity::readHeader(walOf(path)));

        QCOMPARE(openError(path), QString());
        auto again = DatabaseHelper::openAt(path);
        QCOMPARE(countTables(*again), 13);
        QVERIFY(leftovers(folder.dataFolder()).isEmpty());
    }

    void cleanCloseLeavesNoLog()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        {
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 5, QStringLiteral("T"));
        }
        QVERIFY(!QFileInfo::exists(walOf(path)));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
        QCOMPARE(countTables(*DatabaseHelper::openAt(path)), 5);
    }

    // A log copied in from another database, or left from before a backup was copied over the
    // file: never applied, moved aside, the file unchanged, and the next start opens the file as
    // it stands.
    void foreignLogsAreMovedAsideUnapplied_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("log of another database") << "foreign";
        QTest::addRow("stale log after a backup was copied over the file") << "stale";
        QTest::addRow("log found after a clean close") << "after-clean-close";
        QTest::addRow("log without any record") << "no-record";
    }

    void foreignLogsAreMovedAsideUnapplied()
    {
        QFETCH(QString, kind);
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const QString other = QDir(folder.appData()).filePath(QStringLiteral("other.db"));
        const qint64 expected = 10;
        {
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 10, QStringLiteral("A"));
        }
        if (kind == u"stale") {
            QFile::copy(path, other); // the owner's backup of this morning
            {
                auto db = DatabaseHelper::openAt(path);
                addTables(*db, 280, QStringLiteral("B"));
            }
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 10, QStringLiteral("C"));
            crash(db);
            QFile::remove(path);
            QFile::copy(other, path); // restored by hand while the log stayed
        } else {
            auto foreign = DatabaseHelper::openAt(other);
            addTables(*foreign, 300, QStringLiteral("F"));
            crash(foreign);
            if (kind == u"foreign") {
                // Our file was in use (its record says open) when the foreign log arrived.
                auto db = DatabaseHelper::openAt(path);
                addTables(*db, 3, QStringLiteral("C"));
                crash(db);
                QFile::remove(walOf(path)); // its 3 rows are lost with it; the file holds 10
                QFile::remove(path + QStringLiteral("-shm"));
            }
            if (kind == u"no-record")
                QFile::remove(WalIdentity::recordPath(path));
            QVERIFY(QFile::copy(walOf(other), walOf(path)));
        }
        // What the file holds on its own, before any log: the hash must stay.
        const QByteArray before = fileSha256(path);

        const QString error = openError(path);
        QVERIFY2(error.contains(QStringLiteral("does not belong")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("NOT applied")), qPrintable(error));
        QCOMPARE(fileSha256(path), before);
        QVERIFY(!QFileInfo::exists(walOf(path)));
        QCOMPARE(leftovers(folder.dataFolder()).filter(QStringLiteral("zolvo.db-wal.unused-")).size(), 1);

        auto db = DatabaseHelper::openAt(path);
        QCOMPARE(countTables(*db), expected);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE number LIKE 'F%'")).toInt(), 0);
    }

    // Files the program must refuse before writing: each with the words the owner reads and the
    // file's bytes unchanged.
    void unusableFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::addRow("newer schema version")
            << "newer"
            << QStringLiteral("newer version of Zolvo Lite (schema version %1").arg(Schema::kVersion + 1);
        QTest::addRow("missing table") << "missing-table"
                                       << "missing app_meta";
        QTest::addRow("missing index") << "missing-index"
                                       << "missing idx_orders_status";
        QTest::addRow("zeroed header") << "zeroed"
                                       << "is not a database file";
        QTest::addRow("foreign sqlite file") << "foreign-db"
                                             << "not this program's database";
        QTest::addRow("damaged page") << "damaged"
                                      << "SQLite integrity_check failed: ";
        QTest::addRow("truncated") << "truncated"
                                   << "SQLite integrity_check failed: ";
        QTest::addRow("read-only file") << "read-only"
                                        << "read-only";
    }

    void unusableFilesAreRefusedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        if (kind == u"damaged") {
            writeDamagedDatabase(path);
        } else if (kind == u"foreign-db") {
            SqliteDatabase other(path);
            other.executeScript(QStringLiteral("CREATE TABLE notes (x TEXT)"));
        } else {
            {
                auto db = DatabaseHelper::openAt(path);
                addTables(*db, 400, QStringLiteral("T"));
                if (kind == u"newer")
                    db->setUserVersion(Schema::kVersion + 1);
                else if (kind == u"missing-table")
                    db->executeScript(QStringLiteral("DROP TABLE app_meta"));
                else if (kind == u"missing-index")
                    db->executeScript(QStringLiteral("DROP INDEX idx_orders_status"));
            }
            QFile file(path);
            if (kind == u"zeroed") {
                QVERIFY(file.open(QIODevice::ReadWrite));
                file.write(QByteArray(100, '\0'));
            } else if (kind == u"truncated") {
                QVERIFY(file.resize(file.size() / 2));
            } else if (kind == u"read-only") {
                if (::geteuid() == 0)
                    QSKIP("root writes read-only files; the program-level table covers this as another user");
                QVERIFY(file.setPermissions(QFile::ReadOwner));
            }
        }
        const QByteArray before = fileSha256(path);
        const QString error = openError(path);
        QVERIFY2(error.contains(words), qPrintable(error));
        QCOMPARE(fileSha256(path), before);
    }

    void pathThatIsAFolderIsRefused()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        QVERIFY(QDir().mkpath(path));
        QVERIFY(openError(path).contains(QStringLiteral("is a folder")));
    }

    void emptyFileBecomesANewDatabase()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(DatabaseHelper::openAt(path)->userVersion(), Schema::kVersion);
    }

    void lockHeldByAnotherConnectionIsReported()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        DatabaseHelper::openAt(path).reset();
        SqliteDatabase other(path);
        other.executeScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                           "INSERT INTO tables (number) VALUES ('x')"));
        const QString error = openError(path);
        QVERIFY2(error.contains(QStringLiteral("locked by another program")), qPrintable(error));
    }

    // A deferred check holds nothing back: writes go into the log, and only once the check has
    // passed may the log reach the file (a close before that leaves the file as it was).
    void writesGoOnWhileTheCheckIsPending()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        {
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 3, QStringLiteral("T"));
        }
        const QByteArray before = fileSha256(path);
        {
            auto db = DatabaseHelper::openAt(path);
            DatabaseHelper::deferCheck(*db);
            QVERIFY(DatabaseHelper::checkPending(*db));
            addTables(*db, 1, QStringLiteral("X"));
            QCOMPARE(countTables(*db), 4);
        }
        QCOMPARE(fileSha256(path), before);

        auto db = DatabaseHelper::openAt(path);
        DatabaseHelper::deferCheck(*db);
        addTables(*db, 1, QStringLiteral("Y"));
        QFuture<QString> check = DatabaseHelper::checkInBackground(path);
        check.waitForFinished();
        QCOMPARE(check.result(), QStringLiteral("ok"));
        DatabaseHelper::finishDeferredCheck(*db, check.result());
        QVERIFY(!DatabaseHelper::checkPending(*db));
        QCOMPARE(countTables(*db), 5);
        db.reset();
        QVERIFY(fileSha256(path) != before);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
    }

    // A stopped check ends at once, whether it had begun or not, and says nothing about the file.
    void stoppedCheckEndsAtOnce_data()
    {
        QTest::addColumn<bool>("begun");
        QTest::addRow("before it begins") << false;
        QTest::addRow("while it runs") << true;
    }
    void stoppedCheckEndsAtOnce()
    {
        QFETCH(bool, begun);
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        growPastOpenCheck(*DatabaseHelper::openAt(path));
        auto control = std::make_shared<CheckControl>();
        control->setPause(std::chrono::milliseconds(500)); // minutes in all
        if (!begun)
            control->stop();
        QFuture<QString> check = DatabaseHelper::checkInBackground(path, control);
        if (begun) {
            QTest::qWait(100);
            QVERIFY(!check.isFinished());
            control->stop();
        }
        QElapsedTimer stopped;
        stopped.start();
        check.waitForFinished();
        qInfo("the check ended %lld ms after the stop", stopped.elapsed());
        QCOMPARE(check.result(), QStringLiteral("interrupted"));
    }

    void failedDeferredCheckLeavesTheFileAsItWas()
    {
        TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        const QByteArray before = writeDamagedDatabase(path);
        QString result = DatabaseHelper::integrityCheckResult(path);
        QVERIFY(result != QLatin1String("ok"));
        // As the program would: opened with the check deferred, then the background result arrives.
        SqliteDatabase db(path);
        DatabaseHelper::deferCheck(db);
        try {
            DatabaseHelper::finishDeferredCheck(db, result);
            QFAIL("a damaged file passed");
        } catch (const StateError& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("SQLite integrity_check failed: ")));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(fileSha256(path), before);
    }
};

QTEST_GUILESS_MAIN(DatabaseOpenTest)
#include "database_open_test.moc"
