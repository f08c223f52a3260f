// Runs the steps of one scenario against the database in the folder given,
// announcing each finished step on standard output, until killed or done.
//   keyfold_fault_driver SCENARIO FOLDER
// Output: "ready" once started, then "done N" after step N has committed.
#include "FaultScenarios.h"

#include "store/DatabasePath.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

namespace {

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const faults::Scenario* scenario = args.size() == 3 ? faults::findScenario(args[1]) : nullptr;
    if (!scenario) {
        std::fprintf(stderr, "usage: keyfold_fault_driver SCENARIO FOLDER\n");
        return 2;
    }
    store::setDatabaseFolder(args[2]);
    store::setFatalDatabaseHandler([] { throw std::runtime_error("the database cannot be created"); });
    faults::openSession();
    say("ready");
    try {
        for (int i = 0; i < scenario->stepCount; ++i) {
            scenario->runStep(i);
            say("done " + QByteArray::number(i));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "step failed: %s\n", e.what());
        return 1;
    }
    say("finished");
    return 0;
}
