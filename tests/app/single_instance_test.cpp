// One program per data folder: a second start asks the first to bring its window forward over a
// local channel of that folder's own, and the first does.
#include "db/backups.h"
#include "db/database_helper.h"
#include "single_instance.h"
#include "test_env.h"

#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using namespace zolvo;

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
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
