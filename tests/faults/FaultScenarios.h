#pragma once

#include <QString>
#include <functional>
#include <vector>

// Store operations that must be all or nothing, each as a deterministic
// sequence of steps over a prepared database. The driver runs the steps in a
// process that the test kills; the test runs the same steps in-process to
// know the state after every step.
namespace faults {

// How many backups the backup scenarios keep.
constexpr int backupsKept = 3;

struct Scenario {
    QString name;
    int stepCount;  // steps the driver runs before it stops on its own
    // Writes the starting state into the database folder the store points at
    // (and any other file the steps read, next to it).
    std::function<void()> prepare;
    // Runs step `index` (0-based) with the store code the program uses.
    std::function<void(int index)> runStep;
};

const std::vector<Scenario>& scenarios();
const Scenario* findScenario(const QString& name);

// Opens the session every scenario works under.
void openSession();

}  // namespace faults
