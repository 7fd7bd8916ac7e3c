// Writes sales as fast as it can until it is killed: creates, pays and cancels on the core, and
// prints one line per call that returned ("acknowledged"), so a test can kill it at any moment
// and check that nothing acknowledged was lost.
//   order_writer SEED           (APPDATA names the data folder; ZOLVO_WRITER_SERVER a server instead)
//   order_writer SEED COUNT     one counter's rush: COUNT sales stored (every other one paid), each
//                               retried under its own key while the file is locked by another
//                               counter, "C id number total" per sale, then "done"
#include "db/database_helper.h"
#include "db/pg_database.h"
#include "db/seed.h"
#include "db/storage_room.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <unistd.h>

using namespace zolvo;

namespace {
void acknowledge(const QByteArray& line)
{
    // One write per line: a kill never leaves half an acknowledgement that looks whole.
    const QByteArray out = line + '\n';
    if (::write(STDOUT_FILENO, out.constData(), size_t(out.size())) != out.size())
        std::_Exit(3);
}
// Stores `count` sales one after another, each under its own key, retrying a sale the file's lock
// or a broken connection refused: the key makes the retry find a sale that was stored after all.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the command line's two numbers in order
int rush(OrderService& orders, quint32 seed, int count)
{
    const QList<CartItem> cart = {
        testing::cartLine(testing::menuItem(QStringLiteral("coffee"), QStringLiteral("Coffee"), 15000), 2),
        testing::cartLine(testing::menuItem(QStringLiteral("tea"), QStringLiteral("Tea"), 12000), 1)};
    acknowledge("ready");
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("w%1-%2").arg(seed).arg(i);
        for (int attempt = 0;; ++attempt) {
            try {
                const Order order = orders.createOrder(cart, {}, {}, {}, double(i % 3) * 1000, key);
                if (i % 2 == 0)
                    orders.payOrders({order.id.toLongLong()}, QStringLiteral("cash"), {});
                acknowledge("C " + order.id.toUtf8() + ' ' + order.orderNumber.toUtf8() + ' ' +
                            QByteArray::number(order.total, 'f', 0));
                break;
            } catch (const DatabaseError& e) {
                if (attempt >= 200) {
                    acknowledge("E " + e.message().toUtf8());
                    return 1;
                }
                ::usleep(1000 * (1 + attempt % 10));
            }
        }
    }
    acknowledge("done");
    return 0;
}

// One create, pay or cancel, with an acknowledgement once it returned.
void writeOne(OrderService& orders, QList<Order>& pending, QRandomGenerator& random,
              const QList<MenuItem>& menu)
{
    const quint32 roll = random.bounded(10);
    if (pending.isEmpty() || roll < 5) {
        QList<CartItem> cart;
        const int lines = 1 + int(random.bounded(3));
        for (int i = 0; i < lines; ++i)
            cart << testing::cartLine(menu[int(random.bounded(3))], 1 + random.bounded(4));
        const Order order = orders.createOrder(cart, {}, {}, 1, double(random.bounded(3)) * 1000);
        pending << order;
        acknowledge("C " + order.id.toUtf8() + ' ' + QByteArray::number(order.items.size()));
    } else if (roll < 8) {
        const Order order = pending.takeAt(int(random.bounded(quint32(pending.size()))));
        orders.payOrder(order.id.toLongLong(), QStringLiteral("cash"), 1);
        acknowledge("P " + order.id.toUtf8());
    } else {
        const qsizetype index = qsizetype(random.bounded(quint32(pending.size())));
        Order& order = pending[index];
        QList<qint64> active;
        for (const OrderItem& item : order.items)
            if (!item.isCancelled)
                active << item.id->toLongLong();
        if (active.isEmpty()) {
            pending.removeAt(index);
            return;
        }
        const qint64 line = active[int(random.bounded(quint32(active.size())))];
        const bool cancelled = orders.cancelOrderItem(line).orderCancelled;
        acknowledge("X " + QByteArray::number(line));
        for (OrderItem& item : order.items)
            if (item.id && item.id->toLongLong() == line)
                item.isCancelled = true;
        if (cancelled)
            pending.removeAt(index);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const quint32 seed = argc > 1 ? QByteArray(argv[1]).toUInt() : 1;
    QRandomGenerator random(seed);
    const QString server = qEnvironmentVariable("ZOLVO_WRITER_SERVER");
    std::shared_ptr<Database> db;
    if (!server.isEmpty()) {
        db = DatabaseHelper::openServer(server);
    } else {
        // Counters started together on one file: the other may hold the write lock for longer than
        // the open waits (the sanitizers' build is slow), which the program reports and this
        // counter simply tries again.
        for (int attempt = 0;; ++attempt) {
            try {
                db = DatabaseHelper::openAt(DatabaseHelper::defaultDbPath());
                break;
            } catch (const StateError&) {
                if (attempt >= 50)
                    throw;
                ::usleep(100 * 1000);
            }
        }
    }
    OrderService orders(*db);
    if (argc > 2)
        return rush(orders, seed, QByteArray(argv[2]).toInt());
    if (Seed::isDue(*db))
        Seed::seedIfEmpty(*db, QStringLiteral("writer-pass"));
    QList<Order> pending = orders.fetchActiveOrders();
    const QList<MenuItem> menu = {
        testing::menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000),
        testing::menuItem(QStringLiteral("2"), QStringLiteral("Tea"), 12000, QStringLiteral("counter")),
        testing::menuItem(QStringLiteral("3"), QStringLiteral("Khao Piak"), 25000),
    };
    // A writer that meets a full disk says what failed and goes on, as the counter would.
    const bool keepGoing = qEnvironmentVariableIsSet("ZOLVO_WRITER_KEEP_GOING");
    if (qEnvironmentVariableIsSet("ZOLVO_WRITER_FLOOR"))
        StorageRoom::overrideFloor(qEnvironmentVariable("ZOLVO_WRITER_FLOOR").toLongLong());
    acknowledge("ready");
    for (;;) {
        if (keepGoing) {
            try {
                writeOne(orders, pending, random, menu);
            } catch (const Error& e) {
                acknowledge("F " + e.message().simplified().toUtf8());
                ::usleep(2000);
            }
            continue;
        }
        writeOne(orders, pending, random, menu);
    }
}
