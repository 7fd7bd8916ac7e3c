// The table overview's refresh (every 10 seconds while the cashier's home is open) with 60 tables
// and 600 pending orders, on the 1,000-order file against the five-year 1,000,000-order file, in
// one run. Both files get the same tables and pending orders on top of their history, so only the
// history behind them differs.
//
// The two files are the orders benchmark's: built by orders_bench into $XDG_CACHE_HOME/zolvo-bench
// (or /tmp/zolvo-bench). When they are missing, orders_bench beside this program is run once, with
// no benchmark selected, to build them. What this benchmark adds is removed again at the end.
#include "db/database.h"
#include "db/database_helper.h"
#include "services/table_overview.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace zolvo;

namespace {

constexpr int kTables = 60;
constexpr int kPendingOrders = 600;
constexpr int kLinesPerOrder = 3;
// Rows this benchmark adds carry these marks, past every order the files were built with.
const QString kAddedFrom = QStringLiteral("2031-01-16 00:00:00");
const QString kTableLabel = QStringLiteral("table-overview-bench");

QString cacheFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    return QDir(xdg.isEmpty() ? QStringLiteral("/tmp") : xdg).filePath(QStringLiteral("zolvo-bench"));
}

// The newest version of one of the orders benchmark's files, or an empty text.
QString findFile(const QString& name)
{
    const QStringList found =
        QDir(cacheFolder()).entryList({name + QStringLiteral("-v*.db")}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : QDir(cacheFolder()).filePath(found.last());
}

bool buildFiles(const char* argv0)
{
    const auto builder = std::filesystem::path(argv0).parent_path() / "orders_bench";
    std::fprintf(stderr, "building the order files with %s...\n", builder.c_str());
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(builder.string()), {QStringLiteral("--benchmark_filter=^$")});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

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
        db.execute(
            QStringLiteral("INSERT INTO orders (order_number, table_id, status, subtotal, discount, total, "
                           "created_by_user_id, created_at) VALUES (?, ?, 'pending', 45000, 0, 45000, 1, ?)"),
            {QStringLiteral("20310116-%1").arg(i + 1, 4, 10, QLatin1Char('0')), tableId, created});
        const qint64 orderId = db.lastInsertId();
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

const char* label(int which)
{
    return which == 0 ? "1k orders" : "1M orders";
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

// The usual table, then each benchmark's large-file median as a multiple of its small-file one.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-26s %12s %12s %8s\n", "median (ms)", "1k orders", "1M orders", "ratio");
        for (const auto& [name, byArg] : m_medians) {
            const auto small = byArg.find("0");
            const auto large = byArg.find("1");
            if (small == byArg.end() || large == byArg.end())
                continue;
            std::printf("%-26s %12.2f %12.2f %7.2fx\n", name.c_str(), small->second, large->second,
                        large->second / small->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if ((findFile(QStringLiteral("orders-1k")).isEmpty() ||
         findFile(QStringLiteral("orders-1m")).isEmpty()) &&
        !buildFiles(argv[0])) {
        std::fprintf(stderr, "cannot build the order files\n");
        return 1;
    }
    try {
        int which = 0;
        for (const QString& name : {QStringLiteral("orders-1k"), QStringLiteral("orders-1m")}) {
            auto db = DatabaseHelper::openAt(findFile(name)); // the program's own open and indexes
            removeAdded(*db);
            addTablesAndOrders(*db);
            files()[which++] = std::move(db);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmark files: %s\n", e.what());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [which, db] : files())
        removeAdded(*db);
    benchmark::Shutdown();
    return 0;
}
