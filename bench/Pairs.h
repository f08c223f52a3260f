#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Every measured operation is registered together with its floor, as two
// benchmarks "<op>/op/<N>" and "<op>/floor/<N>"; the reporter collects both
// and the table puts them side by side.
namespace bench {

// N = 10,000 and 100,000; KEYFOLD_BENCH_SIZES="1000,10000" picks others (two
// at most), e.g. for a quick run or one under callgrind.
const std::vector<int>& sizes();

using Body = std::function<void(benchmark::State&, int n)>;

// `rowsPerN` turns N into the number of rows the operation handles, for the
// cost per row (1 for an operation of fixed size).
void registerPair(const std::string& op, const Body& measured, const Body& floor,
                  std::function<double(int)> rowsPerN = [](int n) { return double(n); });

// A line of the table computed as `whole` less `part` (op and floor alike),
// for the widget share of an operation whose store share is measured too.
void registerDifference(const std::string& label, const std::string& whole, const std::string& part);

// Collects the seconds per iteration of every run and prints the result
// table after them.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void printTable(std::ostream& out) const;

private:
    std::map<std::string, double> seconds_;  // by benchmark name
};

}  // namespace bench
