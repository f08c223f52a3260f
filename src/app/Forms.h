#pragma once

class SignInWindow;
class MainWindow;
class SettingsWindow;
class UnreachableCategoriesWindow;
class NewProfileWindow;
class CredentialDialog;
class FolderDialog;
class DescriptionEditor;
class DescriptionViewer;
class AccountWindow;
class CountdownConfirmation;
class AboutWindow;
class PasswordChangeProgress;
namespace credentials {
class PasswordHealthWindow;
}  // namespace credentials

// The program's thirteen windows: created once, hidden, in their fixed order
// (the sign-in window first), wired to each other, and deleted in reverse
// order when the object goes. Windows reach each other only through this
// wiring.
class Forms {
public:
    Forms();
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // The program's start: the sign-in window, centred on the screen.
    void showSignIn();
    // As a click on the tray icon does: the main window while a session is
    // open, the sign-in window otherwise. A second start asks for it.
    void bringToFront();

    struct Windows {
        SignInWindow* login = nullptr;
        MainWindow* main = nullptr;
        SettingsWindow* settings = nullptr;
        UnreachableCategoriesWindow* categories = nullptr;
        NewProfileWindow* newProfile = nullptr;
        CredentialDialog* addPwd = nullptr;
        FolderDialog* addFolder = nullptr;
        DescriptionEditor* desc = nullptr;
        DescriptionViewer* showDesc = nullptr;
        AccountWindow* account = nullptr;
        CountdownConfirmation* deleteConfirm = nullptr;
        AboutWindow* about = nullptr;
        PasswordChangeProgress* changePwd = nullptr;
        // Beyond the thirteen: the password-health report, a window of the
        // main window's own, so that it is disabled whenever the main window is.
        credentials::PasswordHealthWindow* health = nullptr;
    };

private:
    Windows windows_;
};
