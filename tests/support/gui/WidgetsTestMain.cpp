#include "support/core/TestRegistry.h"

#include <QApplication>

// The main of a test program with window tests; its guiless classes get the
// plain core application they were written for.
int main(int argc, char* argv[]) {
    return tests::runRegisteredTest(
        argc, argv, [](int& count, char** arguments, tests::TestApplication kind) -> std::unique_ptr<QCoreApplication> {
            std::unique_ptr<QCoreApplication> application;
            if (kind == tests::TestApplication::Core)
                application = std::make_unique<QCoreApplication>(count, arguments);
            else
                application = std::make_unique<QApplication>(count, arguments);
            // As Qt Test's own mains do.
            application->setAttribute(Qt::AA_Use96Dpi, true);
            return application;
        });
}
