// A sale acknowledged is a sale kept: a writer on the core is killed (SIGKILL) at random moments
// while it creates, pays and cancels; after every kill the file opens as the program opens it
// and holds every acknowledged change, whole.
#include "db/database_helper.h"
#include "db/storage_room.h"
#include "db/wal_identity.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zolvo;

class KillDuringWritesTest : public QObject
{
    Q_OBJECT

private:
    struct Acknowledged
    {
        QHash<qint64, int> createdLines; // order id → lines
        QSet<qint64> paid;
        QSet<qint64> cancelledLines;
    };

    static void parse(const QByteArray& output, Acknowledged& ack)
    {
        // Only whole lines count: the last one may have been cut by the kill.
        const qsizetype end = output.lastIndexOf('\n');
        for (const QByteArray& line : output.left(end < 0 ? 0 : end).split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.value(0) == "C")
                ack.createdLines.insert(f.value(1).toLongLong(), f.value(2).toInt());
            else if (f.value(0) == "P")
                ack.paid.insert(f.value(1).toLongLong());
            else if (f.value(0) == "X")
                ack.cancelledLines.insert(f.value(1).toLongLong());
        }
    }

    static void verify(Database& db, const Acknowledged& ack)
    {
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(db.query(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
        for (auto it = ack.createdLines.cbegin(); it != ack.createdLines.cend(); ++it) {
            const qint64 lines =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM order_items WHERE order_id = ?"), {it.key()})
                    .toLongLong();
            QVERIFY2(
                lines == it.value(),
                qPrintable(
                    QStringLiteral("order %1: %2 of %3 lines").arg(it.key()).arg(lines).arg(it.value())));
        }
        for (qint64 id : ack.paid)
            QCOMPARE(db.scalar(QStringLiteral("SELECT status FROM orders WHERE id = ?"), {id}).toString(),
                     QStringLiteral("paid"));
        for (qint64 id : ack.cancelledLines)
            QCOMPARE(
                db.scalar(QStringLiteral("SELECT is_cancelled FROM order_items WHERE id = ?"), {id}).toInt(),
                1);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT order_number) FROM orders")).toInt(),
            0);
        // Every order's amounts are those of its active lines, and only an order without active
        // lines is cancelled.
        const QString mismatches = QStringLiteral(
            "SELECT COUNT(*) FROM orders o LEFT JOIN ("
            "  SELECT order_id, SUM(price_snapshot * quantity) AS s, COUNT(*) AS n FROM order_items"
            "  WHERE is_cancelled = 0 GROUP BY order_id) a ON a.order_id = o.id "
            "WHERE o.subtotal <> COALESCE(a.s, 0) OR o.total <> MAX(0, COALESCE(a.s, 0) - o.discount)"
            "   OR (o.status = 'cancelled') <> (COALESCE(a.n, 0) = 0)");
        QCOMPARE(db.scalar(mismatches).toInt(), 0);
    }

private slots:
    void nothingAcknowledgedIsLost()
    {
        testing::TempDataFolder folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), folder.appData());
        Acknowledged ack;
        QRandomGenerator random(20261215);
        qint64 acknowledgedOrders = 0;
        for (int run = 0; run < 30; ++run) {
            QProcess writer;
            writer.setProcessEnvironment(env);
            writer.start(QStringLiteral(ZOLVO_ORDER_WRITER), {QString::number(run + 1)});
            QVERIFY(writer.waitForStarted());
            QByteArray output;
            QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).contains("ready\n"), 30000);
            QTest::qWait(int(random.bounded(20, 400)));
            writer.kill();
            QVERIFY(writer.waitForFinished());
            output += writer.readAllStandardOutput();
            QVERIFY2(!output.isEmpty(), writer.readAllStandardError().constData());
            const qsizetype before = ack.createdLines.size();
            parse(output, ack);
            acknowledgedOrders += ack.createdLines.size() - before;

            // Opened as the program opens it: the log the writer left must be taken as its own.
            auto db = DatabaseHelper::openAt(DatabaseHelper::defaultDbPath());
            verify(*db, ack);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after kill %1").arg(run + 1)));
            // Every other round the check closes the file cleanly; the others leave the
            // writer's log for the next writer, as two crashes in a row would.
            if (run % 2 == 0)
                db->closeUntouched();
            db.reset();
        }
        qInfo("%lld acknowledged orders over 30 kills", acknowledgedOrders);
        QVERIFY(acknowledgedOrders > 30);
    }

    // The disk under the data folder fills up in the middle of service (a small filesystem of its
    // own: its bytes, or its inodes), the writer goes on as the counter would, and is killed. With
    // space freed, the file opens as the program opens it, its log taken as its own, and holds
    // every acknowledged change. Below the floor new sales are refused in Lao before SQLite meets
    // the full disk.
    void nothingAcknowledgedIsLostWhenTheDiskFills_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("inodes");
        QTest::addColumn<bool>("floor");
        QTest::addRow("bytes run out") << "size=24m" << false << false;
        QTest::addRow("inodes run out") << "size=64m,nr_inodes=64" << true << false;
        QTest::addRow("below the floor") << "size=24m" << false << true;
    }

    void nothingAcknowledgedIsLostWhenTheDiskFills()
    {
        QFETCH(QString, options);
        QFETCH(bool, inodes);
        QFETCH(bool, floor);
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                     QStringLiteral("tmpfs"), mountPoint.path()});
        if (!mount.waitForFinished() || mount.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("a small filesystem cannot be mounted here (root needed): ") +
                             QString::fromLocal8Bit(mount.readAllStandardError())));
        struct Unmount
        {
            QString path;
            ~Unmount() { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path}); }
        } unmount{mountPoint.path()};

        const QString appData = QDir(mountPoint.path()).filePath(QStringLiteral("appdata"));
        QVERIFY(QDir().mkpath(appData));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), appData);
        env.insert(QStringLiteral("ZOLVO_WRITER_KEEP_GOING"), QStringLiteral("1"));
        if (!floor)
            env.insert(QStringLiteral("ZOLVO_WRITER_FLOOR"), QStringLiteral("0"));
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(ZOLVO_ORDER_WRITER), {QStringLiteral("7")});
        QVERIFY(writer.waitForStarted());
        QByteArray output;
        // Enough sales that the log has been folded into the file and started again.
        QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).count("\nC ") >= 1500, 120000);

        // The log has just been started afresh: it has room for about a thousand frames in place,
        // so sales go on after the disk is full, up to the next fold into the file.
        const QString wal =
            QDir(appData).filePath(QStringLiteral("ZolvoOffline/") + DatabaseHelper::kFileName) +
            QStringLiteral("-wal");
        const auto generation = [&] { return WalIdentity::readHeader(wal); };
        const auto started = generation();
        QVERIFY(started);
        QTRY_VERIFY_WITH_TIMEOUT(generation() && generation()->salt1 != started->salt1, 60000);
        // Fill what is left: a file as big as the disk takes, or empty files until no inode is left.
        const QString filler = QDir(mountPoint.path()).filePath(QStringLiteral("filler"));
        QVERIFY(QDir().mkpath(filler));
        if (inodes) {
            for (int i = 0;; ++i) {
                QFile file(QDir(filler).filePath(QString::number(i)));
                if (!file.open(QIODevice::WriteOnly))
                    break;
            }
        } else {
            QFile file(QDir(filler).filePath(QStringLiteral("big")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(qsizetype{64} * 1024, 'x');
            while (file.write(block) == block.size()) {
            }
            const QByteArray small(512, 'x');
            while (file.write(small) == small.size()) {
            }
        }
        // Service goes on against the full disk for a while: as many more calls again.
        const qsizetype linesAtFull = output.count('\n');
        QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).count('\n') >= linesAtFull + 1500,
                                 120000);
        writer.kill();
        QVERIFY(writer.waitForFinished());
        output += writer.readAllStandardOutput();
        QVERIFY(QDir(filler).removeRecursively());

        const QList<QByteArray> failures = [&] {
            QList<QByteArray> f;
            for (const QByteArray& line : output.split('\n'))
                if (line.startsWith("F "))
                    f << line;
            return f;
        }();
        qInfo("%lld calls after the disk filled, %lld failed", qint64(output.count('\n') - linesAtFull),
              qint64(failures.size()));
        if (!inodes) {
            // Bytes ran out: refusals came, each saying the disk is full (never a half-stored
            // sale); with the floor in force, new sales were refused in Lao before that.
            QVERIFY(!failures.isEmpty());
            qsizetype belowFloor = 0;
            for (const QByteArray& failure : failures) {
                const QString text = QString::fromUtf8(failure);
                belowFloor += text.contains(StorageRoom::kNoRoomForSales) ? 1 : 0;
                QVERIFY2(text.contains(StorageRoom::kNoRoomForSales) ||
                             text.contains(QStringLiteral("disk is full")),
                         failure.constData());
            }
            QCOMPARE(belowFloor > 0, floor);
        }

        Acknowledged ack;
        parse(output, ack);
        const QByteArray appDataBefore = qgetenv("APPDATA");
        qputenv("APPDATA", appData.toLocal8Bit());
        std::shared_ptr<SqliteDatabase> db;
        try {
            db = DatabaseHelper::openAt(DatabaseHelper::defaultDbPath());
        } catch (const Error& e) {
            qputenv("APPDATA", appDataBefore);
            QFAIL(qPrintable(QStringLiteral("the start after the full disk failed: ") + e.message()));
        }
        verify(*db, ack);
        QVERIFY(QDir(appData).entryList({QStringLiteral("*.unused-*")}, QDir::Files).isEmpty());
        db.reset();
        qputenv("APPDATA", appDataBefore);
    }
};

QTEST_GUILESS_MAIN(KillDuringWritesTest)
#include "kill_during_writes_test.moc"
