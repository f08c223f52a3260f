#pragma once

#include "store/Backups.h"
#include "ui/Form.h"

#include <optional>
#include <vector>

class QTreeWidget;

// "Restore a backup": the automatic backups, newest first, each with the
// time it was taken and its size. Hands back the one chosen. Enter restores
// the selected backup, Escape cancels.
class RestoreBackupDialog : public ui::Form {
    Q_OBJECT
public:
    explicit RestoreBackupDialog(QWidget* parent = nullptr);

    // Shows the list application-modal until a backup is chosen (its path)
    // or the window is left (nothing).
    std::optional<QString> choose(const std::vector<store::Backup>& backups);

protected:
    void onShown() override;

private:
    void list(const std::vector<store::Backup>& backups);
    std::optional<QString> chosenPath() const;

    QTreeWidget* backupList_ = nullptr;
};
