// One program per data folder: a second start asks the first to bring its window forward over a
// local channel of that folder's own, and the first does. Only a live program holds the folder: what
// a crashed or killed one left behind never keeps the next start out.
#include "db/backups.h"
#include "db/database_helper.h"
#include "single_instance.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zolvo;

namespace {
QString lockPath()
{
    return Backups::programLockPath(DatabaseHelper::defaultDbPath());
}

// A program holding the folder's lock, in its own process; "locked" or "held" once it has tried.
QString startHolder(QProcess& holder, const QString& mode = {})
{
    holder.start(QStringLiteral(ZOLVO_LOCK_HOLDER), mode.isEmpty() ? QStringList() : QStringList{mode});
    if (!holder.waitForStarted() || !holder.waitForReadyRead(30000))
        return {};
    return QString::fromUtf8(holder.readLine()).trimmed();
}

void killAndWait(QProcess& holder)
{
    holder.kill();
    holder.waitForFinished(30000);
}
} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void secondStartBringsTheFirstWindowForward()
    {
        testing::TempDataFolder folder;
        SingleInstance first;
        QVERIFY(first.acquire());
        int asked = 0;
        QVERIFY(first.listenForOtherStarts([&asked] {
            ++asked;
            SingleInstance::bringWindowsForward();
        }));
        QWindow window;
        window.resize(200, 100);
        window.show();
        window.setWindowStates(Qt::WindowMinimized);
        QWindow hidden; // a window the program keeps hidden stays so

        SingleInstance second;
        QVERIFY(!second.acquire());
        QVERIFY(second.askTheOtherToShow());
        QTRY_COMPARE(asked, 1);
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
        QVERIFY(!hidden.isVisible());

        // Each ask is one request.
        QVERIFY(second.askTheOtherToShow());
        QTRY_COMPARE(asked, 2);
    }

    // The channel belongs to one data folder: a start on another folder reaches nobody, and a
    // program that is gone leaves nothing to answer.
    void theChannelIsTheDataFoldersOwn()
    {
        testing::TempDataFolder folder;
        const QString lock = Backups::programLockPath(DatabaseHelper::defaultDbPath());
        QCOMPARE(SingleInstance::channelName(lock), SingleInstance::channelName(lock));
        QVERIFY(SingleInstance::channelName(lock) !=
                SingleInstance::channelName(lock + QStringLiteral("-elsewhere")));
        {
            SingleInstance first;
            QVERIFY(first.acquire());
            QVERIFY(first.listenForOtherStarts([] {}));
        }
        SingleInstance later;
        QVERIFY(later.acquire());
        QVERIFY(!later.askTheOtherToShow());
    }

    // A lock file the dead leave behind, whatever it holds, is taken over by the next start; that
    // start then holds the folder against every other.
    void leftoverLockFileDoesNotKeepTheNextStartOut_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addRow("program killed") << "killed";
        QTest::addRow("earlier version killed") << "killed qlockfile";
        QTest::addRow("empty file (full disk)") << "empty";
        QTest::addRow("garbled file") << "garbled";
    }
    void leftoverLockFileDoesNotKeepTheNextStartOut()
    {
        QFETCH(QString, leftover);
        testing::TempDataFolder folder;
        if (leftover.startsWith(QStringLiteral("killed"))) {
            QProcess holder;
            QCOMPARE(startHolder(holder, leftover.section(u' ', 1)), QStringLiteral("locked"));
            killAndWait(holder);
            QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
        } else {
            QFile file(lockPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (leftover == u"garbled")
                file.write("\xff\xfe not a lock\n-1\n");
        }
        QVERIFY(QFileInfo::exists(lockPath()));

        SingleInstance next;
        QVERIFY(next.acquire());
        SingleInstance other;
        QVERIFY(!other.acquire());
        QProcess holder;
        QCOMPARE(startHolder(holder), QStringLiteral("held"));
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 3);
    }

    // A live program keeps a start out, be it this version or an earlier one; the waiting start goes
    // on the moment the holder is gone, even when it was killed.
    void liveHolderKeepsTheStartWaitingUntilItEnds_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addRow("program") << QString();
        QTest::addRow("earlier version") << QStringLiteral("qlockfile");
    }
    void liveHolderKeepsTheStartWaitingUntilItEnds()
    {
        QFETCH(QString, mode);
        testing::TempDataFolder folder;
        QProcess holder;
        QCOMPARE(startHolder(holder, mode), QStringLiteral("locked"));
        SingleInstance second;
        QVERIFY(!second.acquire());
        QTest::qWait(2 * SingleInstance::kRetryMs);
        QVERIFY(!second.acquire());

        QTimer::singleShot(500, &holder, [&holder] { holder.kill(); });
        QElapsedTimer waited;
        waited.start();
        QVERIFY(second.waitForTheOther());
        QVERIFY(waited.elapsed() >= 400);
        QCOMPARE(holder.state(), QProcess::NotRunning);
        SingleInstance third;
        QVERIFY(!third.acquire());
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
