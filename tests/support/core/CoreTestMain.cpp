#include "support/core/TestRegistry.h"

#include <QCoreApplication>

// The main of a test program whose classes need no widgets.
int main(int argc, char* argv[]) {
    return tests::runRegisteredTest(argc, argv, [](int& count, char** arguments, tests::TestApplication kind) {
        if (kind != tests::TestApplication::Core) return std::unique_ptr<QCoreApplication>();
        auto application = std::make_unique<QCoreApplication>(count, arguments);
        application->setAttribute(Qt::AA_Use96Dpi, true);
        return application;
    });
}
