/*
 * Builds the new-profile window and creates an account from it. createProfile checks the user
 * name, the repeat field and that the account is new, then stores the account's hash, derives the
 * session key, hides the window and emits profileCreated. Cancel emits cancelled, closing through
 * the title bar emits closedByUser, and each showing starts from empty edits with the user name
 * focused.
 */
#include "accounts/NewProfileWindow.h"

#include "accounts/AccountPasswordStrength.h"
#include "accounts/EditColumn.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"

#include <QFrame>
#include <QLineEdit>

namespace {
constexpr int captionLeft = 8;
constexpr int editRight = 241;
// The described window, and below its repeat field the password's strength.
constexpr int strengthTop = 96;
// 97 + 46 + 4 = 147, so the window's client area is 147 + 41 = 188 high.
constexpr int bottomTop = 97 + accounts::AccountPasswordStrength::Height + 4;

const QString userCaption = QStringLiteral("User Name : ");
const QString passwordCaption = QStringLiteral("Password : ");
const QString repeatCaption = QStringLiteral("Repeat : ");

void refuse(const QString& text) { ui::showMessage(QStringLiteral("Error"), text, ui::Icon::Error); }
}  // namespace

NewProfileWindow::NewProfileWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmNewProfile"), QStringLiteral("Create new profile"), Border::FixedCloseMinimise,
               249, bottomTop + 41, parent) {
    // All three captions are measured together, so the edits share a left edge of at least 76.
    const accounts::EditColumn fields(this, captionLeft, 76, editRight, {userCaption, passwordCaption, repeatCaption});
    userEdit_ = fields.add(QStringLiteral("edtuser"), userCaption, 8, 6);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(8, 34, 233, 5);
    passwordEdit_ = fields.add(QStringLiteral("edtpwd1"), passwordCaption, 47, 45, QLineEdit::Password);
    repeatEdit_ = fields.add(QStringLiteral("edtpwd2"), repeatCaption, 74, 70, QLineEdit::Password);
    // The strength widget is owned by the password edit and spans 241 - 8 = 233 pixels.
    new accounts::AccountPasswordStrength(passwordEdit_, captionLeft, strengthTop, editRight - captionLeft);

    auto* bottom = new ui::BottomPanel(this);
    bottom->setGeometry(0, bottomTop, 249, 41);
    auto* cancelButton = ui::addBarButton(
        bottom, {QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {89, 8, 73, 27}},
        this, [this] { returnToSignIn(); });
    auto* createButton = ui::addBarButton(
        bottom, {QStringLiteral("spadd"), QStringLiteral("Create"), ui::ButtonPicture::Create, {168, 8, 73, 27}},
        this, [this] { createProfile(); });
    setKeyButtons(createButton, cancelButton);
}

void NewProfileWindow::onShown() {
    userEdit_->clear();
    passwordEdit_->clear();
    repeatEdit_->clear();
    userEdit_->setFocus();
}

void NewProfileWindow::createProfile() {
    const QString user = store::trimmed(userEdit_->text());
    // The name is trimmed before the empty check, so a name made only of spaces is refused.
    if (user.isEmpty()) return refuse(QStringLiteral("You must choose a valid username !"));
    if (passwordEdit_->text() != repeatEdit_->text())
        return refuse(QStringLiteral("Passwords are different, please enter the same password again!"));
    // The new row is keyed by accountId of the trimmed name, which is also the key userExists
    // checks, so a duplicate is caught before the insert.
    const QString account = store::accountId(user);
    if (store::userExists(account))
        return refuse(QStringLiteral("This username already exists in our database. Please choose another one !"));

    // Trimmed as the sign-in window trims it, or the account could never be
    // signed in to again.
    const QString password = store::trimmed(passwordEdit_->text());
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {account, store::passwordHash(password)});
    const QString key = store::sessionKey(user, password);
    // Hidden before the signal, so whoever opens the session does so with this window already
    // gone.
    hide();
    emit profileCreated(user, key);
}

void NewProfileWindow::returnToSignIn() {
    emit cancelled();
    hide();
}

void NewProfileWindow::onClosing() { emit closedByUser(); }
