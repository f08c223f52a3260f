#include "CliFloor.h"

#include "cli/App.h"
#include "cli/Arguments.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace bench::cli {
namespace {

// The command's output goes to /dev/null while it runs, as the timed whole
// processes' does; the report still reaches the real standard output.
class SilencedOutput {
public:
    SilencedOutput() {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ < 0 || null < 0 || ::dup2(null, STDOUT_FILENO) < 0) throw std::runtime_error("cannot silence output");
        ::close(null);
    }
    ~SilencedOutput() {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    SilencedOutput(const SilencedOutput&) = delete;
    SilencedOutput& operator=(const SilencedOutput&) = delete;

private:
    int saved_ = -1;
};

void restoreFile(const FloorRun::Restore& restore) {
    QFile::remove(restore.to);
    if (!QFile::copy(restore.from, restore.to))
        throw std::runtime_error("cannot copy " + restore.from.toStdString());
}

double cpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

FloorTimes floorMilliseconds(const FloorRun& run) {
    const ::cli::Invocation invocation = ::cli::parseArguments(run.arguments);
    const auto password = [&run] { return run.password; };
    std::vector<double> wall, cpu;
    // The first run, untimed, pays what a process pays once: loading the
    // text codecs, the first open of the database, its pages into the cache.
    for (int i = -1; i < std::max(1, run.runs); ++i) {
        if (run.restore) restoreFile(*run.restore);
        QElapsedTimer timer;
        double cpuStart = 0;
        {
            SilencedOutput silenced;
            timer.start();
            cpuStart = cpuMilliseconds();
            ::cli::runCommand(invocation, password);
        }
        if (i < 0) continue;
        cpu.push_back(cpuMilliseconds() - cpuStart);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {median(wall), median(cpu)};
}

}  // namespace bench::cli
