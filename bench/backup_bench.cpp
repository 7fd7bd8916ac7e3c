// The day's backup as the program now writes it: one step of the copy (the longest the window's
// thread is held while the backup runs in the background) against the whole backup in one go
// (copy and check: what an exit used to wait for), on the 1k- and 1M-order files.
#include "db/backup_job.h"
#include "db/backups.h"
#include "db/database.h"
#include "db/sqlite_database.h"
#include "support/order_files.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <memory>

using namespace zolvo;
using namespace zolvo::bench;

namespace {

const QDate kDay(2031, 1, 15);

std::map<int, std::unique_ptr<SqliteDatabase>>& files()
{
    static std::map<int, std::unique_ptr<SqliteDatabase>> open;
    return open;
}

// One step of BackupJob::kStepPages pages; a copy that completes is dropped and begun again
// outside the timing.
void BM_BackupStep(benchmark::State& state)
{
    SqliteDatabase& db = *files().at(static_cast<int>(state.range(0)));
    std::unique_ptr<BackupJob> job = BackupJob::start(db, kDay);
    int pages = 0;
    for (auto _ : state) {
        if (job->step(BackupJob::kStepPages)) {
            state.PauseTiming();
            pages = job->pageCount();
            job.reset(); // the lock goes with it
            job = BackupJob::start(db, kDay);
            state.ResumeTiming();
        }
    }
    pages = std::max(pages, job->pageCount());
    job.reset();
    state.counters["steps per copy"] = double(pages) / BackupJob::kStepPages;
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

// The whole backup at once: the online copy and the full check of the copy.
void BM_WholeBackup(benchmark::State& state)
{
    SqliteDatabase& db = *files().at(static_cast<int>(state.range(0)));
    QString written;
    for (auto _ : state)
        written = Backups::backupNow(db.path(), kDay);
    state.counters["MB"] = double(QFileInfo(written).size()) / 1e6;
    QFile::remove(written);
    state.SetLabel(label(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_BackupStep)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeBackup)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The shared table, then how much longer the whole backup holds its thread than one step does.
class StepReporter : public RatioReporter
{
public:
    StepReporter() : RatioReporter(benchmark::kMillisecond, 2) {}

    void Finalize() override
    {
        RatioReporter::Finalize();
        const auto step = medians().find("BM_BackupStep");
        const auto whole = medians().find("BM_WholeBackup");
        if (step == medians().end() || whole == medians().end())
            return;
        std::printf("\nwhole backup / one step (%s):\n", unitName());
        for (const auto& [arg, stepTime] : step->second) {
            const auto wholeTime = whole->second.find(arg);
            if (wholeTime == whole->second.end())
                continue;
            std::printf("  %-10s step %8.2f  whole %10.2f  %9.0fx\n", label(std::stoi(arg)), stepTime,
                        wholeTime->second, wholeTime->second / stepTime);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        files()[0] = std::make_unique<SqliteDatabase>(ensureOrderFile(OrderFile::Small));
        files()[1] = std::make_unique<SqliteDatabase>(ensureOrderFile(OrderFile::Large));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmark files: %s\n", e.what());
        return 1;
    }
    StepReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    files().clear();
    benchmark::Shutdown();
    return 0;
}
