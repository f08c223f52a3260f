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
    };

private:
    Windows windows_;
};
