// scripts/bench-cli's helper, so that both tools get the same records and
// our own floor is measured by the tool's own code:
//   keyfold_cli_bench fixture FOLDER N
//   keyfold_cli_bench floor RUNS [--restore FROM TO] -- KEYFOLD-CLI ARGUMENTS...
// `floor` reads the account's password as the first line of standard input
// and prints the median wall and CPU milliseconds of RUNS in-process runs.
#include "CliFixture.h"
#include "CliFloor.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: keyfold_cli_bench fixture FOLDER N\n"
                 "       keyfold_cli_bench floor RUNS [--restore FROM TO] -- KEYFOLD-CLI ARGUMENTS...\n";
    return 1;
}

int fixture(const QStringList& arguments) {
    bool ok = false;
    const int n = arguments.size() == 2 ? arguments[1].toInt(&ok) : 0;
    if (!ok || n < 0) return usage();
    bench::cli::CliFixture::make(arguments[0], n);
    return 0;
}

int floor(const QStringList& arguments) {
    const qsizetype separator = arguments.indexOf(QStringLiteral("--"));
    if (separator < 1) return usage();
    bench::cli::FloorRun run;
    bool ok = false;
    run.runs = arguments[0].toInt(&ok);
    if (!ok || run.runs < 1) return usage();
    const QStringList options = arguments.mid(1, separator - 1);
    if (options.size() == 3 && options[0] == QLatin1String("--restore"))
        run.restore = bench::cli::FloorRun::Restore{options[1], options[2]};
    else if (!options.isEmpty())
        return usage();
    run.arguments = arguments.mid(separator + 1);
    std::string password;
    if (!std::getline(std::cin, password)) return usage();
    run.password = QString::fromStdString(password);
    const bench::cli::FloorTimes times = bench::cli::floorMilliseconds(run);
    std::printf("%.2f %.2f\n", times.wall, times.cpu);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) return usage();
    try {
        if (arguments[0] == QLatin1String("fixture")) return fixture(arguments.mid(1));
        if (arguments[0] == QLatin1String("floor")) return floor(arguments.mid(1));
    } catch (const std::exception& e) {
        std::cerr << "keyfold_cli_bench: " << e.what() << '\n';
        return 2;
    }
    return usage();
}
