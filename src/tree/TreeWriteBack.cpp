/*
 * Keeps the store in step with the tree by running at most one TreeWriteBackPass at a time.
 * request starts a worker that calls beginPass and endPass back on this object's thread through
 * blocking queued calls. beginPass disables the tree and copies its rows and pending removals;
 * endPass enables it again and, when nothing was stored, keeps those removals for the next pass.
 * wait serves those calls while the main thread holds.
 */
#include "tree/TreeWriteBack.h"

#include "tree/TreeNodes.h"

#include <QEventLoop>
#include <QTreeWidget>

TreeWriteBack::TreeWriteBack(QTreeWidget* tree, std::function<QString()> userName, QObject* parent)
    : QObject(parent), tree_(tree), userName_(std::move(userName)) {}

// The pass's closing step calls endPass on this object, so it must not be destroyed while a pass
// runs.
TreeWriteBack::~TreeWriteBack() { wait(); }

void TreeWriteBack::forgetKeys(const QStringList& keyIds) { removedKeyIds_ += keyIds; }

void TreeWriteBack::discardRemovals() { removedKeyIds_.clear(); }

void TreeWriteBack::request() {
    if (running_) return;
    running_ = true;
    // The pass deletes itself once finished, which nulls the QPointer pass_.
    pass_ = new TreeWriteBackPass(
        this, [this] { return beginPass(); }, [this](bool stored) { endPass(stored); });
    pass_->start(QThread::HighestPriority);
}

void TreeWriteBack::wait() {
    TreeWriteBackPass* worker = pass_;
    if (!worker) return;
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // Connected first: a worker that ends right now still quits the loop.
    if (worker->isFinished()) return;
    // The worker's blocking calls into beginPass and endPass need this thread's event loop;
    // blocking without one would deadlock.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

TreeWriteBackPass::Snapshot TreeWriteBack::beginPass() {
    TreeWriteBackPass::Snapshot snapshot;
    snapshot.userName = userName_();
    // With no tree, not writable or an empty user name, nothing is written and the pending
    // removals stay untouched, since the return comes before they are taken.
    snapshot.write = !tree_.isNull() && writable_ && !snapshot.userName.isEmpty();
    if (!snapshot.write) return snapshot;
    // Frozen until endPass, so the copied rows stay what the tree shows while the store is
    // written.
    tree_->setEnabled(false);
    for (const tree::NodeAtDepth& shown : tree::allNodes(tree_)) {
        const QTreeWidgetItem* node = shown.node;
        store::TreeRow row;
        row.isKey = tree::isKeyNode(node);
        row.id = tree::tagId(node);
        row.parentId = tree::parentTagId(node);
        row.name = tree::label(node);
        if (!row.isKey) {
            row.depth = QString::number(shown.depth);
            row.colour = QString::number(tree::imageIndex(node));
        }
        snapshot.rows.push_back(std::move(row));
    }
    // Removals made during the pass land in removedKeyIds_ again and wait for the next pass.
    passKeyIds_ = removedKeyIds_;
    removedKeyIds_.clear();
    snapshot.removedKeyIds = passKeyIds_;
    return snapshot;
}

void TreeWriteBack::endPass(bool stored) {
    // Their rows are still stored, so their ids cannot have been given again.
    if (!stored) removedKeyIds_ = passKeyIds_ + removedKeyIds_;
    passKeyIds_.clear();
    if (tree_) tree_->setEnabled(true);
    running_ = false;
}
