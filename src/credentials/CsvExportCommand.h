#pragma once

#include <QString>

class QWidget;

// Credentials out to a CSV file in KeePassXC's columns: the whole account,
// or a folder or key file with everything below it. A warning first, since
// the file holds every password in the clear; the file is owner-only.
namespace credentials {

struct CsvExportRequest {
    bool wholeAccount = true;
    bool isKeyFile = false;
    QString id;  // the folder or key file, when not the whole account
};

void exportCsv(const CsvExportRequest& request);

}  // namespace credentials
