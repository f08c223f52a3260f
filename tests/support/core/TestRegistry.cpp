/*
 * Keeps every class registered by KEYFOLD_REGISTER_TEST and runs one of them per process.
 * runRegisteredTest finds the class named by argv[1] and rebuilds argv without that name. It then
 * calls the class's initMain, asks the factory for an application of the class's kind, and hands
 * the object it makes to QTest::qExec.
 */
#include "support/core/TestRegistry.h"

#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace tests {
namespace {

std::vector<RegisteredTest>& registry() {
    // A function-local static is built on first use, so registrations made by static initialisers
    // in other translation units always find it constructed.
    static std::vector<RegisteredTest> tests;
    return tests;
}

int listTests(const char* program) {
    std::fprintf(stderr, "Usage: %s TEST-CLASS [Qt Test arguments]\nTest classes:\n", program);
    for (const RegisteredTest& test : registry()) std::fprintf(stderr, "  %s\n", test.name);
    // A wrong or missing class name ends with exit code 2 after the list is printed.
    return 2;
}

}  // namespace

bool registerTest(RegisteredTest test) {
    registry().push_back(std::move(test));
    return true;
}

const std::vector<RegisteredTest>& registeredTests() { return registry(); }

int runRegisteredTest(int argc, char** argv, const ApplicationFactory& makeApplication) {
    if (argc < 2) return listTests(argv[0]);
    const RegisteredTest* chosen = nullptr;
    for (const RegisteredTest& test : registry())
        if (std::strcmp(test.name, argv[1]) == 0) chosen = &test;
    if (!chosen) return listTests(argv[0]);

    // Qt Test sees the program name and the arguments after the class name.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = int(arguments.size());
    // For example, "prog AddFolderTest -v2" becomes {prog, -v2, null} with count 2; the trailing
    // null keeps the argv convention but is not counted.
    arguments.push_back(nullptr);

    chosen->initMain();
    const std::unique_ptr<QCoreApplication> application = makeApplication(count, arguments.data(), chosen->application);
    // A null application means the factory cannot serve this kind, as when a class needs widgets.
    if (!application) {
        std::fprintf(stderr, "%s needs widgets; this program has none\n", chosen->name);
        return 2;
    }
    const std::unique_ptr<QObject> test = chosen->make();
    return QTest::qExec(test.get(), count, arguments.data());
}

}  // namespace tests
