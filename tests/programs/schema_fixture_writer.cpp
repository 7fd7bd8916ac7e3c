// Writes the small database file the migration test opens as "a file of an earlier version": a
// seeded shop with paid, discounted, pending, partly cancelled and cancelled orders, stored by
// the program's own services. Built and run with the code of schema version N, its output is
// committed as tests/core/fixtures/schema-vN.db and never rewritten afterwards.
//   schema_fixture_writer OUT.db
#include "db/database.h"
#include "db/database_helper.h"
#include "db/seed.h"
#include "sales_fixture.h"
#include "services/order_service.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace zolvo;
using zolvo::testing::cartLine;
using zolvo::testing::menuItem;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: schema_fixture_writer OUT.db\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFile::exists(path)) {
        std::fprintf(stderr, "%s exists; fixtures are never rewritten\n", argv[1]);
        return 2;
    }
    try {
        auto db = DatabaseHelper::openAt(path);
        Seed::seedIfEmpty(*db, QStringLiteral("fixture-pass"));
        const MenuItem coffee =
            menuItem(QStringLiteral("1"), QStringLiteral("Lao Coffee"), 15000, QStringLiteral("counter"));
        const MenuItem tea =
            menuItem(QStringLiteral("2"), QStringLiteral("Iced Tea"), 12000, QStringLiteral("counter"));
        const MenuItem noodles = menuItem(QStringLiteral("3"), QStringLiteral("Khao Piak"), 25000);
        OrderService orders(*db);

        // A walk-in sale paid in cash.
        const Order cash = orders.createOrder({cartLine(coffee, 2), cartLine(tea, 1)}, QStringLiteral("cash"),
                                              std::nullopt, 1, 0);
        orders.payOrder(cash.id.toLongLong(), QStringLiteral("cash"), 1);
        // A table's order with a note and a discount, paid by QR.
        const Order qr =
            orders.createOrder({cartLine(noodles, 3, QStringLiteral("no onion"))}, std::nullopt, 1, 1, 5000);
        orders.payOrder(qr.id.toLongLong(), QStringLiteral("qr"), 1);
        // A table's order still open.
        orders.createOrder({cartLine(coffee, 1), cartLine(tea, 2)}, std::nullopt, 2, 1, 0);
        // One line cancelled, the rest paid by bank transfer.
        const Order partly =
            orders.createOrder({cartLine(coffee, 1), cartLine(noodles, 1)}, std::nullopt, 3, 1, 0);
        orders.cancelOrderItem(orders.fetchOrderById(partly.id.toLongLong()).items.first().id->toLongLong());
        orders.payOrder(partly.id.toLongLong(), QStringLiteral("bank_transfer"), 1);
        // Its only line cancelled, so the whole order.
        const Order cancelled = orders.createOrder({cartLine(tea, 1)}, std::nullopt, 3, 1, 0);
        orders.cancelOrderItem(
            orders.fetchOrderById(cancelled.id.toLongLong()).items.first().id->toLongLong());

        // One self-contained small file: the log folded in, no WAL mode left in the header.
        db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
        db->executeScript(QStringLiteral("VACUUM"));
        db->close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QFile::remove(path + QStringLiteral("-walid"));
    return 0;
}
