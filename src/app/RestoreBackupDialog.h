#pragma once

#include "store/Backups.h"
#include "ui/Form.h"

#include <optional>
#include <vector>

class QTreeWidget;

// Why a backup was taken, as the restore window and its countdown say it.
QString backupReasonText(store::BackupReason reason);

// "Restore a backup": the automatic backups, the last taken first, each with
// the date and time it was taken, its size and why it was taken. Hands back
// the one chosen. Enter restores the selected backup, Escape cancels.
class RestoreBackupDialog : public ui::Form {
    Q_OBJECT
public:
    explicit RestoreBackupDialog(QWidget* parent = nullptr);

    // Shows the list application-modal until a backup is chosen or the
    // window is left (nothing).
    std::optional<store::Backup> choose(const std::vector<store::Backup>& backups);

protected:
    void onShown() override;

private:
    void list(const std::vector<store::Backup>& backups);

    QTreeWidget* backupList_ = nullptr;
    std::vector<store::Backup> listed_;
};
