/*
 * Shows a password change's progress in two bars, one for rows and one for steps, and closes when
 * the change ends. startChange captures the session's user name, key and generation, creates a
 * PasswordChangeWorker tied to this window, marks the change as running and shows the window
 * before starting the worker. Each bar setter emits barsChanged. The worker's changeEnded reaches
 * endChange, which hands the new key to the session on success, resets and hides the window and
 * opens a result message.
 */
#include "accounts/PasswordChangeProgress.h"

#include "store/Session.h"
#include "ui/BottomPanel.h"
#include "ui/GlowLabel.h"
#include "ui/MessageBox.h"
#include "ui/PercentBar.h"

PasswordChangeProgress::PasswordChangeProgress(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmChangePwd"), QStringLiteral("Change password process"), Border::FixedNoButtons,
               299, 129, parent) {
    setDisablesMainWindow(true);
    rowBar_ = new ui::PercentBar(this);
    rowBar_->setObjectName(QStringLiteral("p1"));
    rowBar_->setGeometry(8, 8, 283, 33);
    rowBar_->setColour(QColor(0, 255, 0));
    rowBar_->setAccessibleName(QStringLiteral("Rows"));
    phaseBar_ = new ui::PercentBar(this);
    phaseBar_->setObjectName(QStringLiteral("p2"));
    phaseBar_->setGeometry(8, 47, 283, 33);
    phaseBar_->setColour(QColor(0, 128, 255));
    phaseBar_->setAccessibleName(QStringLiteral("Steps"));

    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    bottom->setGeometry(0, 88, 299, 41);
    statusLabel_ = new ui::GlowLabel(QStringLiteral("Changing password..."), bottom);
    statusLabel_->setObjectName(QStringLiteral("lbl"));
    statusLabel_->adjustSize();
    statusLabel_->move(8, 4);
}

void PasswordChangeProgress::setPhaseMaximum(int maximum) {
    phaseBar_->setMaximum(maximum);
    emit barsChanged();
}

void PasswordChangeProgress::setPhase(int position) {
    phaseBar_->setPosition(position);
    emit barsChanged();
}

void PasswordChangeProgress::setRowMaximum(int maximum) {
    rowBar_->setMaximum(maximum);
    emit barsChanged();
}

void PasswordChangeProgress::setRowPosition(int position) {
    rowBar_->setPosition(position);
    emit barsChanged();
}

// Advances by one from the bar's current position, so the caller need not keep its own count of
// rows.
void PasswordChangeProgress::stepRow() { setRowPosition(rowBar_->position() + 1); }

void PasswordChangeProgress::finishChange() {
    rowBar_->setPosition(0);
    phaseBar_->setPosition(0);
    emit barsChanged();
    // Cleared before hide(), since canClose refuses to close while a change is running.
    changing_ = false;
    hide();
    emit changeFinished();
}

void PasswordChangeProgress::startChange(const QString& newPassword) {
    const store::Session& session = store::Session::instance();
    // The generation is captured now, so endChange can tell this session apart from one started
    // later.
    auto* worker = new PasswordChangeWorker(this, this, {session.userName(), session.key(), session.generation()});
    worker->setNewPassword(newPassword);
    connect(worker, &PasswordChangeWorker::changeEnded, this, &PasswordChangeProgress::endChange);
    // Set before show(), so the window cannot be closed from the first moment it is on screen.
    changing_ = true;
    show();
    // Announced before the worker starts, so listeners can react before any progress arrives.
    emit changeStarted();
    worker->startChange();
}

void PasswordChangeProgress::endChange(const PasswordChangeResult& result) {
    // The database holds the new key from now on: the session takes it
    // before anything else can run under the old one. A session that ended
    // meanwhile is not given it.
    if (result.succeeded()) store::Session::instance().replaceKey(result.sessionGeneration, result.newKey);
    finishChange();
    // Opened, not waited for: a session ending while it is up must never
    // wait on a person.
    if (result.succeeded())
        ui::openMessage(QStringLiteral("Success"), QStringLiteral("The password was successfully changed !"),
                        ui::Icon::Information);
    else
        ui::openMessage(QStringLiteral("Error"),
                        QStringLiteral("The password was not changed; your data stays under the current "
                                       "password.\r\n") +
                            result.failure,
                        ui::Icon::Error);
}

void PasswordChangeProgress::onShown() {
    // The bottom strip spans the client width, so its centre is the window's.
    statusLabel_->move(ui::centredLeft(width(), statusLabel_->width()), statusLabel_->y());
}

// Refuses every close while a change is running; finishChange lifts this before hiding.
bool PasswordChangeProgress::canClose() { return !changing_; }
