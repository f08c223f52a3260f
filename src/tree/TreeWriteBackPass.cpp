#include "tree/TreeWriteBackPass.h"

#include "store/BulkOps.h"

#include <exception>

namespace {
std::function<void()>& passPause() {
    static std::function<void()> pause;
    return pause;
}
}  // namespace

namespace tree::testing {
void setPassPause(std::function<void()> pause) { passPause() = std::move(pause); }
}  // namespace tree::testing

TreeWriteBackPass::TreeWriteBackPass(QObject* target, std::function<Snapshot()> begin, std::function<void(bool)> end)
    : target_(target), begin_(std::move(begin)), end_(std::move(end)) {
    setObjectName(QStringLiteral("TSynchroCat"));
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TreeWriteBackPass::run() {
    Snapshot snapshot;
    bool stored = false;
    try {
        QMetaObject::invokeMethod(target_, [&] { snapshot = begin_(); }, Qt::BlockingQueuedConnection);
        if (passPause()) passPause()();
        // One transaction: a failed pass leaves the store as it was.
        if (snapshot.write) {
            store::rewriteTree(snapshot.userName, snapshot.rows, snapshot.removedKeyIds);
            stored = true;
        }
    } catch (const std::exception&) {
        // The pass reports nothing; the tree keeps every node for the next one.
    }
    QMetaObject::invokeMethod(target_, [&] { end_(stored); }, Qt::BlockingQueuedConnection);
}
