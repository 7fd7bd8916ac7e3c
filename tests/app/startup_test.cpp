#include "app_startup.h"
#include "db/database_helper.h"
#include "test_env.h"
#include "utils/fonts.h"
#include "utils/startup_log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;

namespace {
QString readLog(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Checks that the needles appear in the text in the given order.
bool inOrder(const QString& text, const QStringList& needles, QString* missing)
{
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

const QStringList kSteps = {
    "=== startup ", "main(): entry", "step: open DB at ", "step: DB opened OK", "step: Seed.seedIfEmpty",
    "step: seed ", "step: orientations", "step: AuthService + ShopSettingsService.load",
    "step: services constructed; settings hasShop=", "step: start UI", "step: UI event loop entered"};

// One in-process start: the same steps main() runs after the application object exists.
struct Start
{
    QObject contextOwner; // outlives the engine, as the application object does in main()
    QQmlApplicationEngine engine;
    AppStartup startup{engine, &contextOwner};
    bool ok = false;

    Start()
    {
        StartupLog::reset();
        StartupLog::init();
        StartupLog::log(QStringLiteral("main(): entry"));
        ok = startup.run();
        QCoreApplication::processEvents();
    }
    QObject* root() const { return engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().constLast(); }
};
} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(registerEmbeddedFonts());
    }

    void cleanup() { qunsetenv("ZOLVO_INITIAL_OWNER_PASSWORD"); }

    void firstAndSecondStart()
    {
        testing::TempDataFolder folder;
        qputenv("ZOLVO_INITIAL_OWNER_PASSWORD", "counter-42");
        {
            Start first;
            QVERIFY(first.ok);
            QCOMPARE(first.root()->property("title").toString(), QStringLiteral("Zolvo Lite"));
            const QString log = readLog(StartupLog::path());
            QString missing;
            QVERIFY2(inOrder(log, kSteps, &missing), qPrintable(missing + "\n" + log));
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
            QVERIFY(log.indexOf(QStringLiteral("] === startup ")) < 30);
            QCOMPARE(log.count(QStringLiteral("=== startup ")), 1);
            QVERIFY(log.contains(QStringLiteral("step: seed skipped (already populated)")));
        }
    }

    void withoutPasswordTheSeedWaits()
    {
        testing::TempDataFolder folder;
        Start start;
        QVERIFY(start.ok);
        QVERIFY(readLog(StartupLog::path()).contains(QStringLiteral("step: seed deferred (no initial owner password)")));
        QCOMPARE(folder.database().scalar("SELECT COUNT(*) FROM users").toInt(), 0);
    }

    void missingShopRowStillStarts()
    {
        testing::TempDataFolder folder;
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
        const QByteArray before = testing::writeDamagedDatabase(path);
        QVERIFY(!before.isEmpty());

        Start start;
        QVERIFY(!start.ok);
        QObject* fatal = start.root();
        QVERIFY(fatal);
        QVERIFY2(fatal->property("errorText").toString().startsWith(QStringLiteral("SQLite integrity_check failed: ")),
                 qPrintable(fatal->property("errorText").toString()));
        QVERIFY(!fatal->property("stackText").toString().isEmpty());
        QCOMPARE(fatal->property("logPath").toString(), StartupLog::path());
        QVERIFY(qobject_cast<QQuickWindow*>(fatal)->isVisible());

        const QString log = readLog(StartupLog::path());
        QVERIFY2(log.contains(QStringLiteral("ERROR [main()]: StateError: SQLite integrity_check failed: ")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("] STACK:\n")));
        QCOMPARE(testing::fileSha256(path), before);
    }

    void noDataFolderShowsFatalScreenWithoutLog()
    {
        testing::TempDataFolder folder;
        {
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
        QTRY_VERIFY_WITH_TIMEOUT(readLog(logPath).contains(QStringLiteral("step: UI event loop entered")), 60000);
        app.kill();
        app.waitForFinished();
        const QString log = readLog(logPath);
        QVERIFY(log.startsWith(u'['));
        QVERIFY(log.section(u'\n', 0, 0).contains(QStringLiteral("] === startup ")));
        QString missing;
        QVERIFY2(inOrder(log, kSteps, &missing), qPrintable(missing + "\n" + log));
        QVERIFY(!log.contains(QStringLiteral("first-owner-pw")));
        QVERIFY(!log.contains(QStringLiteral("ERROR")));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
