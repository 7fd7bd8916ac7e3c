// The sales report's 30-day read and both CSV exports on the five-year file (1,000,000 orders)
// next to the same calls on the 1,000-order file, and how long the window's event loop stalls
// while an export runs, against the same loop with nothing to do.
//
// It only reads the shared order files.
#include "db/database.h"
#include "db/database_connector.h"
#include "db/database_helper.h"
#include "services/export_service.h"
#include "services/sales_report.h"
#include "support/order_files.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace zolvo;
using Layout = ExportService::Layout;

namespace {

using namespace zolvo::bench;

struct BenchFile
{
    std::shared_ptr<Database> db;
};

std::map<int, BenchFile>& files()
{
    static std::map<int, BenchFile> map;
    return map;
}

QTemporaryDir& outputFolder()
{
    static QTemporaryDir dir;
    return dir;
}

ReportPeriod last30()
{
    return SalesReport::resolve(RangeOption::Last30, kNow);
}

void BM_Report30Days(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<ReportRow> result = SalesReport::paidOrders(*f.db, last30());
        benchmark::DoNotOptimize(SalesReport::sum(result));
        rows = result.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// Everything an export does after the save dialog: read, encode, write the file whole.
void runExport(benchmark::State& state, Layout layout)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const QString path = QDir(outputFolder().path()).filePath(QStringLiteral("export.csv"));
    qsizetype rows = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray csv = ExportService::csv(*f.db, layout, last30());
        ExportService::writeFile(path, csv);
        rows = csv.count("\r\n");
        bytes = csv.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

void BM_ExportOrders30Days(benchmark::State& state)
{
    runExport(state, Layout::Orders);
}

void BM_ExportOrderItems30Days(benchmark::State& state)
{
    runExport(state, Layout::OrderItems);
}

// The longest gap between two ticks of a 5 ms timer on the calling thread while `work` runs
// there as a coroutine: what a person at the window would feel as a freeze.
double longestStallMs(const std::function<QCoro::Task<>()>& work)
{
    QTimer tick;
    tick.setInterval(5);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    sinceTick.start();
    tick.start();
    QCoro::waitFor(work());
    longest = std::max(longest, sinceTick.nsecsElapsed());
    return static_cast<double>(longest) / 1e6;
}

// range(0): which file; range(1): 0 = the loop idles for as long as the export took (the
// reference), 1 = the order-lines export runs as the report runs it.
void BM_WindowStallDuringExport(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const bool exporting = state.range(1) == 1;
    const QString path = QDir(outputFolder().path()).filePath(QStringLiteral("worker.csv"));
    static std::map<int, qint64> exportMs; // the reference idles as long as the export took
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        const double stall = longestStallMs([&]() -> QCoro::Task<> {
            if (exporting) {
                co_await ExportService::exportToFile(Layout::OrderItems, connectorFor(*f.db), last30(), path);
            } else {
                QTimer idle;
                idle.setSingleShot(true);
                idle.start(
                    static_cast<int>(std::max<qint64>(exportMs[static_cast<int>(state.range(0))], 20)));
                co_await idle;
            }
        });
        if (exporting)
            exportMs[static_cast<int>(state.range(0))] = took.elapsed();
        worst = std::max(worst, stall);
    }
    state.counters["worst_stall_ms"] = worst;
    state.SetLabel(std::string(label(static_cast<int>(state.range(0)))) +
                   (exporting ? ", exporting" : ", idle"));
}

void configure(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Report30Days)->Apply(configure);
BENCHMARK(BM_ExportOrders30Days)->Apply(configure);
BENCHMARK(BM_ExportOrderItems30Days)->Apply(configure);
// Exporting first, so the idle reference knows how long to idle.
BENCHMARK(BM_WindowStallDuringExport)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv); // the worker's result comes back through the event loop
    for (int which = 0; which < 2; ++which) {
        QString path;
        try {
            path = ensureOrderFile(static_cast<OrderFile>(which));
            // The program's own open; the full check of the big file is not what is measured here.
            files()[which] =
                BenchFile{DatabaseHelper::openAt(path, DatabaseHelper::IntegrityCheck::Deferred)};
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), e.what());
            return 1;
        }
    }
    RatioReporter reporter(benchmark::kMillisecond, 2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
