#include "app/DatabaseCopy.h"

#include "ui/MessageBox.h"

// The whole-database copies arrive with the account work; until then the
// buttons say so instead of doing half a job.
namespace app {

void exportDatabase() {
    ui::showMessage(QStringLiteral("Export Korvane DB"), QStringLiteral("Not available yet."),
                    ui::Icon::Information);
}

void importDatabase() {
    ui::showMessage(QStringLiteral("Import Korvane DB"), QStringLiteral("Not available yet."),
                    ui::Icon::Information);
}

}  // namespace app
