/*
 * Account window with a sign-in button, an account-deletion button, and a group of three password
 * fields under an OK button. Pressing OK, or Return in any of the fields, runs the checks in
 * `refusedChange` against the current session. Only when they pass does it emit
 * `passwordChangeRequested` with the new password and hide; the change itself belongs to the
 * receiver. Deletion goes through the countdown window handed in by `setCountdown`, shown modally.
 * Once that window is confirmed the program ends.
 */
#include "accounts/TFrmAccount.h"

#include "accounts/TFrmDelete.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// `TFrmDelete::FormShow` replaces `%ACCOUNT%` with the session's user name.
const QString deletionWarning = QStringLiteral(
    "WARNING : This operation will definitively delete %ACCOUNT% account and all his associate data such as the "
    "passwords, the folders and key files. It will be impossible to recover the above data after this operation is "
    "accomplished. Are you sure ?");

// Every picture button is 257 wide at left 8, the same span as the password group box.
QPushButton* pictureButton(const char* name, const QString& caption, ui::ButtonPicture picture, int top,
                           QWidget* parent) {
    auto* button = new QPushButton(ui::buttonIcon(picture), caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(8, top, 257, 33);
    return button;
}
}  // namespace

TFrmAccount::TFrmAccount(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAccount"), QStringLiteral("Account"), Border::FixedCloseOnly, 275, 252, parent) {
    // Used alone: the main window stays disabled until this one hides, or
    // until a password change it started has ended.
    setDisablesMainWindow(true);
    SpeedButton1 = pictureButton("SpeedButton1", QStringLiteral("Go to login process            "),
                                 ui::ButtonPicture::Logoff, 8, this);
    SpeedButton2 = pictureButton("SpeedButton2", QStringLiteral("Delete this whole account"),
                                 ui::ButtonPicture::Delete, 47, this);
    buildPasswordGroup();

    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    bottom->setGeometry(0, 211, 275, 41);
    splog = new ui::FlatButton(QStringLiteral("splog"), QStringLiteral("OK"), ui::ButtonPicture::Ok, bottom);
    splog->setGeometry(173, 8, 92, 27);

    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::connectGuarded(splog, &QToolButton::clicked, this, [this] { splogClick(); });
}

void TFrmAccount::buildPasswordGroup() {
    GroupBox1 = new QGroupBox(QStringLiteral("Change password"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 86, 257, 115);
    edtpwd = addPasswordField("edtpwd", "Current Pwd :", 24, 22);
    auto* separator = new QFrame(GroupBox1);
    separator->setObjectName(QStringLiteral("Panel1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(16, 50, 233, 5);
    edtpwd1 = addPasswordField("edtpwd1", "New pwd : ", 63, 61);
    edtpwd2 = addPasswordField("edtpwd2", "Repeat : ", 90, 86);
    // Must run after the three `addPasswordField` calls, because it measures the captions they
    // create.
    alignPasswordFields();
    for (QLineEdit* edit : {edtpwd, edtpwd1, edtpwd2})
        ui::connectGuarded(edit, &QLineEdit::returnPressed, this, [this] { splogClick(); });
}

// Example: `editLeft` starts at 84. A widest caption hint of 70 gives 16 + 70 + 4 = 90, so each
// edit spans 90 to 249, 159 wide. A hint of 60 gives 80, so 84 stays and the width stays 165.
void TFrmAccount::alignPasswordFields() {
    // The edits start right of the widest caption, which the platform font
    // may make wider than the room the layout gives; their right edge stays.
    constexpr int captionLeft = 16;
    constexpr int editRight = 249;
    int editLeft = 84;
    // The captions made by `addPasswordField` are direct `QLabel` children of the group box; the
    // fields themselves are `QLineEdit`s and are not measured.
    for (const QLabel* caption : GroupBox1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        editLeft = qMax(editLeft, captionLeft + caption->sizeHint().width() + 4);
    for (QLineEdit* edit : {edtpwd, edtpwd1, edtpwd2})
        edit->setGeometry(editLeft, edit->y(), editRight - editLeft, edit->height());
}

QLineEdit* TFrmAccount::addPasswordField(const char* name, const char* caption, int labelTop, int editTop) {
    auto* label = new QLabel(QString::fromLatin1(caption), GroupBox1);
    label->move(16, labelTop);
    auto* edit = new QLineEdit(GroupBox1);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(84, editTop, 165, 21);
    edit->setEchoMode(QLineEdit::Password);
    // For example, `"Current Pwd :"` becomes `"Current Pwd"`.
    edit->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1Char(':')).trimmed());
    label->setBuddy(edit);
    return edit;
}

// All three fields are cleared on every show, so no password typed earlier survives a reopening.
void TFrmAccount::FormShow() {
    edtpwd->clear();
    edtpwd1->clear();
    edtpwd2->clear();
    edtpwd->setFocus();
}

void TFrmAccount::SpeedButton1Click() {
    emit signInRequested();
    hide();
}

// Without a countdown the button does nothing. Mode `"1"` makes the countdown call its delete
// action on "Yes". `showModal` returns only when the countdown closes, and `canceled` is true only
// after "No way".
void TFrmAccount::SpeedButton2Click() {
    TFrmDelete* confirm = countdown_;
    if (!confirm) return;
    confirm->mode = QStringLiteral("1");
    confirm->Label1->setText(deletionWarning);
    confirm->showModal();
    if (confirm->canceled) return;
    ui::showMessage(QStringLiteral("Delete Account"),
                    QStringLiteral("The account was successfully deleted, the program will now close."),
                    ui::Icon::Information);
    ui::endProcess(0);
}

// All three fields are trimmed in place first, so both the checks and the password later emitted
// use the trimmed text. The current password is checked by deriving a session key and comparing it
// with the session's. The checks run in order, and only the first failure is shown.
bool TFrmAccount::refusedChange() {
    for (QLineEdit* edit : {edtpwd, edtpwd1, edtpwd2}) edit->setText(store::trimmed(edit->text()));
    const store::Session& session = store::Session::instance();
    if (store::sessionKey(session.userName(), edtpwd->text()) != session.key()) {
        ui::showMessage(QStringLiteral("Wrong password"),
                        QStringLiteral("The current password is wrong, please enter the original password before "
                                       "changing !"),
                        ui::Icon::Error);
        return true;
    }
    if (edtpwd1->text() != edtpwd2->text()) {
        ui::showMessage(QStringLiteral("Password doesn't match"),
                        QStringLiteral("New password is different than the original one Repeat !"),
                        ui::Icon::Warning);
        return true;
    }
    // Because of the trimming, `" abc"` and `"abc"` count as the same password.
    if (edtpwd->text() == edtpwd1->text()) {
        ui::showMessage(QStringLiteral("Error"),
                        QStringLiteral("Current and new password and exactly the same, if you want to change, "
                                       "choose a different one"),
                        ui::Icon::Error);
        return true;
    }
    return false;
}

void TFrmAccount::splogClick() {
    // A refused change leaves the window open with the fields as trimmed.
    if (refusedChange()) return;
    const QString newPassword = edtpwd1->text();
    // Shown first, so that the main window stays disabled throughout.
    emit passwordChangeRequested(newPassword);
    hide();
}
