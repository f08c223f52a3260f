#include "accounts/SignInWindow.h"

#include "accounts/EditColumn.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/GlowLabel.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/LabelledField.h"
#include "ui/LinkLabel.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>

namespace {
// Where the captions' text starts, in line with the check box below them.
constexpr int captionLeft = 8;
constexpr int editRight = 245;

const QString userCaption = QStringLiteral("Username : ");
const QString passwordCaption = QStringLiteral("Password : ");

// A glowing caption level with its field; the glow's margin lies outside the
// text, so the text itself starts at `captionLeft`.
void addGlowCaption(QWidget* parent, const QString& caption, QLineEdit* field) {
    auto* label = new ui::GlowLabel(caption, parent);
    label->adjustSize();
    label->move(captionLeft - ui::GlowLabel::GlowMargin, field->y() + (field->height() - label->height()) / 2);
    label->setBuddy(field);
    field->setAccessibleName(ui::accessibleNameOf(caption));
}

QLineEdit* addField(QWidget* parent, const QString& name, int left, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, editRight - left, 21);
    return edit;
}
}  // namespace

SignInWindow::SignInWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmLogin"), QStringLiteral("Login - Korvane Keyfold"), Border::FixedCloseOnly, 253,
               160, parent) {
    buildFields();
    buildBottomBar();
    widenForKeepSessionCaption();
}

// The check box's 237 pixels hold its caption only in a small font. Where the
// platform's font is wider the window grows by what the caption lacks: the
// fields and the right-hand buttons keep their distance from the right edge.
void SignInWindow::widenForKeepSessionCaption() {
    const int lacking = keepSessionBox_->sizeHint().width() - keepSessionBox_->width();
    if (lacking <= 0) return;
    setFixedWidth(width() + lacking);
    for (QWidget* grows : std::initializer_list<QWidget*>{keepSessionBox_, userEdit_, passwordEdit_, bottomBar_})
        grows->resize(grows->width() + lacking, grows->height());
    for (QWidget* button : {quitButton_, signInButton_}) button->move(button->x() + lacking, button->y());
}

void SignInWindow::buildFields() {
    const int editLeft = accounts::editColumnLeft(this, captionLeft, 72, {userCaption, passwordCaption});
    userEdit_ = addField(this, QStringLiteral("edtuser"), editLeft, 15);
    passwordEdit_ = addField(this, QStringLiteral("edtpwd"), editLeft, 47);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    addGlowCaption(this, userCaption, userEdit_);
    addGlowCaption(this, passwordCaption, passwordEdit_);

    keepSessionBox_ = new QCheckBox(QStringLiteral("Keep this session alive (could be a risk)"), this);
    keepSessionBox_->setObjectName(QStringLiteral("session"));
    keepSessionBox_->setGeometry(8, 75, 237, 17);
    connect(keepSessionBox_, &QCheckBox::toggled, this, &SignInWindow::keepSessionChanged);

    newAccountLink_ = new ui::LinkLabel(QStringLiteral("createacc"), QStringLiteral("Create new account."), this);
    newAccountLink_->setGeometry(72, 100, 101, 13);
    newAccountLink_->adjustSize();
    ui::connectGuarded(newAccountLink_, &ui::LinkLabel::activated, this, [this] { openNewProfile(); });
}

void SignInWindow::buildBottomBar() {
    auto* bottom = new ui::BottomPanel(this);
    bottom->setGeometry(0, 119, 253, 41);
    bottomBar_ = bottom;
    ui::addBarButton(bottom, {QStringLiteral("spconf"), QStringLiteral("Settings"), ui::ButtonPicture::Settings,
                              {6, 8, 73, 27}},
                     this, [this] { emit settingsRequested(); });
    // "Cancel" and the close box both end the program, so Escape does too.
    auto* quitButton = ui::addBarButton(
        bottom, {QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {90, 8, 73, 27}},
        this, [] { ui::endProcess(0); });
    auto* signInButton = ui::addBarButton(
        bottom, {QStringLiteral("splog"), QStringLiteral("Login"), ui::ButtonPicture::Login, {173, 8, 73, 27}}, this,
        [this] { signIn(); });
    setKeyButtons(signInButton, quitButton);
    quitButton_ = quitButton;
    signInButton_ = signInButton;
}

void SignInWindow::onShown() {
    store::ensureDatabase();
    userEdit_->setFocus();
}

void SignInWindow::onResized() {
    newAccountLink_->move(ui::centredLeft(width(), newAccountLink_->width()), newAccountLink_->y());
}

void SignInWindow::signIn() {
    userEdit_->setText(store::trimmed(userEdit_->text()));
    passwordEdit_->setText(store::trimmed(passwordEdit_->text()));
    const QString user = userEdit_->text();
    const QString password = passwordEdit_->text();
    if (!store::checkCredentials(store::accountId(user), store::passwordHash(password))) {
        ui::showMessage(QStringLiteral("Error"), QStringLiteral("Username doesn't exist or password is wrong !"),
                        ui::Icon::Error);
        return;
    }
    const QString key = store::sessionKey(user, password);
    passwordEdit_->clear();
    userEdit_->clear();
    hide();
    emit signedIn(user, key);
}

bool SignInWindow::keepSessionAlive() const { return keepSessionBox_->isChecked(); }

void SignInWindow::openNewProfile() {
    emit newProfileRequested();
    hide();
}

void SignInWindow::closeEvent(QCloseEvent* event) {
    // The sign-in window is the application's main window: closing it ends
    // the application even while other windows are open.
    event->ignore();
    ui::endProcess(0);
}
