// The periodic reads and the order write on a five-year file (1,000,000 orders, 3,000,000 lines)
// against the same calls on a 1,000-order file, in one run. Both files end with the same two
// days of trade, so every call has the same work to return; only the history behind it differs.
//
// The files are built once into $XDG_CACHE_HOME/zolvo-bench (or /tmp/zolvo-bench) and reused;
// delete that folder to rebuild them. Orders the benchmark itself writes are removed again.
#include "db/backups.h"
#include "db/database.h"
#include "db/database_helper.h"
#include "db/schema.h"
#include "db/seed.h"
#include "models/menu_item.h"
#include "services/order_service.h"
#include "utils/time_util.h"

#include <QDir>
#include <QElapsedTimer>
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

constexpr int kOrdersPerDay = 500;
constexpr int kLinesPerOrder = 3;
constexpr int kPendingToday = 20;
constexpr int kLargeDays = 2000; // 1,000,000 orders
constexpr int kSmallDays = 2;    // 1,000 orders
const QDate kToday(2031, 1, 15);
// The benchmark's "now": after the last synthetic order of the day. Anything created at or after
// it was written by a benchmark run and is removed.
const QDateTime kNow(kToday, QTime(23, 0, 0), Qt::LocalTime);
const QString kNowText = QStringLiteral("2031-01-15 23:00:00");
constexpr int kFileVersion = 1; // bump when the generator changes

QString cacheFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    return QDir(xdg.isEmpty() ? QStringLiteral("/tmp") : xdg).filePath(QStringLiteral("zolvo-bench"));
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeOfDay(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Writes `days` days of trade ending today: 500 orders a day between 08:00 and 21:53, three
// lines each, almost all paid five minutes after creation, one in a hundred cancelled, and the
// last 20 of today still pending.
void fillOrders(Database& db, int days)
{
    struct Item
    {
        qint64 id;
        const char* name;
        const char* nameLao;
        double price;
        const char* station;
    };
    const Item menu[] = {{1, "Lao Coffee", "ກາເຟລາວ", 15000, "counter"},
                         {2, "Iced Tea", "ຊາເຢັນ", 12000, "counter"},
                         {3, "Khao Piak", "ເຂົ້າປຽກເສັ້ນ", 25000, "kitchen"},
                         {4, "Larb Moo", "ລາບໝູ", 35000, "kitchen"}};
    const QString insertOrder = QStringLiteral(
        "INSERT INTO orders (order_number, table_id, status, subtotal, discount, total, payment_method, "
        "created_by_user_id, paid_by_user_id, created_at, paid_at) VALUES (?, ?, ?, ?, 0, ?, ?, 1, ?, ?, ?)");
    const QString insertLine = QStringLiteral(
        "INSERT INTO order_items (order_id, menu_item_id, name_snapshot, name_lao_snapshot, price_snapshot, "
        "quantity, station, is_cancelled, cancelled_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    Transaction tx(db);
    qint64 serial = 0;
    for (int day = days - 1; day >= 0; --day) {
        const QDate date = kToday.addDays(-day);
        const QString datePrefix = date.toString(QStringLiteral("yyyyMMdd"));
        const QString dateIso = dateText(date);
        for (int n = 1; n <= kOrdersPerDay; ++n, ++serial) {
            const int seconds = 8 * 3600 + (n - 1) * 100;
            const QString created = dateIso + u' ' + timeOfDay(seconds);
            const bool pending = day == 0 && n > kOrdersPerDay - kPendingToday;
            const bool cancelled = !pending && serial % 100 == 99;
            double subtotal = 0;
            for (int l = 0; l < kLinesPerOrder; ++l) {
                const Item& item = menu[(serial + l) % 4];
                subtotal += item.price * (1 + (serial + l) % 2);
            }
            const QString status = pending     ? QStringLiteral("pending")
                                   : cancelled ? QStringLiteral("cancelled")
                                               : QStringLiteral("paid");
            const bool paid = status == QLatin1String("paid");
            db.execute(insertOrder,
                       {QStringLiteral("%1-%2").arg(datePrefix).arg(n, 4, 10, QLatin1Char('0')),
                        serial % 3 == 0 ? QVariant() : QVariant(serial % 5 + 1), status,
                        cancelled ? 0.0 : subtotal, cancelled ? 0.0 : subtotal,
                        paid ? QVariant(QStringLiteral("cash")) : QVariant(), paid ? QVariant(1) : QVariant(),
                        created, paid ? QVariant(dateIso + u' ' + timeOfDay(seconds + 300)) : QVariant()});
            const qint64 orderId = db.lastInsertId();
            for (int l = 0; l < kLinesPerOrder; ++l) {
                const Item& item = menu[(serial + l) % 4];
                db.execute(insertLine,
                           {orderId, item.id, QString::fromUtf8(item.name), QString::fromUtf8(item.nameLao),
                            item.price, 1 + (serial + l) % 2, QString::fromUtf8(item.station),
                            cancelled ? 1 : 0, cancelled ? QVariant(created) : QVariant(), created});
            }
        }
    }
    tx.commit();
}

// Builds the file under a temporary name and renames it when complete, so an interrupted
// build is never mistaken for a finished one.
QString ensureFile(const QString& name, int days)
{
    QDir().mkpath(cacheFolder());
    const QString path =
        QDir(cacheFolder()).filePath(QStringLiteral("%1-v%2.db").arg(name).arg(kFileVersion));
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    std::fprintf(stderr, "building %s (%d orders)...\n", qPrintable(path), days * kOrdersPerDay);
    QElapsedTimer timer;
    timer.start();
    {
        Database db(building);
        // A scratch file: no journal needed while it is being filled.
        db.executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                                        "PRAGMA cache_size = -262144; PRAGMA foreign_keys = ON"));
        Schema::createAll(db);
        db.setUserVersion(Schema::kVersion);
        Seed::seedIfEmpty(db, QStringLiteral("bench-owner"));
        fillOrders(db, days);
    }
    if (!QFile::rename(building, path))
        qFatal("cannot rename %s", qPrintable(building));
    std::fprintf(stderr, "built in %.1f s\n", static_cast<double>(timer.elapsed()) / 1000.0);
    return path;
}

struct BenchFile
{
    std::shared_ptr<Database> db;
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

const char* label(int which)
{
    return which == 0 ? "1k orders" : "1M orders";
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

// The same write with every commit synced to the disk (synchronous = FULL): what a sale costs when
// a power cut right after it can no longer lose it.
void BM_CreateOrderSyncFull(benchmark::State& state)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const int before = f.db->scalar(QStringLiteral("PRAGMA synchronous")).toInt();
    f.db->executeScript(QStringLiteral("PRAGMA synchronous = FULL"));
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

// The statement the sales report runs for a period of paid orders.
void runPaidQuery(benchmark::State& state, int days)
{
    BenchFile& f = files().at(static_cast<int>(state.range(0)));
    const QString start = dateText(kToday.addDays(-(days - 1))) + QStringLiteral(" 00:00:00");
    const QString end = dateText(kToday.addDays(1)) + QStringLiteral(" 00:00:00");
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<Row> result = f.db->query(
            QStringLiteral("SELECT o.id, o.order_number, o.status, o.subtotal, o.discount, o.total, "
                           "o.payment_method, o.created_at, o.paid_at, "
                           "t.number AS table_number, "
                           "u_payer.name AS paid_by_name "
                           "FROM orders o "
                           "LEFT JOIN tables t        ON t.id = o.table_id "
                           "LEFT JOIN users  u_payer ON u_payer.id = o.paid_by_user_id "
                           "WHERE o.status = 'paid' "
                           "AND o.paid_at >= ? AND o.paid_at < ? "
                           "ORDER BY o.paid_at DESC"),
            {start, end});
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
BENCHMARK(BM_CreateOrderSyncFull)->Apply(configure);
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

// Prints the usual table, then each benchmark's large-file median as a multiple of its
// small-file median.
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
        std::printf("\n%-24s %14s %14s %8s\n", "median (us)", "1k orders", "1M orders", "ratio");
        for (const auto& [name, byArg] : m_medians) {
            const auto small = byArg.find("0");
            const auto large = byArg.find("1");
            if (small == byArg.end() || large == byArg.end())
                continue;
            std::printf("%-24s %14.1f %14.1f %7.2fx\n", name.c_str(), small->second, large->second,
                        large->second / small->second);
        }
        // The price of durability: the same sale with synchronous = FULL against today's setting.
        const auto normal = m_medians.find("BM_CreateOrder");
        const auto full = m_medians.find("BM_CreateOrderSyncFull");
        if (normal != m_medians.end() && full != m_medians.end()) {
            std::printf("\n%-24s %14s %14s %8s\n", "createOrder (us)", "NORMAL", "FULL", "ratio");
            for (const auto& [arg, us] : normal->second) {
                const auto f = full->second.find(arg);
                if (f != full->second.end())
                    std::printf("%-24s %14.1f %14.1f %7.2fx\n", label(std::stoi(arg)), us, f->second,
                                f->second / us);
            }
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
    setClockForTesting([] { return kNow; });
    try {
        files()[0] = openFile(ensureFile(QStringLiteral("orders-1k"), kSmallDays));
        files()[1] = openFile(ensureFile(QStringLiteral("orders-1m"), kLargeDays));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot prepare the benchmark files: %s\n", e.what());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [which, file] : files())
        removeBenchmarkOrders(*file.db);
    benchmark::Shutdown();
    return 0;
}
