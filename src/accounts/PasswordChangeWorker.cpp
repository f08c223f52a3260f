/*
 * Runs the account's re-encipherment on a worker thread and forwards the store's progress reports
 * to the view as blocking steps on the view context's thread, paced by configurable pauses. The
 * pauses live behind a mutex and are read once at the start of each run. The running worker is
 * tracked in a main-thread pointer that `startChange` sets and `reportResult` clears.
 * `reportResult` runs on the main thread once the thread has finished, emits `changeEnded` and
 * frees the worker. `waitForChange` spins a local event loop so that the worker's blocking steps
 * are still served while a caller waits.
 */
#include "accounts/PasswordChangeWorker.h"

#include "store/PasswordRekey.h"

#include <QEventLoop>
#include <QMutex>
#include <QPointer>

namespace {

// Lets `set` and `current` be called from any thread; `run` reads the pauses through `current`.
QMutex pausesMutex;
PasswordChangePauses configuredPauses;

// The running change, if any; main thread only.
QPointer<PasswordChangeWorker>& runningChange() {
    // The `QPointer` nulls itself when the worker is deleted, so a stale entry still reads as "no
    // change running".
    static QPointer<PasswordChangeWorker> change;
    return change;
}

// Turns the store's progress reports into steps on the progress window's bars.
class BarProgress : public store::RekeyProgress {
public:
    BarProgress(PasswordChangeView* view, const PasswordChangePauses& pauses,
                std::function<void(const std::function<void()>&)> synchronised)
        : view_(view), pauses_(pauses), synchronised_(std::move(synchronised)) {}

    // Each `synchronised_` call returns only after the step has run on the main thread, so the
    // sleep keeps the full bar and phase 1 on screen before the rows reset.
    void passwordRewritten() override {
        synchronised_([w = view_] {
            w->setRowPosition(100);
            w->setPhase(1);
        });
        QThread::msleep(ulong(pauses_.afterPassword));
        synchronised_([w = view_] { w->setRowPosition(0); });
    }

    void tableStarted(store::RekeyTable, int rows) override {
        synchronised_([w = view_, rows] { w->setRowMaximum(rows); });
    }

    void rowDone(store::RekeyTable table) override {
        synchronised_([w = view_] { w->stepRow(); });
        QThread::msleep(ulong(rowPause(table)));
    }

    void tableDone(store::RekeyTable table) override {
        // Phases 2, 3 and 4 follow the password step's phase 1.
        const int phase = int(table) + 2;
        synchronised_([w = view_, phase] { w->setPhase(phase); });
        QThread::msleep(ulong(pauses_.afterTable));
        synchronised_([w = view_] { w->setRowPosition(0); });
    }

private:
    // The pause after each row depends on the table; a value outside the three cases gets no
    // pause.
    int rowPause(store::RekeyTable table) const {
        switch (table) {
        case store::RekeyTable::Folders: return pauses_.perFolder;
        case store::RekeyTable::Keys: return pauses_.perKey;
        case store::RekeyTable::Credentials: return pauses_.perCredential;
        }
        return 0;
    }

    PasswordChangeView* view_;
    PasswordChangePauses pauses_;
    std::function<void(const std::function<void()>&)> synchronised_;
};

}  // namespace

PasswordChangePauses PasswordChangePauses::current() {
    QMutexLocker lock(&pausesMutex);
    return configuredPauses;
}

void PasswordChangePauses::set(const PasswordChangePauses& pauses) {
    QMutexLocker lock(&pausesMutex);
    configuredPauses = pauses;
}

PasswordChangeWorker::PasswordChangeWorker(QObject* viewContext, PasswordChangeView* view, Account account)
    : viewContext_(viewContext), view_(view), account_(std::move(account)) {
    result_.sessionGeneration = account_.sessionGeneration;
    // The worker object lives on the main thread: the result is reported
    // there, after the thread has finished.
    connect(this, &QThread::finished, this, &PasswordChangeWorker::reportResult);
}

// Set before `start`, so `changing()` is true from the moment the thread starts until
// `reportResult` clears it.
void PasswordChangeWorker::startChange() {
    runningChange() = this;
    start(QThread::HighestPriority);
}

bool PasswordChangeWorker::changing() { return !runningChange().isNull(); }

// Without this event loop, a main-thread caller that simply blocked would leave the worker stuck
// in its blocking queued steps. User input is excluded, but queued calls are still delivered.
void PasswordChangeWorker::waitForChange() {
    const QPointer<PasswordChangeWorker> change = runningChange();
    if (!change) return;
    QEventLoop loop;
    connect(change, &PasswordChangeWorker::changeEnded, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The worker thread blocks until `step` has run on `viewContext_`'s thread; calling this from that
// same thread would deadlock.
void PasswordChangeWorker::synchronised(const std::function<void()>& step) {
    QMetaObject::invokeMethod(viewContext_, step, Qt::BlockingQueuedConnection);
}

void PasswordChangeWorker::run() {
    // The pauses are copied once, so a `set` during the run only affects the next change.
    const PasswordChangePauses pauses = PasswordChangePauses::current();
    QThread::msleep(ulong(pauses.beforeStart));
    try {
        synchronised([w = view_] { w->setPhaseMaximum(4); });
        BarProgress progress(view_, pauses, [this](const std::function<void()>& step) { synchronised(step); });
        // If `rekeyAccount` throws, `newKey` stays empty and the message lands in `failure`, which
        // makes `succeeded()` false.
        result_.newKey = store::rekeyAccount(account_.userName, account_.key, newPassword_, progress);
    } catch (const std::exception& error) {
        result_.failure = QString::fromStdString(error.what());
    }
    // The thread's copy of the old key dies with it; leave nothing readable.
    account_.key.fill(QChar(u'\0'));
}

// The guard keeps a finished worker from clearing a newer worker's entry. `std::exchange` empties
// `result_` so the new key is not kept in the object after the signal. `deleteLater` frees the
// worker once control returns to the event loop.
void PasswordChangeWorker::reportResult() {
    if (runningChange() == this) runningChange() = nullptr;
    const PasswordChangeResult result = std::exchange(result_, {});
    emit changeEnded(result);
    deleteLater();
}
