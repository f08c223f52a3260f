#pragma once

#include "store/Backups.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
namespace core {
struct ImportPlan;
}  // namespace core

// "Import from another password manager": the file chosen and read, the
// preview, the automatic backup, one transaction for every row behind the
// busy window, and a closing message with the counts. It works with no key
// file open; the window that holds the tree and the list tells it what it
// needs through its hooks.
class CsvImportCommand : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The key file whose credentials are listed; empty when none is.
        std::function<QString()> openKeyId;
        // Waits for a running write-back of the tree: the import reads the
        // stored tree and adds to it.
        std::function<void()> settleTree;
        // The automatic backup; nothing stops the import. It stays only if
        // the import stored something.
        std::function<std::optional<store::PendingBackup>()> beforeStore;
        // Shows what was stored: the tree and the list again.
        std::function<void()> afterStore;
    };

    CsvImportCommand(QWidget* window, Hooks hooks);

    void run();

private:
    void storePlan(const core::ImportPlan& plan, quint64 generation);

    QWidget* window_;
    Hooks hooks_;
};
