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

// The one instance of every window. Each is created once, hidden, and lives
// until the process ends; windows reach each other through these.
struct Forms {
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

Forms& forms();

// Creates the thirteen windows in their fixed order, the sign-in window
// first, then the password-health report.
void createForms();
// Deletes them again in reverse order (tests create a fresh set per case).
void destroyForms();
