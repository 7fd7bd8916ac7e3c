// Writes sales as fast as it can until it is killed: creates, pays and cancels on the core, and
// prints one line per call that returned ("acknowledged"), so a test can kill it at any moment
// and check that nothing acknowledged was lost.
//   order_writer SEED    (APPDATA names the data folder)
#include "db/database_helper.h"
#include "db/seed.h"
#include "sales_fixture.h"
#include "services/order_service.h"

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
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator random(argc > 1 ? QByteArray(argv[1]).toUInt() : 1);
    auto db = DatabaseHelper::openAt(DatabaseHelper::defaultDbPath());
    if (Seed::isDue(*db))
        Seed::seedIfEmpty(*db, QStringLiteral("writer-pass"));
    OrderService orders(*db);
    QList<Order> pending = orders.fetchActiveOrders();
    const QList<MenuItem> menu = {
        testing::menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000),
        testing::menuItem(QStringLiteral("2"), QStringLiteral("Tea"), 12000, QStringLiteral("counter")),
        testing::menuItem(QStringLiteral("3"), QStringLiteral("Khao Piak"), 25000),
    };
    acknowledge("ready");
    for (;;) {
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
                continue;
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
}
