/*
 * Builds and tears down the whole program for app-layer tests and reaches its windows and widgets
 * by objectName. program_ holds the Forms object with the program's windows: the constructor makes
 * one, and restart and the destructor delete it before clearing the Session singleton. window
 * scans QApplication's top-level widgets and throws when it finds none or two; every typed getter,
 * treeView, credentialList and action goes through it, so each call looks the window up again and
 * sees a restart. The profile and sign-in helpers fill line edits and click buttons as a person
 * would.
 */
#include "support/app/AppFixture.h"

#include "accounts/AccountWindow.h"
#include "accounts/CountdownConfirmation.h"
#include "accounts/NewProfileWindow.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/SignInWindow.h"
#include "app/AboutWindow.h"
#include "app/Forms.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "app/UnreachableCategoriesWindow.h"
#include "credentials/CredentialDialog.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "store/Session.h"
#include "support/gui/Widgets.h"
#include "tree/FolderDialog.h"
#include "ui/FlatButton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <stdexcept>

AppFixture::AppFixture() : program_(std::make_unique<Forms>()) {}

AppFixture::~AppFixture() {
    // Resetting program_ first deletes the windows before the session they may use is cleared.
    program_.reset();
    store::Session::instance().clear();
}

void AppFixture::restart() {
    program_.reset();
    store::Session::instance().clear();
    // The new Forms is built only after the clear, so the fresh windows start with no session.
    program_ = std::make_unique<Forms>();
}

QWidget* AppFixture::window(const QString& name) const {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != name) continue;
        // Two windows with the same name fail as well as none, since the test could not know which
        // one it got.
        if (found) throw std::logic_error(("two windows named " + name).toStdString());
        found = window;
    }
    if (!found) throw std::logic_error(("no window named " + name).toStdString());
    return found;
}

// qobject_cast gives null when the named window is not of the requested type, so a name paired
// with the wrong class yields null rather than throwing.
MainWindow* AppFixture::mainWindow() const { return window<MainWindow>(QStringLiteral("TFrmMain")); }
SignInWindow* AppFixture::signInWindow() const { return window<SignInWindow>(QStringLiteral("TFrmLogin")); }
NewProfileWindow* AppFixture::newProfileWindow() const {
    return window<NewProfileWindow>(QStringLiteral("TFrmNewProfile"));
}
SettingsWindow* AppFixture::settingsWindow() const { return window<SettingsWindow>(QStringLiteral("TFrmSet")); }
AccountWindow* AppFixture::accountWindow() const { return window<AccountWindow>(QStringLiteral("TFrmAccount")); }
CountdownConfirmation* AppFixture::countdown() const {
    return window<CountdownConfirmation>(QStringLiteral("TFrmDelete"));
}
PasswordChangeProgress* AppFixture::passwordChangeProgress() const {
    return window<PasswordChangeProgress>(QStringLiteral("TFrmChangePwd"));
}
CredentialDialog* AppFixture::credentialDialog() const { return window<CredentialDialog>(QStringLiteral("TFrmAddPwd")); }
FolderDialog* AppFixture::folderDialog() const { return window<FolderDialog>(QStringLiteral("TFrmAddFolder")); }
DescriptionEditor* AppFixture::descriptionEditor() const {
    return window<DescriptionEditor>(QStringLiteral("TFrmDesc"));
}
DescriptionViewer* AppFixture::descriptionViewer() const {
    return window<DescriptionViewer>(QStringLiteral("TFrmShowDesc"));
}
AboutWindow* AppFixture::aboutWindow() const { return window<AboutWindow>(QStringLiteral("TFrmAbout")); }
UnreachableCategoriesWindow* AppFixture::categoriesWindow() const {
    return window<UnreachableCategoriesWindow>(QStringLiteral("TFrmCat"));
}

// The main window is looked up again on each call, so after a restart the new tree is found.
QTreeWidget* AppFixture::treeView() const { return child<QTreeWidget>(mainWindow(), QStringLiteral("treecat")); }

QAbstractItemView* AppFixture::credentialList() const {
    return child<QAbstractItemView>(mainWindow(), QStringLiteral("lstpwd"));
}

QAction* AppFixture::action(const QString& name) const { return child<QAction>(mainWindow(), name); }

void AppFixture::createProfile(const QString& user, const QString& password) {
    NewProfileWindow* profile = newProfileWindow();
    profile->show();
    child<QLineEdit>(profile, QStringLiteral("edtuser"))->setText(user);
    child<QLineEdit>(profile, QStringLiteral("edtpwd1"))->setText(password);
    child<QLineEdit>(profile, QStringLiteral("edtpwd2"))->setText(password);
    // Both password fields get the same text, so the two entries always match when spadd is
    // clicked.
    child<ui::FlatButton>(profile, QStringLiteral("spadd"))->click();
}

void AppFixture::signIn(const QString& user, const QString& password) {
    SignInWindow* login = signInWindow();
    login->show();
    child<QLineEdit>(login, QStringLiteral("edtuser"))->setText(user);
    child<QLineEdit>(login, QStringLiteral("edtpwd"))->setText(password);
    child<ui::FlatButton>(login, QStringLiteral("splog"))->click();
}

void AppFixture::signInAgain(const QString& user, const QString& password) {
    // Ending the session first makes the sign-in start with no session open.
    store::Session::instance().end();
    signIn(user, password);
}

void AppFixture::openKeyFile(const QString& label) {
    QTreeWidget* view = treeView();
    view->expandAll();
    const QList<QTreeWidgetItem*> found = view->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    // A missing label throws, and when several nodes share it the first one found is the one
    // opened.
    if (found.isEmpty()) throw std::logic_error(("no node named " + label).toStdString());
    // Clearing first leaves only this node selected when the action runs.
    view->clearSelection();
    found.front()->setSelected(true);
    action(QStringLiteral("Openselectedkey1"))->trigger();
}
