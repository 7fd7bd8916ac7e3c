/*
 * Builds SQLite files of made-up orders for benchmarks to read, and prints how the median times on
 * two files compare. ensureOrderFile returns a cached file if there is one; otherwise it creates
 * the schema, migrates, seeds and lets fillOrders write the trade, in that order. The orders
 * follow from a running serial number and a fixed day, with no randomness. RatioReporter gathers
 * medians as runs are reported and prints its table once at the end.
 */
#include "order_files.h"

#include "db/database.h"
#include "db/migrations.h"
#include "db/schema.h"
#include "db/seed.h"
#include "db/sqlite_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace zolvo::bench {

namespace {

// Multiplied by the days in ensureOrderFile: 2 days make 1,000 orders and 2000 days make
// 1,000,000. At one order per 100 seconds from 08:00, more than 573 a day would push the last
// payment time to 24:00:00 or later.
constexpr int kOrdersPerDay = 500;
constexpr int kLinesPerOrder = 3;
// Part of the file name, as in orders-1k-v2.db, so a new number misses the cached file and forces
// a build. The old file stays on disk.
constexpr int kFileVersion = 2; // bump when the generator changes

// An unset and an empty XDG_CACHE_HOME both read as empty here, and both lead to /tmp/zolvo-bench.
QString cacheFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    return QDir(xdg.isEmpty() ? QStringLiteral("/tmp") : xdg).filePath(QStringLiteral("zolvo-bench"));
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Takes seconds since midnight and does not wrap at a day's end. 78700 gives 21:51:40.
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
    // Counts down to 0, which is kToday, so rows go in oldest first. The serial keeps running
    // across days, while n restarts at 1.
    for (int day = days - 1; day >= 0; --day) {
        const QDate date = kToday.addDays(-day);
        const QString datePrefix = date.toString(QStringLiteral("yyyyMMdd"));
        const QString dateIso = dateText(date);
        for (int n = 1; n <= kOrdersPerDay; ++n, ++serial) {
            const int seconds = 8 * 3600 + (n - 1) * 100;
            const QString created = dateIso + u' ' + timeOfDay(seconds);
            const bool pending = day == 0 && n > kOrdersPerDay - kPendingToday;
            // Hits n = 100, 200, 300, 400 and 500 of each day, since 500 is a multiple of 100.
            // Pending wins: with 20 pending, today's order 500 stays pending and only four are
            // cancelled.
            const bool cancelled = !pending && serial % 100 == 99;
            double subtotal = 0;
            for (int l = 0; l < kLinesPerOrder; ++l) {
                // The order row is inserted before its lines, so the subtotal is worked out ahead.
                // Item and quantity must use the same formulas as the insert loop below, or totals
                // and lines disagree. Serial 0 takes 1 × 15000, 2 × 12000 and 1 × 25000, which is
                // 64000.
                const Item& item = menu[(serial + l) % 4];
                subtotal += item.price * static_cast<double>(1 + (serial + l) % 2);
            }
            const QString status = pending     ? QStringLiteral("pending")
                                   : cancelled ? QStringLiteral("cancelled")
                                               : QStringLiteral("paid");
            const bool paid = status == QLatin1String("paid");
            // The date prefix keeps numbers unique although n restarts daily. Every third order
            // has no table. The discount is fixed at 0, so subtotal and total get the same value;
            // both are 0 for a cancelled order, though its lines keep their prices.
            const qint64 orderId = db.insert(
                insertOrder,
                {QStringLiteral("%1-%2").arg(datePrefix).arg(n, 4, 10, QLatin1Char('0')),
                 serial % 3 == 0 ? QVariant() : QVariant(serial % 5 + 1), status, cancelled ? 0.0 : subtotal,
                 cancelled ? 0.0 : subtotal, paid ? QVariant(QStringLiteral("cash")) : QVariant(),
                 paid ? QVariant(1) : QVariant(), created,
                 paid ? QVariant(dateIso + u' ' + timeOfDay(seconds + 300)) : QVariant()});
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

} // namespace

const char* label(int64_t which)
{
    return which == 0 ? "1k orders" : "1M orders";
}

// Builds the file under a temporary name and renames it when complete, so an interrupted
// build is never mistaken for a finished one.
QString ensureOrderFile(OrderFile which)
{
    const bool large = which == OrderFile::Large;
    const QString name = large ? QStringLiteral("orders-1m") : QStringLiteral("orders-1k");
    const int days = large ? 2000 : 2;
    QDir().mkpath(cacheFolder());
    QString path = QDir(cacheFolder()).filePath(QStringLiteral("%1-v%2.db").arg(name).arg(kFileVersion));
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    // Clears what an interrupted build left behind, so the new one does not start on a half-filled
    // database.
    QFile::remove(building);
    std::fprintf(stderr, "building %s (%d orders)...\n", qPrintable(path), days * kOrdersPerDay);
    QElapsedTimer timer;
    timer.start();
    {
        SqliteDatabase db(building);
        // A scratch file: no journal needed while it is being filled.
        db.executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                                        "PRAGMA cache_size = -262144; PRAGMA foreign_keys = ON"));
        // The base schema and every numbered step after it, as a file the program made would have.
        Schema::createAll(db);
        db.setUserVersion(Schema::kBaseVersion);
        Migrations::run(db);
        // Must come before fillOrders, which writes user id 1, menu item ids 1 to 4 and table ids
        // 1 to 5 as fixed numbers without looking them up.
        Seed::seedIfEmpty(db, QStringLiteral("bench-owner"));
        fillOrders(db, days);
    }
    // QFile::rename does not overwrite, so this also ends the program if another process has put
    // the finished file there meanwhile.
    if (!QFile::rename(building, path))
        qFatal("cannot rename %s", qPrintable(building));
    std::fprintf(stderr, "built in %.1f s\n", static_cast<double>(timer.elapsed()) / 1000.0);
    return path;
}

RatioReporter::RatioReporter(benchmark::TimeUnit unit, int decimals, std::string first, std::string second)
    : m_unit(unit), m_decimals(decimals), m_first(std::move(first)), m_second(std::move(second))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Medians exist only for benchmarks run with repetitions; others are printed as usual but
        // never reach the ratio table.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
            continue;
        // The adjusted time is in the run's own unit, so it goes through seconds to the
        // reporter's. A median of 12 ms becomes 0.012 s, then 12000 in microseconds.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_medians[run.run_name.function_name][run.run_name.args] =
            seconds * benchmark::GetTimeUnitMultiplier(m_unit);
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    const std::string header = std::string("median (") + unitName() + ")";
    int width = static_cast<int>(header.size());
    for (const auto& [name, byArg] : m_medians)
        width = std::max(width, static_cast<int>(name.size()));
    std::printf("\n%-*s %14s %14s %8s\n", width, header.c_str(), m_first.c_str(), m_second.c_str(), "ratio");
    for (const auto& [name, byArg] : m_medians) {
        // The keys are the benchmark's whole argument text. One with two arguments has a key such
        // as "0/1", matches neither and is left out, as is one that ran on only one file.
        const auto small = byArg.find("0");
        const auto large = byArg.find("1");
        if (small == byArg.end() || large == byArg.end())
            continue;
        // The ratio is second over first: 2 ms and 5 ms print 2.50x.
        std::printf("%-*s %14.*f %14.*f %7.2fx\n", width, name.c_str(), m_decimals, small->second, m_decimals,
                    large->second, large->second / small->second);
    }
}

} // namespace zolvo::bench
