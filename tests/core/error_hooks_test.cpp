/*
 * Checks that errors nobody catches end up in the startup log. The hooks are installed once for
 * the whole run. Each test then makes its own temporary data folder and starts the log before it
 * provokes an error, because the result is read back from the path the log reports. One test lets
 * a coroutine throw after a wait, the other sends messages through Qt's logging.
 */
#include "test_env.h"
#include "utils/detached.h"
#include "utils/error_hooks.h"
#include "utils/errors.h"
#include "utils/startup_log.h"

#include <QCoroTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>
#include <QTimer>

using namespace zolvo;

namespace {
QString readLog()
{
    QFile f(StartupLog::path());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

QCoro::Task<int> failAfterAWait()
{
    QTimer timer;
    timer.start(5);
    // Suspends until the timer fires, so the throw below happens from the event loop and not
    // during the first call.
    co_await timer;
    throw StateError(QStringLiteral("escaped from a coroutine"));
}
} // namespace

class ErrorHooksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ErrorHooks::install(); }

    void exceptionEscapingACoroutineIsLogged()
    {
        testing::TempDataFolder folder;
        StartupLog::init();
        runDetached(failAfterAWait(), QStringLiteral("test"));
        // QTRY_VERIFY keeps the event loop turning while it polls; without that the 5 ms timer
        // would never fire.
        QTRY_VERIFY(readLog().contains(QStringLiteral("StateError: escaped from a coroutine")));
        const QString log = readLog();
        QVERIFY(log.contains(
            QStringLiteral("ERROR [UncaughtErrorHook (test)]: StateError: escaped from a coroutine")));
        QVERIFY(log.contains(QStringLiteral("STACK:\n")));
    }

    void toolkitErrorsAreLoggedAndPassedOn()
    {
        testing::TempDataFolder folder;
        StartupLog::init();
        // An announced message that never arrives fails the test, so this also proves that the
        // hook passes the message on.
        QTest::ignoreMessage(QtWarningMsg, "qrc:/Broken.qml:3: ReferenceError: Theme is not defined");
        QMessageLogger("qrc:/Broken.qml", 3, nullptr, "qml")
            .warning("qrc:/Broken.qml:3: ReferenceError: Theme is not defined");
        QTest::ignoreMessage(QtWarningMsg, "an ordinary warning");
        qWarning("an ordinary warning");
        const QString log = readLog();
        QVERIFY(log.contains(
            QStringLiteral("ERROR [QtMessageHandler]: QtMessage: qrc:/Broken.qml:3: ReferenceError")));
        QVERIFY(!log.contains(QStringLiteral("an ordinary warning")));
    }
};

QTEST_GUILESS_MAIN(ErrorHooksTest)
#include "error_hooks_test.moc"
