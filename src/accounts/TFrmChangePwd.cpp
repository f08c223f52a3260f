/*
 * Progress window for a password change, with a rows bar (`p1`), a steps bar (`p2`) and a status
 * label. The bar setters are the steps the worker runs on the main thread, and each emits
 * `barsChanged`. `startChange` snapshots the session into a new worker, marks the change running
 * so that `FormCloseQuery` refuses to close, shows the window and starts the worker.
 * `finishChange` resets both bars, hides the window and emits `changeFinished`.
 */
#include "accounts/TFrmChangePwd.h"

#include "store/Session.h"
#include "ui/BottomPanel.h"
#include "ui/GlowLabel.h"
#include "ui/PercentBar.h"


TFrmChangePwd::TFrmChangePwd(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmChangePwd"), QStringLiteral("Change password process"), Border::FixedNoButtons,
               299, 129, parent) {
    setDisablesMainWindow(true);
    p1 = new ui::PercentBar(this);
    p1->setObjectName(QStringLiteral("p1"));
    p1->setGeometry(8, 8, 283, 33);
    p1->setColour(QColor(0, 255, 0));
    p1->setAccessibleName(QStringLiteral("Rows"));
    p2 = new ui::PercentBar(this);
    p2->setObjectName(QStringLiteral("p2"));
    p2->setGeometry(8, 47, 283, 33);
    p2->setColour(QColor(0, 128, 255));
    p2->setAccessibleName(QStringLiteral("Steps"));

    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    bottom->setGeometry(0, 88, 299, 41);
    lbl = new ui::GlowLabel(QStringLiteral("Changing password..."), bottom);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->adjustSize();
    lbl->move(8, 4);
}

void TFrmChangePwd::setPhaseMaximum(int maximum) {
    p2->setMaximum(maximum);
    emit barsChanged();
}

void TFrmChangePwd::setPhase(int position) {
    p2->setPosition(position);
    emit barsChanged();
}

void TFrmChangePwd::setRowMaximum(int maximum) {
    p1->setMaximum(maximum);
    emit barsChanged();
}

void TFrmChangePwd::setRowPosition(int position) {
    p1->setPosition(position);
    emit barsChanged();
}

// Goes through `setRowPosition`, so each step also emits `barsChanged`.
void TFrmChangePwd::stepRow() { setRowPosition(p1->position() + 1); }

void TFrmChangePwd::finishChange() {
    p1->setPosition(0);
    p2->setPosition(0);
    emit barsChanged();
    changing_ = false;
    hide();
    emit changeFinished();
}

void TFrmChangePwd::startChange(const QString& newPassword) {
    const store::Session& session = store::Session::instance();
    // User name, key and generation are taken at this moment and handed to the worker by value.
    auto* worker = new TChangePasswordThread(this, this, {session.userName(), session.key(), session.generation()});
    worker->setNewPwd(newPassword);
    // Set before `show`, so the window refuses to close from the moment it appears until
    // `finishChange`.
    changing_ = true;
    show();
    emit changeStarted();
    worker->startChange();
}

void TFrmChangePwd::FormShow() {
    // The bottom strip spans the client width, so its centre is the window's.
    lbl->move(ui::centredLeft(width(), lbl->width()), lbl->y());
}

bool TFrmChangePwd::FormCloseQuery() { return !changing_; }
