#pragma once

#include "tree/TreeWriteBackPass.h"

#include <QObject>
#include <QPointer>

class QTreeWidget;

// Brings the store in line with the tree through one TreeWriteBackPass at a
// time, and lets the main thread wait for a running pass.
class TreeWriteBack : public QObject {
    Q_OBJECT
public:
    TreeWriteBack(QTreeWidget* tree, std::function<QString()> userName, QObject* parent);
    ~TreeWriteBack() override;

    // The credentials of these key files go with the next stored pass.
    void forgetKeys(const QStringList& keyIds);
    // A reload shows the store again, removals not yet stored included.
    void discardRemovals();
    // Whether the tree shows every row of the account, and so may replace them.
    void setWritable(bool writable) { writable_ = writable; }
    bool writable() const { return writable_; }
    // Starts a pass unless one is running: a request during a pass is dropped.
    void request();
    // From acceptance until the closing step has enabled the tree again.
    bool running() const { return running_; }
    // Serves the pass's synchronised steps until the worker has finished;
    // user input waits meanwhile.
    void wait();

private:
    TreeWriteBackPass::Snapshot beginPass();
    void endPass(bool stored);

    QPointer<QTreeWidget> tree_;
    std::function<QString()> userName_;
    QPointer<TreeWriteBackPass> pass_;
    bool running_ = false;
    bool writable_ = false;
    QStringList removedKeyIds_;
    QStringList passKeyIds_;
};
