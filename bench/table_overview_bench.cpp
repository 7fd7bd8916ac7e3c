// The table overview's refresh (every 10 seconds while the cashier's home is open) with 60 tables
// and 600 pending orders, on the 1,000-order file against the five-year 1,000,000-order file, in
// one run. Both files get the same tables and pending orders on top of their history, so only the
// history behind them differs.
//
// What this benchmark adds to the shared order files is removed again at the end.
#include "db/database.h"
#include "db/database_helper.h"
#include "services/table_overview.h"
#include "support/order_files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace zolvo;

namespace {

using namespace zolvo::bench;

constexpr int kTables = 60;
constexpr int kPendingOrders = 600;
constexpr int kLinesPerOrder = 3;
// Rows this benchmark adds carry these marks, past every order the files were built with.
const QString kAddedFrom = QStringLiteral("2031-01-16 00:00:00");
const QString kTableLabel = QStringLiteral("table-overview-bench");

void removeAdded(Database& db)
{
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM orders WHERE created_at >= ?"), {kAddedFrom});
    db.execute(QStringLiteral("DELETE FROM tables WHERE label = ?"), {kTableLabel});
    tx.commit();
}

// Tops the file up to 60 active tables and 600 pending orders of three lines each, spread over
// the tables round the clock hand, so most tables hold several pending orders.
void addTablesAndOrders(Database& db)
{
    Transaction tx(db);
    const qint64 existingTables =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM tables WHERE is_active = 1")).toLongLong();
    for (qint64 n = existingTables + 1; n <= kTables; ++n)
        db.execute(QStringLiteral("INSERT INTO tables (number, label, created_at) VALUES (?, ?, ?)"),
                   {QStringLiteral("B%1").arg(n), kTableLabel, kAddedFrom});
    const QList<Row> tables =
        db.query(QStringLiteral("SELECT id FROM tables WHERE is_active = 1 ORDER BY id"));

    const qint64 existingPending =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'pending'")).toLongLong();
    for (qint64 i = existingPending; i < kPendingOrders; ++i) {
        const QString created = QStringLiteral("2031-01-16 %1:%2:%3")
                                    .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
                                    .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(i % 60, 2, 10, QLatin1Char('0'));
        const QVariant tableId =
            tables.at(static_cast<qsizetype>(i % tables.size())).value(QStringLiteral("id"));
        const qint64 orderId = db.insert(
            QStringLiteral("INSERT INTO orders (order_number, table_id, status, subtotal, discount, total, "
                           "created_by_user_id, created_at) VALUES (?, ?, 'pending', 45000, 0, 45000, 1, ?)"),
            {QStringLiteral("20310116-%1").arg(i + 1, 4, 10, QLatin1Char('0')), tableId, created});
        for (int l = 0; l < kLinesPerOrder; ++l)
            db.execute(QStringLiteral("INSERT INTO order_items (order_id, menu_item_id, name_snapshot, "
                                      "name_lao_snapshot, price_snapshot, quantity, station, created_at) "
                                      "VALUES (?, 1, 'Lao Coffee', 'ກາເຟລາວ', 15000, 1, 'counter', ?)"),
                       {orderId, created});
    }
    tx.commit();
}

std::map<int, std::shared_ptr<Database>>& files()
{
    static std::map<int, std::shared_ptr<Database>> map;
    return map;
}

void BM_TableOverviewLoad(benchmark::State& state)
{
    Database& db = *files().at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QList<TableInfo> cards = TableOverview::load(db);
        if (cards.size() != kTables)
            state.SkipWithError("unexpected number of tables");
        benchmark::DoNotOptimize(cards);
    }
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// The table order dialog's read of its order among the pending ones.
void BM_TableOrderFindPending(benchmark::State& state)
{
    Database& db = *files().at(static_cast<int>(state.range(0)));
    const qint64 newest =
        db.scalar(QStringLiteral("SELECT MAX(id) FROM orders WHERE status = 'pending'")).toLongLong();
    for (auto _ : state) {
        const std::optional<Order> order = TableOverview::findPending(db, newest);
        if (!order)
            state.SkipWithError("the order is not pending");
        benchmark::DoNotOptimize(order);
    }
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

void configure(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_TableOverviewLoad)->Apply(configure);
BENCHMARK(BM_TableOrderFindPending)->Apply(configure);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        for (const OrderFile which : {OrderFile::Small, OrderFile::Large}) {
            auto db = DatabaseHelper::openAt(ensureOrderFile(which)); // the program's own open and indexes
            removeAdded(*db);
            addTablesAndOrders(*db);
            files()[static_cast<int>(which)] = std::move(db);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmark files: %s\n", e.what());
        return 1;
    }
    RatioReporter reporter(benchmark::kMillisecond, 2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [which, db] : files())
        removeAdded(*db);
    benchmark::Shutdown();
    return 0;
}
