/*
 * Starts the application on throwaway data folders and judges each start by what it leaves behind:
 * the start-up log, the database file and its -wal, the backup and the window shown. There are two
 * ways to start it. Start runs AppStartup inside the test process, where the root window can be
 * inspected; a child process runs the built executable, where signals and exit codes can be
 * tested. Both are followed through the log text, so rewording a logged step breaks these tests.
 * Settings reach a start through environment variables, which cleanup() removes between tests.
 */
#include "app_startup.h"
#include "db/backups.h"
#include "db/database_helper.h"
#include "test_env.h"
#include "utils/fonts.h"
#include "utils/startup_log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be named in the executable that uses it; otherwise the
// linker may drop it and the engine cannot find the module.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;

namespace {
// The whole file is read again on each call, so a polling caller sees what another process has
// appended. A file that cannot be opened reads as an empty string, which lets callers poll before
// the log exists.
QString readLog(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The real program on the folder, headless; true once its window is up and its loop runs.
bool startProgram(QProcess& app, const testing::TempDataFolder& folder)
{
    // The child starts from a copy of this process's environment, so a variable set with qputenv()
    // before the call reaches the program too. The entries below override inherited ones.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), folder.appData());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZOLVO_INITIAL_OWNER_PASSWORD"), QStringLiteral("first-owner-pw"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZOLVO_APP_EXE), {});
    if (!app.waitForStarted())
        return false;
    // The log of a run before is replaced by this run's (with another first line) early on.
    const QString logPath = QDir(folder.dataFolder()).filePath(QStringLiteral("startup.log"));
    // A folder used before still holds the old log, which already contains the event loop line.
    // Remembering its first line keeps the loop below from taking that run for this one. With no
    // old log this is empty, and a new header differs from that as well.
    const QString before = readLog(logPath).section(u'\n', 0, 0);
    // At most 60000 / 50 = 1200 rounds, about a minute. The state check ends the wait early when
    // the program exits, and qWait() handles the events that keep that state current.
    for (int waited = 0; waited < 60000 && app.state() == QProcess::Running; waited += 50) {
        const QString log = readLog(logPath);
        if (log.section(u'\n', 0, 0) != before && log.contains(QStringLiteral("step: UI event loop entered")))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Checks that the needles appear in the text in the given order.
bool inOrder(const QString& text, const QStringList& needles, QString* missing)
{
    // Each search begins behind the previous match, so both order and repetition count. In "b a"
    // the needles a, b fail: a is found at 2, the search for b starts at 3, and b is reported as
    // missing.
    qsizetype from = 0;
    for (const QString& needle : needles) {
        const qsizetype at = text.indexOf(needle, from);
        if (at < 0) {
            *missing = needle;
            return false;
        }
        from = at + needle.size();
    }
    return true;
}

// The entries are cut off before the parts that vary, such as the path or the shop flag. "step:
// seed " fits the inserted, skipped and deferred lines alike, so tests that care which one it was
// check it separately. The in-process start and the real program are held to the same list.
const QStringList kSteps = {"=== startup ",
                            "main(): entry",
                            "step: open DB at ",
                            "step: DB opened OK",
                            "step: Seed.seedIfEmpty",
                            "step: seed ",
                            "step: orientations",
                            "step: AuthService + ShopSettingsService.load",
                            "step: services constructed; settings hasShop=",
                            "step: start UI",
                            "step: UI event loop entered"};

// One in-process start: the same steps main() runs after the application object exists.
struct Start
{
    QObject contextOwner; // outlives the engine, as the application object does in main()
    QQmlApplicationEngine engine;
    // Built from the two members above, so it must be declared after them. Destruction runs the
    // other way round: startup goes first, while the engine and the context owner still exist.
    AppStartup startup{engine, &contextOwner};
    bool ok = false;

    Start()
    {
        // The log is reached through static calls and so outlives a single Start. Resetting it
        // before init() makes each start in this process begin like a new program run.
        StartupLog::reset();
        StartupLog::init();
        StartupLog::log(QStringLiteral("main(): entry"));
        ok = startup.run();
        // No event loop is running here. One pass over the pending events lets work queued during
        // run() happen before a test reads the log.
        QCoreApplication::processEvents();
    }
    QObject* root() const
    {
        // The object loaded last, or null when nothing was loaded; the check comes first because
        // constLast() must not be called on an empty list. After a failed start this is the fatal
        // screen.
        return engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().constLast();
    }
};
} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points the standard paths away from the user's own folders. The style is set
        // once here because Qt Quick Controls needs it before the first QML that uses controls is
        // loaded.
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(registerEmbeddedFonts());
    }

    // Runs after a failed test too. A failing QVERIFY returns from the test at once, so an unset
    // at the end of the test itself could be skipped and the variable would leak into the next
    // one.
    void cleanup()
    {
        qunsetenv("ZOLVO_INITIAL_OWNER_PASSWORD");
        qunsetenv("ZOLVO_TEST_CHECK_PAUSE_US");
    }

    void firstAndSecondStart()
    {
        testing::TempDataFolder folder;
        qputenv("ZOLVO_INITIAL_OWNER_PASSWORD", "counter-42");
        {
            // The inner block destroys the first start before the database is closed and opened
            // again, as the end of a program run would.
            Start first;
            QVERIFY(first.ok);
            QCOMPARE(first.root()->property("title").toString(), QStringLiteral("Zolvo Lite"));
            const QString log = readLog(StartupLog::path());
            QString missing;
            QVERIFY2(inOrder(log, kSteps, &missing), qPrintable(missing + "\n" + log));
            // The step list accepts any seed line; an empty folder with a password given must
            // actually insert the data.
            QVERIFY(log.contains(QStringLiteral("step: seed inserted")));
            QVERIFY(log.contains(QStringLiteral("hasShop=true")));
            QVERIFY(!log.contains(QStringLiteral("counter-42")));
            // The password is read once and not handed on to child processes.
            QVERIFY(!qEnvironmentVariableIsSet("ZOLVO_INITIAL_OWNER_PASSWORD"));
        }
        folder.closeDatabase();
        {
            Start second;
            QVERIFY(second.ok);
            const QString log = readLog(StartupLog::path());
            // The header has to stand at the head of the log, behind a short bracketed prefix, and
            // occur once. Together this shows that the second start began a new log and did not
            // append to the first one's.
            QVERIFY(log.indexOf(QStringLiteral("] === startup ")) < 30);
            QCOMPARE(log.count(QStringLiteral("=== startup ")), 1);
            QVERIFY(log.contains(QStringLiteral("step: seed skipped (already populated)")));
        }
    }

    // With no password in the environment the start still succeeds, but no user is created.
    void withoutPasswordTheSeedWaits()
    {
        testing::TempDataFolder folder;
        Start start;
        QVERIFY(start.ok);
        QVERIFY(readLog(StartupLog::path())
                    .contains(QStringLiteral("step: seed deferred (no initial owner password)")));
        QCOMPARE(folder.database().scalar("SELECT COUNT(*) FROM users").toInt(), 0);
    }

    void missingShopRowStillStarts()
    {
        testing::TempDataFolder folder;
        // A file that was seeded and then lost its shop row: the start must go on and report the
        // missing shop in its settings line.
        folder.seededDatabase().execute(QStringLiteral("DELETE FROM shop"));
        folder.closeDatabase();
        Start start;
        QVERIFY(start.ok);
        QVERIFY(readLog(StartupLog::path()).contains(QStringLiteral("settings hasShop=false")));
    }

    void damagedDatabaseShowsFatalScreen()
    {
        testing::TempDataFolder folder;
        const QString path = DatabaseHelper::defaultDbPath();
        // The digest of the damaged file, kept for the comparison at the end; an empty one means
        // the file was not written.
        const QByteArray before = testing::writeDamagedDatabase(path);
        QVERIFY(!before.isEmpty());

        Start start;
        QVERIFY(!start.ok);
        QObject* fatal = start.root();
        QVERIFY(fatal);
        // Only the beginning is compared, since the rest of the text depends on what the check
        // finds in the damaged file.
        QVERIFY2(fatal->property("errorText")
                     .toString()
                     .startsWith(QStringLiteral("SQLite integrity_check failed: ")),
                 qPrintable(fatal->property("errorText").toString()));
        QVERIFY(!fatal->property("stackText").toString().isEmpty());
        QCOMPARE(fatal->property("logPath").toString(), StartupLog::path());
        QVERIFY(qobject_cast<QQuickWindow*>(fatal)->isVisible());

        const QString log = readLog(StartupLog::path());
        QVERIFY2(log.contains(QStringLiteral("ERROR [main()]: StateError: SQLite integrity_check failed: ")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("] STACK:\n")));
        // A failed start must leave the damaged file byte for byte as it was, with no repair or
        // new data written into it.
        QCOMPARE(testing::fileSha256(path), before);
    }

    // The day's first start writes a checked backup after the window is up; a clean exit writes it
    // again and folds the write-ahead log into the file, leaving no -wal behind.
    void backupAtStartAndCleanExitWithoutLeftoverLog()
    {
        testing::TempDataFolder folder;
        qputenv("ZOLVO_INITIAL_OWNER_PASSWORD", "counter-42");
        const QString path = DatabaseHelper::defaultDbPath();
        const QString backup = QDir(Backups::folder(path)).filePath(Backups::fileName(QDate::currentDate()));
        {
            Start start;
            QVERIFY(start.ok);
            // The backup comes after run() has returned, so the macro keeps handling events and
            // reads the log again for up to 20 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(
                readLog(StartupLog::path()).contains(QStringLiteral("step: backup written ")), 20000);
            QVERIFY(QFileInfo::exists(backup));
            // This row is stored after the start's backup was written, so it can be in the backup
            // only if the exit wrote it anew. The count of 1 at the end rests on that.
            DatabaseHelper::openAt(path)->execute(
                QStringLiteral("INSERT INTO tables (number) VALUES ('late')"));
            // The -wal must exist now, or its absence after the exit would prove nothing.
            QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
            // A clean exit: the event loop ends normally.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            // The quit is queued with a zero timer because quit() has no effect before exec() is
            // running; the loop starts, handles the timer and returns.
            qApp->exec();
        }
        QVERIFY(readLog(StartupLog::path()).contains(QStringLiteral("exit: backup written ")));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        SqliteDatabase copy(backup, SqliteDatabase::Mode::ReadOnly);
        QCOMPARE(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE number = 'late'")).toInt(), 1);
    }

    void noDataFolderShowsFatalScreenWithoutLog()
    {
        testing::TempDataFolder folder;
        {
            // Declared before Start, so it is destroyed after it: the data folder stays
            // unavailable for the whole life of the start. The block ends before the folder is
            // checked for stray files.
            testing::NoDataFolderEnv noFolder;
            Start start;
            QVERIFY(!start.ok);
            QObject* fatal = start.root();
            QVERIFY(fatal);
            QCOMPARE(fatal->property("errorText").toString(),
                     QStringLiteral("APPDATA env var not set (unsupported platform)."));
            QCOMPARE(fatal->property("logPath").toString(), QStringLiteral("(unavailable)"));
        }
        QVERIFY(QDir(folder.appData()).isEmpty());
    }

    // One program per data folder: a second start says so in Lao and changes nothing of the
    // first's (its start-up log, the database and its log) while the first runs, and zolvo-db
    // refuses to restore meanwhile; once the first has closed, the second starts.
    void secondStartIsRefusedWithoutWriting()
    {
        testing::TempDataFolder folder;
        QProcess first;
        QVERIFY(startProgram(first, folder));
        const QDir data(folder.dataFolder());
        const QString logPath = data.filePath(QStringLiteral("startup.log"));
        const QString dbPath = data.filePath(QStringLiteral("zolvo.db"));
        // The header line identifies the first program's log. The log as a whole cannot be
        // compared, because that program keeps appending to it.
        const QString log = readLog(logPath).section(u'\n', 0, 0);
        const QByteArray db = testing::fileSha256(dbPath);
        const QByteArray wal = testing::fileSha256(dbPath + QStringLiteral("-wal"));

        QProcess second;
        // The same environment leads the second program to the same data folder, which is what
        // makes the two collide.
        second.setProcessEnvironment(first.processEnvironment());
        second.start(QStringLiteral(ZOLVO_APP_EXE), {});
        QVERIFY(second.waitForStarted());
        QString said;
        // Each read drains the pipe, so the pieces are collected in one string; the message may
        // arrive spread over several rounds.
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += QString::fromUtf8(second.readAllStandardError())).contains(QStringLiteral("ເປີດຢູ່ແລ້ວ")),
            30000);

        QProcess restore;
        restore.setProcessEnvironment(first.processEnvironment());
        restore.start(QStringLiteral(ZOLVO_DB_TOOL), {QStringLiteral("restore"), dbPath});
        QVERIFY(restore.waitForFinished(30000));
        QCOMPARE(restore.exitCode(), 1);
        QVERIFY(QString::fromUtf8(restore.readAllStandardError()).contains(QStringLiteral("is running")));

        // The first goes on logging; the second must not have started a log of its own.
        QVERIFY(readLog(logPath).startsWith(log));
        QCOMPARE(readLog(logPath).count(QStringLiteral("=== startup ")), 1);
        // A start on a used folder moves the old log to this name, so its absence shows that the
        // second program did not get that far.
        QVERIFY(!QFileInfo::exists(data.filePath(StartupLog::kPreviousName)));
        QCOMPARE(testing::fileSha256(dbPath), db);
        QCOMPARE(testing::fileSha256(dbPath + QStringLiteral("-wal")), wal);

        // Once the first has closed, the waiting second start goes on by itself.
        first.terminate();
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        // Both conditions are needed. The first program's log also holds one event loop line, so
        // the count alone would be met at once; the changed header shows that the log belongs to
        // the second program.
        QTRY_VERIFY_WITH_TIMEOUT(readLog(logPath).count(QStringLiteral("step: UI event loop entered")) == 1 &&
                                     !readLog(logPath).startsWith(log),
                                 60000);
        second.terminate();
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
    }

    // SIGTERM (a shutdown, a log-off, `kill`) is the same clean exit as closing the window: exit
    // code 0, the log folded into the file, and the next start at once finds a healthy folder.
    void sigtermIsACleanExit()
    {
        testing::TempDataFolder folder;
        const QDir data(folder.dataFolder());
        const QString dbPath = data.filePath(QStringLiteral("zolvo.db"));
        QProcess app;
        QVERIFY(startProgram(app, folder));
        QVERIFY(QFileInfo::exists(dbPath + QStringLiteral("-wal")));
        app.terminate();
        QVERIFY(app.waitForFinished(60000));
        // A process ended by the signal itself would be reported as CrashExit, so this shows that
        // the program handled SIGTERM and returned from main().
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(dbPath + QStringLiteral("-wal")));
        QVERIFY(readLog(data.filePath(QStringLiteral("startup.log")))
                    .contains(QStringLiteral("exit: signal 15")));

        QProcess again;
        QVERIFY(startProgram(again, folder));
        // The new start has replaced startup.log, so the first run's last lines are now in the
        // previous log.
        QVERIFY(
            readLog(data.filePath(StartupLog::kPreviousName)).contains(QStringLiteral("exit: signal 15")));
        again.terminate();
        QVERIFY(again.waitForFinished(60000));
        QCOMPARE(again.exitCode(), 0);
    }

    // A quit in the first moments after a start, while a big file's check still runs, does not
    // wait for the check: it is stopped, the exit is clean (code 0), and the next start checks the
    // file again and goes on as usual.
    void sigtermDuringTheIntegrityCheckIsACleanExit()
    {
        testing::TempDataFolder folder;
        const QDir data(folder.dataFolder());
        const QString dbPath = DatabaseHelper::defaultDbPath();
        testing::growPastOpenCheck(*DatabaseHelper::openAt(dbPath));
        const QString logPath = data.filePath(QStringLiteral("startup.log"));
        // The check of this small file slowed to minutes (the test hook).
        qputenv("ZOLVO_TEST_CHECK_PAUSE_US", "500000");
        QProcess app;
        QVERIFY(startProgram(app, folder));
        // The signal must fall inside the check, so the test waits until the log says it is
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(readLog(logPath).contains(QStringLiteral("integrity check running")), 30000);
        QElapsedTimer exit;
        exit.start();
        app.terminate();
        QVERIFY(app.waitForFinished(60000));
        // The time is only reported; the limit that counts is the 60 seconds of waitForFinished().
        qInfo("SIGTERM during the check: the program ended after %lld ms", exit.elapsed());
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const QString log = readLog(logPath);
        QVERIFY2(log.contains(QStringLiteral("exit: integrity check stopped")), qPrintable(log));
        // A check that was stopped must not be logged as passed.
        QVERIFY(!log.contains(QStringLiteral("integrity check ok")));

        qunsetenv("ZOLVO_TEST_CHECK_PAUSE_US");
        QProcess again;
        QVERIFY(startProgram(again, folder));
        QTRY_VERIFY_WITH_TIMEOUT(readLog(logPath).contains(QStringLiteral("step: integrity check ok")),
                                 60000);
        again.terminate();
        QVERIFY(again.waitForFinished(60000));
        QCOMPARE(again.exitCode(), 0);
        QVERIFY(!readLog(logPath).contains(QStringLiteral("ERROR")));
        QVERIFY(!QFileInfo::exists(dbPath + QStringLiteral("-wal")));
    }

    void realProgramStartsAndLogsEveryStep()
    {
        testing::TempDataFolder folder;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), folder.appData());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZOLVO_INITIAL_OWNER_PASSWORD"), QStringLiteral("first-owner-pw"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(ZOLVO_APP_EXE), {});
        QVERIFY(app.waitForStarted());
        const QString logPath = QDir(folder.dataFolder()).filePath(QStringLiteral("startup.log"));
        QTRY_VERIFY_WITH_TIMEOUT(readLog(logPath).contains(QStringLiteral("step: UI event loop entered")),
                                 60000);
        // Only the start is examined here, so the program is killed without a clean exit. The
        // lines read afterwards were therefore already in the file while it was running.
        app.kill();
        app.waitForFinished();
        const QString log = readLog(logPath);
        QVERIFY(log.startsWith(u'['));
        QVERIFY(log.section(u'\n', 0, 0).contains(QStringLiteral("] === startup ")));
        QString missing;
        QVERIFY2(inOrder(log, kSteps, &missing), qPrintable(missing + "\n" + log));
        // The password was handed to the program through its environment and must not turn up in a
        // log.
        QVERIFY(!log.contains(QStringLiteral("first-owner-pw")));
        QVERIFY(!log.contains(QStringLiteral("ERROR")));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
