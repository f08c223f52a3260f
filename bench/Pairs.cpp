/*
 * Registers each measured operation as an "op" and a "floor" benchmark for every chosen size, and
 * records one table entry per operation in a static list. TableReporter::ReportRuns stores the CPU
 * seconds of each finished run by benchmark name. printTable, called after the runs, walks the
 * entries in registration order and rebuilds each benchmark name to look up its time. It prints
 * times, op/floor ratios, per-row cost and how the per-row cost grows between the first and last
 * size. Difference entries subtract the times of two other entries.
 */
#include "Pairs.h"

#include <QByteArray>
#include <QList>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <utility>

namespace bench {

namespace {

// `op` is the prefix of the benchmark names. whole and part are empty for a measured pair; the
// table uses that emptiness to tell the two kinds apart.
struct Entry {
    std::string op;
    std::function<double(int)> rowsPerN;
    std::string whole, part;  // set for a difference line
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

// e.g. ("search: first", "floor", 10000) gives "search: first/floor/10000", the form that
// printTable rebuilds for its lookups.
std::string nameOf(const std::string& op, const char* side, int n) {
    return op + "/" + side + "/" + std::to_string(n);
}

// 10000 -> "10k"
std::string shortSize(int n) { return std::to_string(n / 1000) + "k"; }

// The 64-byte buffer fits the fixed-width patterns used here; longer output would be cut off.
std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

// Parsed once. Values that are not positive numbers are dropped, and only the first two valid ones
// are kept: "1000,x,5000,20000" gives {1000, 5000}. A single value makes front() and back() the
// same size.
const std::vector<int>& sizes() {
    static const std::vector<int> chosen = [] {
        std::vector<int> list;
        for (const QByteArray& n : qgetenv("KEYFOLD_BENCH_SIZES").split(','))
            if (n.toInt() > 0 && list.size() < 2) list.push_back(n.toInt());
        return list.empty() ? std::vector<int>{10000, 100000} : list;
    }();
    return chosen;
}

void registerPair(const std::string& op, const Body& measured, const Body& floor,
                  std::function<double(int)> rowsPerN) {
    entries().push_back({op, std::move(rowsPerN), {}, {}});
    for (int n : sizes()) {
        for (const auto& [side, body] : {std::pair{"op", measured}, std::pair{"floor", floor}}) {
            // The lambda captures a copy of the body and n, since the loop variables end before
            // the benchmark runs.
            benchmark::RegisterBenchmark(nameOf(op, side, n).c_str(),
                                         [body = body, n](benchmark::State& state) { body(state, n); })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void registerDifference(const std::string& label, const std::string& whole, const std::string& part) {
    // A difference counts n rows for the per-row column.
    entries().push_back({label, [](int n) { return double(n); }, whole, part});
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Failed runs and aggregates such as mean or median are skipped. A later run of the same
        // name replaces the earlier value.
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        // CPU time: the machine is shared, and wall time follows the other
        // users' load more than this program's work.
        seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    // Dividing by the unit multiplier gives seconds: 12.5 reported in ms becomes 0.0125. The
    // console output is then printed as usual.
    ConsoleReporter::ReportRuns(runs);
}

void TableReporter::printTable(std::ostream& out) const {
    // NaN marks a benchmark with no recorded time and carries through any subtraction.
    constexpr double notMeasured = std::numeric_limits<double>::quiet_NaN();
    const auto measured = [this, notMeasured](const std::string& name) {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? notMeasured : found->second;
    };
    const Entry* current = nullptr;
    const auto lookup = [&](const std::string& name) {
        // `current` must point at the entry being printed before lookup is called; the loop below
        // sets it.
        if (current->whole.empty()) return measured(name);
        // name is "<label>/<side>/<n>": take the same side and n of both.
        const std::string tail = name.substr(current->op.size());
        // Below zero when the whole costs less than the part measured alone.
        return measured(current->whole + tail) - measured(current->part + tail);
    };
    // A time, "-" when not measured, "<0" for a difference below zero.
    const auto timeCell = [](double seconds) {
        // e.g. 0.0125 s prints as "   12.500"; a value at or below zero prints as "<0",
        // right-aligned to the same nine columns.
        if (std::isnan(seconds)) return std::string(9, '-');
        return seconds <= 0 ? std::string(7, ' ') + "<0" : format("%9.3f", seconds * 1e3);
    };
    char line[256];
    const std::string small = shortSize(sizes().front()), large = shortSize(sizes().back());
    out << "\nTimes in ms per operation; ratio = op / floor; per row in microseconds; growth = per-row cost at "
        << large << " / per-row cost at " << small << ".\n";
    std::snprintf(line, sizeof line, "%-34s | %9s %9s %6s %8s | %9s %9s %6s %8s | %6s %6s\n", "operation",
                  ("op " + small).c_str(), ("floor " + small).c_str(), "ratio", "us/row", ("op " + large).c_str(),
                  ("floor " + large).c_str(), "ratio", "us/row", "growth", "floor");
    out << line << std::string(130, '-') << '\n';
    for (const Entry& e : entries()) {
        current = &e;
        if (std::isnan(lookup(nameOf(e.op, "op", sizes().front()))) &&
            std::isnan(lookup(nameOf(e.op, "op", sizes().back()))))
            continue;  // filtered out of this run
        // Two slots suffice because sizes() never holds more than two values.
        double perRow[2] = {0, 0}, floorPerRow[2] = {0, 0};  // the first and the last size
        std::string cells;
        for (size_t i = 0; i < sizes().size(); ++i) {
            const int n = sizes()[i];
            const double op = lookup(nameOf(e.op, "op", n));
            const double fl = lookup(nameOf(e.op, "floor", n));
            const double rows = e.rowsPerN(n);
            // A NaN or a difference at or below zero fails `> 0`, so that size shows dashes for
            // its ratio and per-row cost.
            const bool have = op > 0 && fl > 0;
            // e.g. 0.05 s over 10,000 rows is 5e-6 s, printed as 5.00 microseconds per row.
            perRow[i] = have ? op / rows : 0;
            floorPerRow[i] = have ? fl / rows : 0;
            cells += timeCell(op) + " " + timeCell(fl) + " " +
                     (have ? format("%6.2f", op / fl) : std::string(6, '-')) + " " +
                     (have ? format("%8.2f", perRow[i] * 1e6) : std::string(8, '-')) + " | ";
        }
        // Growth is the per-row cost at the last size over that at the first: 5 us and then 6 us
        // gives 1.20, and 1.00 means linear. With a single size, perRow[1] stays 0 and "-" is
        // printed.
        const bool grew = perRow[0] > 0 && perRow[1] > 0;
        std::snprintf(line, sizeof line, "%-34s | %s%6s %6s\n", e.op.c_str(), cells.c_str(),
                      grew ? format("%6.2f", perRow[1] / perRow[0]).c_str() : "-",
                      grew && floorPerRow[0] > 0 ? format("%6.2f", floorPerRow[1] / floorPerRow[0]).c_str() : "-");
        out << line;
    }
}

}  // namespace bench
