// The real program started on damaged or hostile data folders: each case ends on the login or
// on the fatal screen with words the owner can act on, and the database file keeps every byte
// wherever the program must not touch it. Run as root, the program is started as "nobody" so
// that read-only files and folders are read-only for it.
#include "db/database_helper.h"
#include "db/schema.h"
#include "db/seed.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// Also used as the group id, and it has to match the 65534:65534 in the chown calls, or the
// program could not use its own folder.
constexpr uid_t kNobody = 65534;

// Root passes over permission bits, so a read-only case would prove nothing if the program kept
// root's rights.
bool dropToNobody()
{
    return ::geteuid() == 0;
}

// The two fields are independent: with a big file the window can come up first and the fatal text
// follow, leaving both set.
struct Run
{
    bool started = false; // reached the event loop with the main window
    QString fatal;        // the fatal screen's error text, as the program reports it
};

// A file that is missing or cannot be opened reads as empty, so the log can be polled before the
// program has created it.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// waitForCheck: a big file's check runs after the window is up; wait for its verdict too.
Run runProgram(const TempDataFolder& folder, bool waitForCheck = false)
{
    // The test made these files as root; without the change of owner the program, running as
    // nobody, could not write to them.
    if (dropToNobody())
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("65534:65534"), folder.appData()});
    QProcess app;
    app.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables keep the program's data and settings within the temporary folder, away from
    // the real user's.
    env.insert(QStringLiteral("APPDATA"), folder.appData());
    env.insert(QStringLiteral("HOME"), folder.appData());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.appData() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZOLVO_INITIAL_OWNER_PASSWORD"), QStringLiteral("owner-pass"));
    app.setProcessEnvironment(env);
    if (dropToNobody()) {
        // Runs in the child between fork and exec, where plain system calls are fine but
        // allocating or locking is not.
        app.setChildProcessModifier([] {
            ::setgroups(0, nullptr);
            // The group has to go first: once the user id is dropped, the process no longer has
            // the right to change its group. If either call fails, the child leaves instead of
            // running on as root.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
        });
    }
    app.start(QStringLiteral(ZOLVO_APP_EXE), {});
    Run run;
    if (!app.waitForStarted())
        return run;
    const QString logPath = QDir(folder.dataFolder()).filePath(QStringLiteral("startup.log"));
    QString err;
    // At most 1200 rounds of up to 50 ms, about a minute, before the program is given up as
    // neither started nor failed.
    for (int waited = 0; waited < 60000; waited += 50) {
        err += QString::fromUtf8(app.readAllStandardError());
        const qsizetype at = err.indexOf(QStringLiteral("Zolvo Lite failed to start: "));
        // Output arrives in pieces, so the text is taken only when its line end is there too;
        // otherwise it could be cut short.
        if (at >= 0 && err.indexOf(u'\n', at) > 0) {
            // 28 is the length of the prefix searched for above, so what remains is the error text
            // alone.
            run.fatal = err.mid(at).section(u'\n', 0, 0).mid(28);
            break;
        }
        const QString log = readAll(logPath);
        if (log.contains(QStringLiteral("step: UI event loop entered"))) {
            run.started = true;
            // With waitForCheck the window is not the end: the loop runs on until the check
            // reports ok or a fatal line arrives.
            if (!waitForCheck || log.contains(QStringLiteral("step: integrity check ok")))
                break;
        }
        if (app.state() != QProcess::Running)
            break;
        // Paces the loop, and with no event loop running here it is also what lets QProcess take
        // in output and notice an exit.
        app.waitForReadyRead(50);
    }
    // The program is ended by force in the good case too. Waiting for it to be gone matters,
    // because the callers hash the database next.
    app.kill();
    app.waitForFinished();
    // A fast check can print its verdict in the same poll that would have seen the window come
    // up; the log says whether it did, whatever the order the loop read them in.
    run.started = readAll(logPath).contains(QStringLiteral("step: UI event loop entered"));
    return run;
}

} // namespace

class DamagedDataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void eachFolderEndsWhereItShould_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // "login" or words of the fatal text
        QTest::addColumn<bool>("unchanged");   // zolvo.db keeps its hash
        // A healthy start may write to the database, so its hash is not compared.
        QTest::addRow("healthy") << "healthy"
                                 << "login" << false;
        QTest::addRow("truncated") << "truncated"
                                   << "SQLite integrity_check failed: " << true;
        QTest::addRow("zeroed header") << "zeroed"
                                       << "is not a database file" << true;
        QTest::addRow("flipped bytes") << "flipped"
                                       << "SQLite integrity_check failed: " << true;
        QTest::addRow("foreign -wal") << "foreign-wal"
                                      << "does not belong to zolvo.db" << true;
        QTest::addRow("stale -wal after a restore") << "stale-wal"
                                                    << "does not belong to zolvo.db" << true;
        QTest::addRow("exclusive lock held by another process") << "locked"
                                                                << "locked by another program" << true;
        QTest::addRow("read-only file") << "read-only-file"
                                        << "zolvo.db is read-only" << true;
        QTest::addRow("read-only folder") << "read-only-folder"
                                          << "zolvo.db cannot be" << true;
        QTest::addRow("data folder is a file") << "folder-is-file"
                                               << "a file of that name exists" << false;
        QTest::addRow("zolvo.db is a folder") << "file-is-folder"
                                              << "is a folder, not a database file" << false;
        // An empty file counts as a new database and not as a damaged one, so it has to end on the
        // login.
        QTest::addRow("0-byte file") << "empty"
                                     << "login" << false;
        QTest::addRow("newer user_version") << "newer"
                                            << "newer version of Zolvo Lite" << true;
        QTest::addRow("missing table") << "missing-table"
                                       << "missing app_meta" << true;
    }

    // The order is fixed: prepare the damage, take the hash, then add locks or permissions, run
    // the program, undo them and compare. Work on the file after the hash would show up as a
    // change made by the program.
    void eachFolderEndsWhereItShould()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QFETCH(bool, unchanged);
        TempDataFolder folder;
        const QString data = folder.dataFolder();
        const QString path = QDir(data).filePath(QStringLiteral("zolvo.db"));
        QDir().mkpath(data);
        if ((kind == u"read-only-file" || kind == u"read-only-folder") && !dropToNobody() && ::geteuid() == 0)
            QSKIP("needs a user that read-only permissions apply to");

        // Hands back the open database, so callers reset it at once: closing brings the contents
        // into zolvo.db before the file is damaged or copied.
        const auto makeDatabase = [&](int rows) {
            auto db = DatabaseHelper::openAt(path);
            Seed::seedIfEmpty(*db, QStringLiteral("owner-pass"));
            addTables(*db, rows, QStringLiteral("T"));
            return db;
        };
        std::unique_ptr<Database> lockHolder;
        if (kind == u"flipped") {
            writeDamagedDatabase(path);
        } else if (kind == u"folder-is-file") {
            QDir(data).removeRecursively();
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == u"file-is-folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"empty") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == u"foreign-wal") {
            const QString other = QDir(folder.appData()).filePath(QStringLiteral("other.db"));
            makeDatabase(10).reset();
            auto foreign = DatabaseHelper::openAt(other);
            addTables(*foreign, 300, QStringLiteral("F"));
            // closeUntouched leaves the -wal file lying beside other.db, where an ordinary close
            // would fold it in and remove it. The copy below puts it next to a database it was not
            // written for.
            foreign->closeUntouched();
            QVERIFY(QFile::copy(other + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
        } else if (kind == u"stale-wal") {
            // Replays a careless restore: back up with 10 rows, add 280, add 10 more that stay in
            // the -wal, then put the old file back. The -wal now belongs to a later state than the
            // zolvo.db beside it.
            const QString backup = QDir(folder.appData()).filePath(QStringLiteral("backup.db"));
            makeDatabase(10).reset();
            QFile::copy(path, backup);
            {
                auto db = DatabaseHelper::openAt(path);
                addTables(*db, 280, QStringLiteral("B"));
            }
            auto db = DatabaseHelper::openAt(path);
            addTables(*db, 10, QStringLiteral("C"));
            db->closeUntouched();
            QFile::remove(path);
            QFile::copy(backup, path);
        } else {
            // The healthy, locked and read-only kinds use this database as it is; the others
            // damage it below.
            makeDatabase(300).reset();
            QFile file(path);
            if (kind == u"truncated") {
                QVERIFY(file.resize(file.size() / 2));
            } else if (kind == u"zeroed") {
                QVERIFY(file.open(QIODevice::ReadWrite));
                // An SQLite file begins with a 100-byte header, so this wipes exactly the part
                // that identifies it as a database.
                file.write(QByteArray(100, '\0'));
            } else if (kind == u"newer" || kind == u"missing-table") {
                SqliteDatabase raw(path);
                // One above the version this program knows, so the file looks as if a later
                // program had written it.
                raw.executeScript(kind == u"newer"
                                      ? QStringLiteral("PRAGMA user_version = %1").arg(Schema::kVersion + 1)
                                      : QStringLiteral("DROP TABLE app_meta"));
            }
        }
        const QByteArray before = fileSha256(path);
        if (kind == u"locked") {
            // After the hash: closing any descriptor of the file drops this process's POSIX locks.
            lockHolder = std::make_unique<SqliteDatabase>(path);
            // The insert is not committed, so it is rolled back when the holder closes and the
            // hash can still match.
            lockHolder->executeScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                                     "INSERT INTO tables (number) VALUES ('held')"));
        }
        if (kind == u"read-only-file" || kind == u"read-only-folder") {
            // Nobody has to own the files, since it is the owner's bits of the modes set below
            // that bind the program.
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), QStringLiteral("65534:65534"), folder.appData()});
            if (kind == u"read-only-file")
                ::chmod(path.toLocal8Bit().constData(), 0444);
            else
                ::chmod(data.toLocal8Bit().constData(), 0555);
        }

        const Run run = runProgram(folder);
        if (kind == u"read-only-folder")
            ::chmod(data.toLocal8Bit().constData(), 0755);
        // Released before the hash is compared, so the held transaction is already undone by then.
        lockHolder.reset();
        if (expected == u"login") {
            QVERIFY2(run.started, qPrintable(run.fatal));
        } else {
            QVERIFY2(!run.started, "the program started on a folder it must refuse");
            QVERIFY2(run.fatal.contains(expected), qPrintable(run.fatal));
        }
        if (unchanged)
            QCOMPARE(fileSha256(path), before);
        // A -wal that does not fit is set aside under a new name, not deleted, and that must
        // happen exactly once.
        if (kind.endsWith(QStringLiteral("-wal")))
            QCOMPARE(QDir(data).entryList({QStringLiteral("zolvo.db-wal.unused-*")}).size(), 1);
    }

    // Too big to check before the first screen: the login comes at once, the check follows in
    // the background, and the damage still ends on the fatal screen with the file unchanged.
    void bigFileWithADamagedIndexEndsOnTheFatalScreen()
    {
        TempDataFolder folder;
        // This has to lie inside the folder made above, because runProgram points the program
        // there.
        const QString path = DatabaseHelper::defaultDbPath();
        {
            auto db = DatabaseHelper::openAt(path);
            Seed::seedIfEmpty(*db, QStringLiteral("owner-pass"));
            // One transaction for all 2500 rows, so that they are not committed one at a time.
            Transaction tx(*db);
            // 2500 labels of 3600 characters come to 9,000,000 bytes, meant to exceed the limit
            // that is checked below. The padded numbers, N00000 to N02499, are all different, as
            // the unique index requires.
            for (int i = 0; i < 2500; ++i)
                db->execute(QStringLiteral("INSERT INTO tables (number, label) VALUES (?, ?)"),
                            {QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0')), QString(3600, u'x')});
            tx.commit();
        }
        qint64 root = 0;
        qint64 pageSize = 0;
        {
            SqliteDatabase raw(path, SqliteDatabase::Mode::ReadOnly);
            // SQLite gives this name to the index it creates itself for a UNIQUE or primary key
            // constraint. Damaging the index leaves the rows readable, so the program can come up
            // before the check finds it.
            root =
                raw.scalar(QStringLiteral(
                               "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_tables_1'"))
                    .toLongLong();
            pageSize = raw.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        }
        // 0 would mean that no such index was found, and page 1 holds the file header and schema,
        // which must stay whole here.
        QVERIFY(root > 1);
        QVERIFY(QFileInfo(path).size() > DatabaseHelper::kOpenCheckLimitBytes);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Pages count from 1. With root 5 and 4096-byte pages, page 5 starts at 16384 and the
            // write at 19480, ending exactly with the page.
            file.seek((root - 1) * pageSize + pageSize - 1000); // the cells sit at the page end
            file.write(QByteArray(1000, char(0x5a)));
        }
        // Makes sure that the damage can be detected at all; otherwise a failing run below could
        // not be told from a harmless edit.
        QVERIFY2(DatabaseHelper::integrityCheckResult(path) != QLatin1String("ok"),
                 "the damage was not seen");
        const QByteArray before = fileSha256(path);
        const Run run = runProgram(folder, true);
        // runProgram takes this from the log after the program has ended, so it holds even when
        // the verdict was read first.
        QVERIFY2(run.started, "the window did not come up before the check");
        QVERIFY2(run.fatal.startsWith(QStringLiteral("SQLite integrity_check failed: ")),
                 qPrintable(run.fatal));
        QCOMPARE(fileSha256(path), before);
    }
};

// The test itself needs no GUI, as the window belongs to the separate program it starts.
QTEST_GUILESS_MAIN(DamagedDataFolderTest)
#include "damaged_data_folder_test.moc"
