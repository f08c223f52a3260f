#pragma once

#include "support/gui/EventLoop.h"
#include "support/gui/WindowTestScope.h"

#include <QString>
#include <QWidget>
#include <memory>

class QAbstractItemView;
class QAction;
class QTreeWidget;
class Forms;

class AboutWindow;
class AccountWindow;
class CountdownConfirmation;
class CredentialDialog;
class DescriptionEditor;
class DescriptionViewer;
class FolderDialog;
class MainWindow;
class NewProfileWindow;
class PasswordChangeProgress;
class SettingsWindow;
class SignInWindow;
class UnreachableCategoriesWindow;

// The whole program for one app-layer test: every window created anew and
// wired as at start-up, inside a scope of the test's own (folder, answered
// boxes, counted ends). The test finds each window by its described name,
// as a person finds it by its title.
class AppFixture : public WindowTestScope {
public:
    AppFixture();
    ~AppFixture();

    // The program's window whose objectName is `name`; a missing window is
    // a test failure, not a null pointer to trip over later.
    QWidget* window(const QString& name) const;
    template <class Window>
    Window* window(const QString& name) const {
        return qobject_cast<Window*>(window(name));
    }

    MainWindow* mainWindow() const;
    SignInWindow* signInWindow() const;
    NewProfileWindow* newProfileWindow() const;
    SettingsWindow* settingsWindow() const;
    AccountWindow* accountWindow() const;
    CountdownConfirmation* countdown() const;
    PasswordChangeProgress* passwordChangeProgress() const;
    CredentialDialog* credentialDialog() const;
    FolderDialog* folderDialog() const;
    DescriptionEditor* descriptionEditor() const;
    DescriptionViewer* descriptionViewer() const;
    AboutWindow* aboutWindow() const;
    UnreachableCategoriesWindow* categoriesWindow() const;

    // The main window's parts a person works with, found by their names.
    QTreeWidget* treeView() const;              // "treecat"
    QAbstractItemView* credentialList() const;  // "lstpwd"
    // An item of one of the main window's menus (tree, list, tray) by name.
    QAction* action(const QString& name) const;

    // Creates the account through the new-profile window, which signs it in.
    void createProfile(const QString& user, const QString& password);
    // Signs in through the sign-in window.
    void signIn(const QString& user, const QString& password);
    // Ends the open session and signs in again: the tree then shows what the
    // store holds.
    void signInAgain(const QString& user, const QString& password);
    // Selects the tree's node `label` and opens it as the tree menu's "Open"
    // does.
    void openKeyFile(const QString& label);

    // Deletes every window and creates them anew, as the next run of the
    // program does; the folder and what it holds stay.
    void restart();

private:
    std::unique_ptr<Forms> program_;
};
