// The periodic reads and the order write on a five-year file (1,000,000 orders, 3,000,000 lines)
// against the same calls on a 1,000-order file, in one run. Both files end with the same two
// days of trade, so every call has the same work to return; only the history behind it differs.
// Orders the benchmark itself writes are removed again.
#include "db/backups.h"
#include "db/database.h"
#include "db/database_helper.h"
#include "db/schema.h"
#include "db/seed.h"
#include "models/menu_item.h"
#include "services/order_service.h"
#include "services/sales_report.h"
#include "support/order_files.h"
#include "utils/time_util.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace zolvo;

namespace {

using namespace zolvo::bench;

struct BenchFile
{
    std::shared_ptr<SqliteDatabase> db;
    QList<CartItem> cart;
};

std::map<int, BenchFile>& files()
{
    static std::map<int, BenchFile> map;
    return map;
}

void removeBenchmarkOrders(Database& db)
{
    db.execute(QStringLiteral("DELETE FROM orders WHERE created_at >= ?"), {kNowText});
}

BenchFile openFile(const QString& path)
{
    BenchFile file;
    file.db = DatabaseHelper::openAt(path); // the program's own open: pragmas, checks, support indexes
    removeBenchmarkOrders(*file.db);
    const auto rows = file.db->query(QStringLiteral("SELECT * FROM menu_items ORDER BY id"));
    for (int i = 0; i < 5; ++i)
        file.cart.append(CartItem{MenuItem::fromRow(rows.at(i % rows.size())), 1 + i % 2, std::nullopt});
    return file;
}

void BM_CreateOrder(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    OrderService service(*f.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.createOrder(f.cart, std::nullopt, 2, 1, 1000));
    // Outside the timed loop: the other calls must see the file as built, not with today's
    // extra thousands of orders.
    removeBenchmarkOrders(*f.db);
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// The same write with commits no longer synced one by one (synchronous = NORMAL): what the
// program's setting (FULL, a power cut right after a sale can no longer lose it) costs per sale.
void BM_CreateOrderSyncNormal(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const int before = f.db->scalar(QStringLiteral("PRAGMA synchronous")).toInt();
    f.db->executeScript(QStringLiteral("PRAGMA synchronous = NORMAL"));
    OrderService service(*f.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.createOrder(f.cart, std::nullopt, 2, 1, 1000));
    f.db->executeScript(QStringLiteral("PRAGMA synchronous = %1").arg(before));
    removeBenchmarkOrders(*f.db);
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// The daily backup: an online copy of the whole file plus the full integrity check of the copy.
void BM_Backup(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const QDate day(2031, 1, 15);
    QString written;
    for (auto _ : state)
        written = Backups::backupNow(f.db->path(), day);
    state.counters["MB"] = double(QFileInfo(written).size()) / 1e6;
    QFile::remove(written);
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

void BM_FetchDashboard(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    OrderService service(*f.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.fetchDashboard());
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

void BM_FetchActiveOrders(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    OrderService service(*f.db);
    for (auto _ : state) {
        const QList<Order> orders = service.fetchActiveOrders();
        if (orders.size() != kPendingToday)
            state.SkipWithError("unexpected number of pending orders");
        benchmark::DoNotOptimize(orders);
    }
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// The sales report's read of a period of paid orders ending today.
void runPaidQuery(benchmark::State& state, int days)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const ReportPeriod period{QDateTime(kToday.addDays(-(days - 1)), QTime(0, 0), Qt::LocalTime),
                              QDateTime(kToday.addDays(1), QTime(0, 0), Qt::LocalTime)};
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<ReportRow> result = SalesReport::paidOrders(*f.db, period);
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

void BM_PaidLast30Days(benchmark::State& state)
{
    runPaidQuery(state, 30);
}

// A period holding the same orders in both files: the whole of the small file's two days.
void BM_PaidLast2Days(benchmark::State& state)
{
    runPaidQuery(state, 2);
}

// What the day's number used to cost: a LIKE count walks the whole unique index.
void BM_CountTodayWithLike(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const QString pattern = kToday.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-%");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.db->scalar(
            QStringLiteral("SELECT COUNT(*) AS c FROM orders WHERE order_number LIKE ?"), {pattern}));
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// The count the day's number uses now: a range of the same unique index.
void BM_CountTodayWithRange(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const QString prefix = kToday.toString(QStringLiteral("yyyyMMdd"));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.db->scalar(
            QStringLiteral("SELECT COUNT(*) AS c FROM orders WHERE order_number >= ? AND order_number < ?"),
            {prefix + u'-', prefix + u'.'}));
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

void configure(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_CreateOrder)->Apply(configure);
BENCHMARK(BM_CreateOrderSyncNormal)->Apply(configure);
BENCHMARK(BM_Backup)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FetchDashboard)->Apply(configure);
BENCHMARK(BM_FetchActiveOrders)->Apply(configure);
BENCHMARK(BM_PaidLast30Days)->Apply(configure);
BENCHMARK(BM_PaidLast2Days)->Apply(configure);
BENCHMARK(BM_CountTodayWithLike)->Apply(configure);
BENCHMARK(BM_CountTodayWithRange)->Apply(configure);

// The shared ratio table, then the price of durability: the sale at the program's setting
// (synchronous = FULL) against the same sale with NORMAL.
class DurabilityReporter : public RatioReporter
{
public:
    DurabilityReporter() : RatioReporter(benchmark::kMicrosecond, 1) {}

    void Finalize() override
    {
        RatioReporter::Finalize();
        const auto full = medians().find("BM_CreateOrder");
        const auto normal = medians().find("BM_CreateOrderSyncNormal");
        if (normal != medians().end() && full != medians().end()) {
            std::printf("\n%-24s %14s %14s %8s\n", "createOrder (us)", "NORMAL", "FULL", "ratio");
            for (const auto& [arg, us] : normal->second) {
                const auto f = full->second.find(arg);
                if (f != full->second.end())
                    std::printf("%-24s %14.1f %14.1f %7.2fx\n", label(std::stoi(arg)), us, f->second,
                                f->second / us);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setClockForTesting([] { return kNow; });
    try {
        files()[0] = openFile(ensureOrderFile(OrderFile::Small));
        files()[1] = openFile(ensureOrderFile(OrderFile::Large));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmark files: %s\n", e.what());
        return 1;
    }
    DurabilityReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [which, file] : files())
        removeBenchmarkOrders(*file.db);
    benchmark::Shutdown();
    return 0;
}
