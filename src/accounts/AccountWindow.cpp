/*
 * Builds the account window and runs the checks behind its two actions, a password change and the
 * account's deletion, leaving the work itself to others. The sign-in button emits signInRequested
 * and hides. OK trims the three edits, shows a message box for the first failed check, and
 * otherwise emits passwordChangeRequested before hiding. Deletion is refused for another spelling
 * of the user name; otherwise it goes to the countdown confirmation set through setCountdown, and
 * a confirmed deletion ends the process.
 */
#include "accounts/AccountWindow.h"

#include "accounts/AccountPasswordStrength.h"
#include "accounts/EditColumn.h"
#include "accounts/CountdownConfirmation.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// CountdownConfirmation fills in %ACCOUNT% with the signed-in user's name when the window is
// shown.
const QString deletionWarning = QStringLiteral(
    "WARNING : This operation will definitively delete %ACCOUNT% account and all his associate data such as the "
    "passwords, the folders and key files. It will be impossible to recover the above data after this operation is "
    "accomplished. Are you sure ?");

// Each picture button is 257 wide at x = 8, the same span as the password group below them.
QPushButton* pictureButton(const QString& objectName, const QString& caption, ui::ButtonPicture picture, int top,
                           QWidget* parent) {
    auto* button = new QPushButton(ui::buttonIcon(picture), caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(8, top, 257, 33);
    return button;
}

const QString currentCaption = QStringLiteral("Current Pwd :");
const QString newCaption = QStringLiteral("New pwd : ");
const QString repeatCaption = QStringLiteral("Repeat : ");

// The described window grown by the new password's strength, which sits in
// the password group below its repeat field.
constexpr int strengthRoom = accounts::AccountPasswordStrength::Height + 4;
// With Height = 46, strengthRoom is 50, so the group is 165 high and the bottom panel starts at
// 261, giving a client area 261 + 41 = 302 high.
constexpr int groupHeight = 115 + strengthRoom;
constexpr int bottomTop = 211 + strengthRoom;
}  // namespace

AccountWindow::AccountWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAccount"), QStringLiteral("Account"), Border::FixedCloseOnly, 275, bottomTop + 41,
                 parent) {
    // Used alone: the main window stays disabled until this one hides, or
    // until a password change it started has ended.
    setDisablesMainWindow(true);
    auto* signInButton = pictureButton(QStringLiteral("SpeedButton1"),
                                       QStringLiteral("Go to login process            "), ui::ButtonPicture::Logoff, 8,
                                       this);
    auto* deleteAccountButton = pictureButton(QStringLiteral("SpeedButton2"),
                                              QStringLiteral("Delete this whole account"), ui::ButtonPicture::Delete,
                                              47, this);
    ui::connectGuarded(signInButton, &QPushButton::clicked, this, [this] { goToSignIn(); });
    ui::connectGuarded(deleteAccountButton, &QPushButton::clicked, this, [this] { deleteWholeAccount(); });
    buildPasswordGroup();

    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    bottom->setGeometry(0, bottomTop, 275, 41);
    auto* okButton = ui::addBarButton(
        bottom, {QStringLiteral("splog"), QStringLiteral("OK"), ui::ButtonPicture::Ok, {173, 8, 92, 27}}, this,
        [this] { changePassword(); });
    // Escape closes the window as its close box does: it has no cancel button.
    setKeyButtons(okButton, nullptr);
}

void AccountWindow::buildPasswordGroup() {
    auto* passwordGroup = new QGroupBox(QStringLiteral("Change password"), this);
    passwordGroup->setObjectName(QStringLiteral("GroupBox1"));
    passwordGroup->setGeometry(8, 86, 257, groupHeight);
    // The three captions are measured together so that the edits share one left edge: 84, or
    // further right if the widest caption would not end 6 pixels clear of it.
    const accounts::EditColumn fields(passwordGroup, 16, 84, 249, {currentCaption, newCaption, repeatCaption});
    currentPasswordEdit_ = fields.add(QStringLiteral("edtpwd"), currentCaption, 24, 22, QLineEdit::Password);
    auto* separator = new QFrame(passwordGroup);
    separator->setObjectName(QStringLiteral("Panel1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(16, 50, 233, 5);
    newPasswordEdit_ = fields.add(QStringLiteral("edtpwd1"), newCaption, 63, 61, QLineEdit::Password);
    repeatPasswordEdit_ = fields.add(QStringLiteral("edtpwd2"), repeatCaption, 90, 86, QLineEdit::Password);
    // The strength widget is parented to the new password edit, so it lives as long as that edit;
    // its top of 112 is below the repeat edit, which ends at 86 + 21 = 107, and its 233 width
    // matches the separator.
    new accounts::AccountPasswordStrength(newPasswordEdit_, 16, 112, 233);
}

void AccountWindow::onShown() {
    // Each showing starts from empty edits, so a password typed earlier does not stay in the
    // hidden window.
    currentPasswordEdit_->clear();
    newPasswordEdit_->clear();
    repeatPasswordEdit_->clear();
    currentPasswordEdit_->setFocus();
}

void AccountWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed here and never reaches ui::Form::keyPressEvent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    ui::Form::keyPressEvent(event);
}

void AccountWindow::goToSignIn() {
    // The signal goes out before hide(), so its receiver acts while this window is still shown.
    emit signInRequested();
    hide();
}

// Another spelling of the user name signs in to the same account record; its
// rows are not this session's to delete or to leave under an old key. The
// message names no other user.
bool AccountWindow::refusedForAnotherSpelling(const QString& title, const QString& refusal) {
    // Nothing is refused when the session's user name owns its rows directly; the box appears only
    // when rowsUnderAnotherSpelling reports rows under another spelling.
    if (!store::rowsUnderAnotherSpelling(store::Session::instance().userName())) return false;
    ui::showMessage(title,
                    refusal + QStringLiteral(": the account's data is stored under a different spelling of the user "
                                             "name. Sign in with that spelling to do it."),
                    ui::Icon::Error);
    return true;
}

void AccountWindow::deleteWholeAccount() {
    if (refusedForAnotherSpelling(QStringLiteral("Delete Account"), QStringLiteral("The account was not deleted")))
        return;
    // Without a countdown set, the deletion does nothing. With one, only a confirmation that
    // returns true leads to the success box.
    if (!countdown_ || !countdown_->confirmAccountDeletion(deletionWarning)) return;
    ui::showMessage(QStringLiteral("Delete Account"),
                    QStringLiteral("The account was successfully deleted, the program will now close."),
                    ui::Icon::Information);
    // The process ends with status 0 right after the success box.
    ui::endProcess(0);
}

bool AccountWindow::refusedChange() {
    // The edits are overwritten with their trimmed text first, so the checks below and the
    // password emitted later all see what would be stored; for example, " secret " becomes
    // "secret".
    for (QLineEdit* edit : {currentPasswordEdit_, newPasswordEdit_, repeatPasswordEdit_})
        edit->setText(store::trimmed(edit->text()));
    const store::Session& session = store::Session::instance();
    // The current password is checked by deriving a session key from it and the user name and
    // comparing that key with the session's own.
    if (store::sessionKey(session.userName(), currentPasswordEdit_->text()) != session.key()) {
        ui::showMessage(QStringLiteral("Wrong password"),
                        QStringLiteral("The current password is wrong, please enter the original password before "
                                       "changing !"),
                        ui::Icon::Error);
        return true;
    }
    if (newPasswordEdit_->text() != repeatPasswordEdit_->text()) {
        ui::showMessage(QStringLiteral("Password doesn't match"),
                        QStringLiteral("New password is different than the original one Repeat !"),
                        ui::Icon::Warning);
        return true;
    }
    // Compared after trimming, so " pass" and "pass" count as the same password.
    if (currentPasswordEdit_->text() == newPasswordEdit_->text()) {
        ui::showMessage(QStringLiteral("Error"),
                        QStringLiteral("Current and new password and exactly the same, if you want to change, "
                                       "choose a different one"),
                        ui::Icon::Error);
        return true;
    }
    // Checked last, so the spelling refusal appears only once the typed passwords are in order.
    return refusedForAnotherSpelling(QStringLiteral("Error"), QStringLiteral("The password was not changed"));
}

void AccountWindow::changePassword() {
    if (refusedChange()) return;
    const QString newPassword = newPasswordEdit_->text();
    // Shown first, so that the main window stays disabled throughout.
    emit passwordChangeRequested(newPassword);
    hide();
}
