/*
 * Signs a user in. The two fields are trimmed and checked against the stored accounts by account
 * id and password hash. On success the window clears itself, hides and passes the user name and a
 * session key, made from the name and password, to whoever listens on signedIn. The blue caption,
 * Settings and the checkbox only emit signals: a new profile is asked for, settings are asked for,
 * or the keep-alive choice is reported. Cancel and the close box both end the process with code 0,
 * so the window gets out of the way by hiding, not by closing.
 */
#include "accounts/TFrmLogin.h"

#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/GlowLabel.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

TFrmLogin::TFrmLogin(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmLogin"), QStringLiteral("Login - Korvane Keyfold"), Border::FixedCloseOnly, 253,
               160, parent) {
    auto* userLabel = new ui::GlowLabel(QStringLiteral("Username : "), this);
    userLabel->move(0, 8);
    auto* passwordLabel = new ui::GlowLabel(QStringLiteral("Password : "), this);
    passwordLabel->move(0, 40);

    edtuser = new QLineEdit(this);
    edtuser->setObjectName(QStringLiteral("edtuser"));
    edtuser->setGeometry(72, 15, 173, 21);
    edtuser->setAccessibleName(QStringLiteral("Username"));
    edtpwd = new QLineEdit(this);
    edtpwd->setObjectName(QStringLiteral("edtpwd"));
    edtpwd->setGeometry(72, 47, 173, 21);
    edtpwd->setEchoMode(QLineEdit::Password);
    edtpwd->setAccessibleName(QStringLiteral("Password"));
    userLabel->setBuddy(edtuser);
    passwordLabel->setBuddy(edtpwd);

    session = new QCheckBox(QStringLiteral("Keep this session alive (could be a risk)"), this);
    session->setObjectName(QStringLiteral("session"));
    session->setGeometry(8, 75, 237, 17);
    // The window does not act on the choice; each toggle is passed on through keepSessionChanged,
    // and keepSessionAlive reads the box when asked.
    connect(session, &QCheckBox::toggled, this, &TFrmLogin::keepSessionChanged);

    createacc = new QLabel(QStringLiteral("Create new account."), this);
    createacc->setObjectName(QStringLiteral("createacc"));
    createacc->setStyleSheet(QStringLiteral("color: blue;"));
    createacc->setCursor(Qt::PointingHandCursor);
    createacc->setGeometry(72, 100, 101, 13);
    // adjustSize shrinks the caption to its text, so that FormResize can centre it by its real
    // width; only its top is kept from the geometry above.
    createacc->adjustSize();
    createacc->setAttribute(Qt::WA_Hover);
    // A label has no click signal, so the event filter underlines it on hover and treats a left
    // release as a click.
    createacc->installEventFilter(this);

    buildBottomBar();
    // Enter in either field signs in as the Login button does.
    for (QLineEdit* edit : {edtuser, edtpwd})
        ui::connectGuarded(edit, &QLineEdit::returnPressed, this, [this] { splogClick(); });
}

void TFrmLogin::buildBottomBar() {
    auto* bottom = new ui::BottomPanel(this);
    bottom->setGeometry(0, 119, 253, 41);
    spconf = new ui::FlatButton(QStringLiteral("spconf"), QStringLiteral("Settings"), ui::ButtonPicture::Settings, bottom);
    spconf->setGeometry(6, 8, 73, 27);
    spcancel = new ui::FlatButton(QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, bottom);
    spcancel->setGeometry(90, 8, 73, 27);
    splog = new ui::FlatButton(QStringLiteral("splog"), QStringLiteral("Login"), ui::ButtonPicture::Login, bottom);
    splog->setGeometry(173, 8, 73, 27);
    ui::connectGuarded(spconf, &QToolButton::clicked, this, [this] { spconfClick(); });
    ui::connectGuarded(spcancel, &QToolButton::clicked, this, [this] { spcancelClick(); });
    ui::connectGuarded(splog, &QToolButton::clicked, this, [this] { splogClick(); });
}

void TFrmLogin::FormShow() {
    // Runs before any sign-in can be tried, so checkCredentials has a database to read.
    store::ensureDatabase();
    edtuser->setFocus();
}

void TFrmLogin::FormResize() { createacc->move(ui::centredLeft(width(), createacc->width()), createacc->y()); }

bool TFrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == createacc) {
        QFont underlined = createacc->font();
        switch (event->type()) {
        case QEvent::Enter: underlined.setUnderline(true); createacc->setFont(underlined); break;
        case QEvent::Leave: underlined.setUnderline(false); createacc->setFont(underlined); break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                ui::guarded([this] { createaccClick(); });
            // Every mouse release on the caption is consumed, not only the left one, so none
            // reaches the label.
            return true;
        default: break;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void TFrmLogin::splogClick() {
    // The trimmed text is written back, so the fields show exactly what is checked; TFrmNewProfile
    // trims the password the same way before it stores the hash.
    edtuser->setText(store::trimmed(edtuser->text()));
    edtpwd->setText(store::trimmed(edtpwd->text()));
    const QString user = edtuser->text();
    const QString password = edtpwd->text();
    if (!store::checkCredentials(store::accountId(user), store::passwordHash(password))) {
        ui::showMessage(QStringLiteral("Error"), QStringLiteral("Username doesn't exist or password is wrong !"),
                        ui::Icon::Error);
        // On failure both fields keep their text for the user to correct.
        return;
    }
    // The key is made before the fields are cleared, since the name and password are kept nowhere
    // else.
    const QString key = store::sessionKey(user, password);
    edtpwd->clear();
    edtuser->clear();
    // Hidden before signedIn is emitted, so a receiver that shows another window finds this one
    // already gone.
    hide();
    emit signedIn(user, key);
}

bool TFrmLogin::keepSessionAlive() const { return session->isChecked(); }

void TFrmLogin::createaccClick() {
    // The window only hides after the request; closing it would end the process.
    emit newProfileRequested();
    hide();
}

void TFrmLogin::spconfClick() { emit settingsRequested(); }

void TFrmLogin::spcancelClick() { ui::endProcess(0); }

void TFrmLogin::closeEvent(QCloseEvent* event) {
    // The sign-in window is the application's main window: closing it ends
    // the application even while other windows are open.
    event->ignore();
    // Refusing the event stops Qt from closing the window itself; endProcess(0) ends the run
    // instead.
    ui::endProcess(0);
}
