#pragma once

#include "store/StoredRows.h"

#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

// One write-back pass: replaces every folder and key-file row of the account
// by the rows the tree shows. The pass asks the main thread for a copy of the
// rows in its first synchronised step and hands the tree back in its closing
// step, whatever happened in between. It frees itself when it has ended.
class TreeWriteBackPass : public QThread {
    Q_OBJECT
public:
    // What the pass writes, taken on the main thread while the tree is disabled.
    struct Snapshot {
        QString userName;
        std::vector<store::TreeRow> rows;
        QStringList removedKeyIds;
        bool write = true;  // false when there is no tree left to write from
    };
    // `begin` runs on the main thread, disables the tree and returns the
    // snapshot; `end` runs there too, enables the tree and gets whether the
    // pass was stored.
    TreeWriteBackPass(QObject* target, std::function<Snapshot()> begin, std::function<void(bool stored)> end);

protected:
    void run() override;

private:
    QObject* target_;
    std::function<Snapshot()> begin_;
    std::function<void(bool)> end_;
};

namespace tree::testing {
// Runs on the worker between the two synchronised steps (tests hold a pass).
void setPassPause(std::function<void()> pause);
}  // namespace tree::testing
