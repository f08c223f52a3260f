#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QCoreApplication;

// Many Qt Test classes share one program per layer, so that a build links a
// few programs instead of one per file. Each class registers itself in place
// of QTEST_MAIN; CTest runs the program once per class, with the class's name
// as the first argument, so each class still runs in a process of its own.
namespace tests {

enum class TestApplication { Core, Widgets };

struct RegisteredTest {
    const char* name;
    TestApplication application;
    std::function<std::unique_ptr<QObject>()> make;
    // Runs before the application object exists, as Qt Test's initMain does.
    void (*initMain)();
};

bool registerTest(RegisteredTest test);
const std::vector<RegisteredTest>& registeredTests();

// Runs the class named by argv[1] with the remaining arguments, in an
// application that `makeApplication` creates for it; lists the classes when
// no name is given.
using ApplicationFactory =
    std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv, TestApplication kind)>;
int runRegisteredTest(int argc, char** argv, const ApplicationFactory& makeApplication);

template <class Test>
void callInitMain() {
    if constexpr (requires { Test::initMain(); }) Test::initMain();
}

}  // namespace tests

#define KEYFOLD_REGISTER_TEST(Class, Kind)                                                                   \
    static const bool Class##Registered = ::tests::registerTest(                                          \
        {#Class, ::tests::TestApplication::Kind, [] { return std::unique_ptr<QObject>(new Class); }, \
         &::tests::callInitMain<Class>});

// In place of QTEST_MAIN and QTEST_GUILESS_MAIN.
#define KEYFOLD_TEST_MAIN(Class) KEYFOLD_REGISTER_TEST(Class, Widgets)
#define KEYFOLD_TEST_GUILESS_MAIN(Class) KEYFOLD_REGISTER_TEST(Class, Core)
