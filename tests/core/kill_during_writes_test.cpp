// A sale acknowledged is a sale kept: a writer on the core is killed (SIGKILL) at random moments
// while it creates, pays and cancels; after every kill the file opens as the program opens it
// and holds every acknowledged change, whole.
#include "db/database_helper.h"
#include "test_env.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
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
};

QTEST_GUILESS_MAIN(KillDuringWritesTest)
#include "kill_during_writes_test.moc"
