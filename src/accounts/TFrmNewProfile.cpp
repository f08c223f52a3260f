/*
 * Creates an account from a user name and a password typed twice. The account id and password hash
 * go into the users table, and the window then hides and emits the name with a session key made as
 * the sign-in window makes it. A refusal leaves the window open with its fields as typed. Cancel
 * and the title bar each report through their own signal.
 */
#include "accounts/TFrmNewProfile.h"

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
#include <QLabel>
#include <QLineEdit>

namespace {
// Each refusal shows an error box and returns; the fields keep their text.
void refuse(const QString& text) { ui::showMessage(QStringLiteral("Error"), text, ui::Icon::Error); }
}  // namespace

TFrmNewProfile::TFrmNewProfile(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmNewProfile"), QStringLiteral("Create new profile"), Border::FixedCloseMinimise,
               249, 138, parent) {
    edtuser = addField("edtuser", "User Name : ", 8, 6, false);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(8, 34, 233, 5);
    edtpwd1 = addField("edtpwd1", "Password : ", 47, 45, true);
    edtpwd2 = addField("edtpwd2", "Repeat : ", 74, 70, true);

    auto* bottom = new ui::BottomPanel(this);
    bottom->setGeometry(0, 97, 249, 41);
    spcancel = new ui::FlatButton(QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, bottom);
    spcancel->setGeometry(89, 8, 73, 27);
    spadd = new ui::FlatButton(QStringLiteral("spadd"), QStringLiteral("Create"), ui::ButtonPicture::Create, bottom);
    spadd->setGeometry(168, 8, 73, 27);
    ui::connectGuarded(spcancel, &QToolButton::clicked, this, [this] { spcancelClick(); });
    ui::connectGuarded(spadd, &QToolButton::clicked, this, [this] { spaddClick(); });
}

QLineEdit* TFrmNewProfile::addField(const char* name, const char* caption, int labelTop, int editTop, bool secret) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->move(8, labelTop);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(76, editTop, 165, 21);
    // The accessible name is the caption without its colon or spaces: "User Name : " becomes "User
    // Name".
    edit->setAccessibleName(store::trimmed(QString::fromLatin1(caption)).remove(QLatin1Char(':')).trimmed());
    if (secret) edit->setEchoMode(QLineEdit::Password);
    label->setBuddy(edit);
    return edit;
}

// Cleared on every showing, so an earlier attempt's name and passwords do not linger.
void TFrmNewProfile::FormShow() {
    edtuser->clear();
    edtpwd1->clear();
    edtpwd2->clear();
}

void TFrmNewProfile::spaddClick() {
    const QString user = store::trimmed(edtuser->text());
    // The checks run in order: empty name, differing passwords, then a name already taken. The
    // first one that fails ends the attempt.
    if (user.isEmpty()) return refuse(QStringLiteral("You must choose a valid username !"));
    // The two passwords are compared as typed, before the trimming applied when the hash is made.
    if (edtpwd1->text() != edtpwd2->text())
        return refuse(QStringLiteral("Passwords are different, please enter the same password again!"));
    // Both the existence test and the insert use the id derived from the trimmed name, the same id
    // sign-in looks up.
    const QString account = store::accountId(user);
    if (store::userExists(account))
        return refuse(QStringLiteral("This username already exists in our database. Please choose another one !"));

    // Trimmed as the sign-in window trims it, or the account could never be
    // signed in to again.
    const QString password = store::trimmed(edtpwd1->text());
    // Bound parameters in the table's column order: account id, then password hash.
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {account, store::passwordHash(password)});
    // Made from the trimmed name and password, as TFrmLogin::splogClick makes it when this account
    // signs in later.
    const QString key = store::sessionKey(user, password);
    hide();
    emit profileCreated(user, key);
}

void TFrmNewProfile::spcancelClick() {
    // Emitted before the window hides; the title bar reports through closedByUser instead, so a
    // listener can tell the two apart.
    emit cancelled();
    hide();
}

void TFrmNewProfile::FormClose() { emit closedByUser(); }
