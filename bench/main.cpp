// Measures the program's bulk operations against the least work their
// results need on this machine, for N = 10,000 and 100,000, and prints a table
// of both with their ratios after Google Benchmark's own report.
#include "CsvImportBenchmarks.h"
#include "HealthBenchmarks.h"
#include "Pairs.h"
#include "SearchBenchmarks.h"
#include "StoreBenchmarks.h"
#include "WidgetBenchmarks.h"

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    bench::registerStoreBenchmarks();
    bench::registerWidgetBenchmarks();
    bench::registerCsvImportBenchmarks();
    try {
        for (int n : bench::sizes()) {
            bench::checkStoreFloors(n);
            bench::checkCsvImportFloor(n);
        }
        bench::registerSearchBenchmarks();
        bench::registerHealthBenchmarks();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }

    bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable(std::cout);
    benchmark::Shutdown();
    return 0;
}
