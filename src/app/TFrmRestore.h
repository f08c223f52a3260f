#pragma once

#include "store/Backups.h"
#include "ui/Form.h"

#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;

// "Restore a backup": the automatic backups, newest first, each with the
// time it was taken and its size. Hands back the one chosen.
class TFrmRestore : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmRestore(QWidget* parent = nullptr);

    // Shows the list application-modal until a backup is chosen (its path)
    // or the window is left (nothing).
    std::optional<QString> choose(const std::vector<store::Backup>& backups);

    QTreeWidget* backupList = nullptr;
    QPushButton* restoreButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:

private:
    void finish(bool restore);

    std::optional<QString> chosen_;
};
