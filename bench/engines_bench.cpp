// The same shop on the embedded file and on a PostgreSQL server, in one run: a sale (createOrder,
// two lines, on a table), the owner's dashboard read and the table overview's load, with 60 tables,
// 200 pending orders and 2,000 sales of the day behind them. Arg(0) is the file, Arg(1) the
// server; the table at the end gives each call's server median next to its file median.
//
// The server is a throw-away one this program starts (tests/support/pg_server.sh, loopback only)
// with its durability on, as a shop's server runs: every commit is flushed like the file's.
#include "db/database.h"
#include "db/database_helper.h"
#include "db/pg_database.h"
#include "models/cart_item.h"
#include "models/menu_item.h"
#include "services/order_service.h"
#include "services/table_overview.h"
#include "support/order_files.h"
#include "utils/time_util.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace zolvo;

namespace {

constexpr int kTables = 60;
constexpr int kPending = 200;
constexpr int kPaidToday = 2000;
const QDateTime kNow(QDate(2031, 1, 15), QTime(20, 0, 0), Qt::LocalTime);

// The open databases under the benchmark argument: 0 is the file, 1 the server. main fills the map
// before the run and empties it before the server stops.
std::map<int, std::shared_ptr<Database>>& engines()
{
    static std::map<int, std::shared_ptr<Database>> map;
    return map;
}

// Two neighbouring dishes, one of the first and two of the second, wrapping at the end: with 30
// dishes, sale 29 takes dishes 29 and 0. The same i gives the same cart on both engines. The menu
// must not be empty, since its size is the divisor.
QList<CartItem> sale(const QList<MenuItem>& menu, int i)
{
    QList<CartItem> cart;
    for (int line = 0; line < 2; ++line) {
        CartItem item;
        item.menuItem = menu.at((i + line) % menu.size());
        item.quantity = 1 + line;
        cart << item;
    }
    return cart;
}

// Sorted by id, because sale() picks by position and both engines have to offer the dishes in the
// same order.
QList<MenuItem> menuOf(Database& db)
{
    QList<MenuItem> menu;
    for (const Row& row : db.query(QStringLiteral("SELECT * FROM menu_items ORDER BY id")))
        menu << MenuItem::fromRow(row);
    return menu;
}

// Builds the same shop on either engine. Odd dishes belong to the kitchen and even ones to the
// counter, so two neighbours always give a sale one line for each. Orders go round the tables in
// turn, and the last 200 stay unpaid: numbers 2000 to 2199 leave three or four pending on each of
// the 60 tables.
void fill(Database& db)
{
    Transaction tx(db);
    const qint64 category =
        db.insert(QStringLiteral("INSERT INTO menu_categories (name) VALUES (?)"), {QStringLiteral("Food")});
    for (int i = 0; i < 30; ++i)
        db.execute(
            QStringLiteral("INSERT INTO menu_items (category_id, name, price, station) VALUES (?, ?, ?, ?)"),
            {category, QStringLiteral("Dish %1").arg(i), 10000 + 1000 * i,
             i % 2 ? QStringLiteral("kitchen") : QStringLiteral("counter")});
    for (int t = 1; t <= kTables; ++t)
        db.execute(QStringLiteral("INSERT INTO tables (number) VALUES (?)"), {QStringLiteral("T%1").arg(t)});
    tx.commit();
    const QList<MenuItem> menu = menuOf(db);
    const QList<Row> tables = db.query(QStringLiteral("SELECT id FROM tables ORDER BY id"));
    OrderService orders(db);
    // One transaction around all 2,200 orders, so the filling does not wait for a flush to disk
    // after each of them.
    Transaction all(db);
    for (int i = 0; i < kPaidToday + kPending; ++i) {
        const qint64 table = tables.at(i % tables.size()).value(QStringLiteral("id")).toLongLong();
        const Order order = orders.createOrder(sale(menu, i), {}, table, {}, 0);
        if (i < kPaidToday)
            orders.payOrders({order.id.toLongLong()}, QStringLiteral("cash"), {});
    }
    all.commit();
}

void BM_CreateOrder(benchmark::State& state)
{
    Database& db = *engines().at(int(state.range(0)));
    const QList<MenuItem> menu = menuOf(db);
    const QList<Row> tables = db.query(QStringLiteral("SELECT id FROM tables ORDER BY id"));
    OrderService orders(db);
    // Picks the table and dishes, and afterwards says how many of the highest ids to delete. If
    // the last id was 2200 and 50 sales were made, MAX(id) - 50 is 2200 again and only the new
    // ones go. This needs the new ids to be consecutive.
    int i = 0;
    for (auto _ : state) {
        const qint64 table = tables.at(i % tables.size()).value(QStringLiteral("id")).toLongLong();
        benchmark::DoNotOptimize(orders.createOrder(sale(menu, i), {}, table, {}, 0));
        ++i;
    }
    // What the sales added goes again (after the timed loop), so every benchmark after this one
    // sees the same tables.
    db.execute(QStringLiteral("DELETE FROM orders WHERE id > (SELECT MAX(id) - ? FROM orders)"), {i});
    state.SetLabel(state.range(0) == 0 ? "file" : "server");
}

void BM_DashboardRead(benchmark::State& state)
{
    Database& db = *engines().at(int(state.range(0)));
    OrderService orders(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(orders.fetchDashboard());
    state.SetLabel(state.range(0) == 0 ? "file" : "server");
}

void BM_TableOverviewLoad(benchmark::State& state)
{
    Database& db = *engines().at(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TableOverview::load(db));
    state.SetLabel(state.range(0) == 0 ? "file" : "server");
}

BENCHMARK(BM_CreateOrder)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DashboardRead)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TableOverviewLoad)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the library's own options; a leftover argument ends the program
    // before a server is started.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Set before the shops are filled, so that the stored sales and the dashboard read fall on the
    // same fixed day.
    setClockForTesting([] { return kNow; });
    QTemporaryDir dir;
    // The server's directory, named to the script for both start and stop; the address is read
    // from a file in it.
    const QString state = dir.filePath(QStringLiteral("pg"));
    const QString script = QStringLiteral(ZOLVO_PG_SERVER_SCRIPT);
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOLVO_PG_DURABLE"), QStringLiteral("1"));
    server.setProcessEnvironment(env);
    server.start(QStringLiteral("bash"), {script, QStringLiteral("start"), state});
    // The script itself has to end within 60 seconds, with exit code 0, while the server it
    // started goes on running.
    if (!server.waitForFinished(60000) || server.exitCode() != 0) {
        std::fprintf(stderr, "cannot start the benchmark's server: %s\n",
                     server.readAllStandardError().constData());
        return 1;
    }
    int rc = 0;
    // An exception from opening, filling or measuring only sets the exit code, so control still
    // reaches the lines below that stop the server.
    try {
        QFile address(QDir(state).filePath(QStringLiteral("address")));
        address.open(QIODevice::ReadOnly);
        engines()[0] = DatabaseHelper::openAt(dir.filePath(QStringLiteral("zolvo.db")));
        engines()[1] = DatabaseHelper::openServer(QString::fromUtf8(address.readAll()).trimmed());
        std::fprintf(stderr, "filling both shops…\n");
        fill(*engines()[0]);
        fill(*engines()[1]);
        bench::RatioReporter reporter(benchmark::kMicrosecond, 1, "file", "server");
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        rc = 1;
    }
    // The connections are closed while the server still runs, and the file before its temporary
    // directory is removed. execute() then waits for the stop script, which needs that directory
    // too.
    engines().clear();
    QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), state});
    benchmark::Shutdown();
    return rc;
}
