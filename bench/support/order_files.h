// The order files the benchmarks share: two copies of the same trade, one with 1,000 orders and
// one with five years (1,000,000 orders) of history behind the same last two days, so a call that
// returns the same work on both shows only what the history costs it.
//
// The files are built once into $XDG_CACHE_HOME/zolvo-bench (or /tmp/zolvo-bench) and reused;
// delete that folder to rebuild them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace zolvo::bench {

enum class OrderFile
{
    Small = 0,
    Large = 1
}; // the benchmarks' Arg(0) and Arg(1)

// The last day of trade, and "now": after the last synthetic order of that day. Anything created
// at or after it was written by a benchmark run.
inline const QDate kToday(2031, 1, 15);
inline const QDateTime kNow(kToday, QTime(23, 0, 0), Qt::LocalTime);
inline const QString kNowText = QStringLiteral("2031-01-15 23:00:00");

/// The orders of the last day still pending in both files.
constexpr int kPendingToday = 20;

/// The file's path, built first when it is missing (minutes for the large one).
QString ensureOrderFile(OrderFile which);

/// "1k orders" or "1M orders", for a benchmark's label; `which` is the benchmark's range(0).
const char* label(int64_t which);

/// The usual table, then each benchmark's Arg(1) median next to its Arg(0) one (by default the
/// large file's next to the small file's), all in one unit whatever unit each benchmark reports in.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter(benchmark::TimeUnit unit, int decimals, std::string first = label(0),
                  std::string second = label(1));
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

protected:
    /// Medians by benchmark name, then by argument text ("0", "1"), in the reporter's unit.
    const std::map<std::string, std::map<std::string, double>>& medians() const { return m_medians; }
    const char* unitName() const { return benchmark::GetTimeUnitString(m_unit); }

private:
    benchmark::TimeUnit m_unit;
    int m_decimals;
    std::string m_first;
    std::string m_second;
    std::map<std::string, std::map<std::string, double>> m_medians;
};

} // namespace zolvo::bench
