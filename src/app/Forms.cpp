#include "app/Forms.h"

#include "accounts/AccountWindow.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/CountdownConfirmation.h"
#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/DatabaseCopy.h"
#include "app/GeneratorSettings.h"
#include "app/AboutWindow.h"
#include "app/UnreachableCategoriesWindow.h"
#include "app/MainWindow.h"
#include "app/RestoreBackupDialog.h"
#include "app/SettingsWindow.h"
#include "app/VaultBackup.h"
#include "app/VaultGuards.h"
#include "credentials/CredentialPanel.h"
#include "credentials/CredentialDialog.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "credentials/PasswordHealthWindow.h"
#include "store/Backups.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "tree/FolderDialog.h"
#include "tree/TreePanel.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/Process.h"

#include <QPointer>


namespace {

void showOver(ui::Form* window, const QWidget* owner) {
    window->centreOver(owner);
    window->show();
    window->raise();
}

// The sign-in window, the new profile and the account window lead into and
// out of sessions; the main window holds them.
void wireSessionDoors(const Forms::Windows& f) {
    MainWindow* main = f.main;
    main->setSignInWindow(f.login);
    main->setKeepSessionAlive(f.login->keepSessionAlive());
    main->setCloseToTray(f.settings->closeToTray());
    QObject::connect(f.login, &SignInWindow::keepSessionChanged, main, &MainWindow::setKeepSessionAlive);
    QObject::connect(f.settings, &SettingsWindow::closeToTrayChanged, main, &MainWindow::setCloseToTray);
    QObject::connect(f.login, &ui::Form::formShown, f.settings, &SettingsWindow::loadTraySetting);

    QObject::connect(f.login, &SignInWindow::signedIn, main, &MainWindow::openSession);
    QObject::connect(f.newProfile, &NewProfileWindow::profileCreated, main, &MainWindow::openSession);
    QObject::connect(f.login, &SignInWindow::newProfileRequested, f.newProfile,
                     [f] { showOver(f.newProfile, f.login); });
    QObject::connect(f.login, &SignInWindow::settingsRequested, f.settings, [f] { showOver(f.settings, f.login); });
    QObject::connect(f.newProfile, &NewProfileWindow::cancelled, f.login, &QWidget::show);
    // Without a notification area nothing could bring the sign-in window back.
    QObject::connect(f.newProfile, &NewProfileWindow::closedByUser, f.login, [f] {
        if (!MainWindow::trayAvailable()) f.login->show();
    });

    QObject::connect(f.account, &AccountWindow::signInRequested, main, [f] {
        // The Logoff button is on the main window, which the account window
        // disables: what it does is asked for, not the button clicked.
        if (f.login->keepSessionAlive())
            f.main->confirmLogOff();
        else
            f.main->hide();
        f.login->show();
    });
}

void wireAccount(const Forms::Windows& f) {
    MainWindow* main = f.main;
    QObject::connect(main, &MainWindow::accountRequested, f.account, [f] { showOver(f.account, f.main); });
    QObject::connect(main, &MainWindow::aboutRequested, f.about, [f] { showOver(f.about, f.main); });
    f.account->setCountdown(f.deleteConfirm);
    f.deleteConfirm->setAccountDeletion([f] {
        // Rows a running write-back pass wrote after the deletion would
        // outlive the account.
        f.main->waitForWorkers();
        std::optional<store::PendingBackup> backup = app::backUpBeforeVaultChange(store::BackupReason::AccountDeletion);
        if (!backup) {
            f.deleteConfirm->cancel();
            return;
        }
        store::deleteAccount(store::Session::instance().userName());
        backup->keep();
    });
    QObject::connect(f.account, &AccountWindow::passwordChangeRequested, f.changePwd, [f](const QString& password) {
        std::optional<store::PendingBackup> backup = app::backUpBeforeVaultChange(store::BackupReason::PasswordChange);
        if (!backup) return;
        f.changePwd->centreOver(f.main);
        f.changePwd->startChange(password);
        backup->keep();
    });
    // The tray must not offer to quit or to log off in the middle of a change.
    QObject::connect(f.changePwd, &PasswordChangeProgress::changeStarted, main, [f] {
        f.account->setEnabled(false);
        f.main->offerCloseAndLogOff(false);
    });
    QObject::connect(f.changePwd, &PasswordChangeProgress::changeFinished, main, [f] {
        f.account->setEnabled(true);
        f.main->offerCloseAndLogOff(true);
    });
}

void wireDialogs(const Forms::Windows& f) {
    f.main->setPanelDialogs({f.addFolder, f.addPwd, f.desc, f.showDesc, &app::backUpBeforeVaultChange});
    // The generator opens as the person last left it, in this run or before.
    f.addPwd->setGeneratorChoices(app::readGeneratorChoices());
    QObject::connect(f.addPwd, &CredentialDialog::generatorChoicesChanged, f.addPwd,
                     [](const core::GeneratorChoices& choices) {
                         ui::guarded([&choices] { app::writeGeneratorChoices(choices); });
                     });
    QObject::connect(f.settings, &SettingsWindow::exportRequested, f.settings, [] { app::exportDatabase(); });
    QObject::connect(f.settings, &SettingsWindow::importRequested, f.settings,
                     [f] { app::importDatabase(*f.deleteConfirm, [] { store::Session::instance().end(); }); });
    QObject::connect(f.settings, &SettingsWindow::restoreRequested, f.settings, [f] {
        RestoreBackupDialog chooser(f.settings);
        app::restoreBackup(*f.deleteConfirm, [] { store::Session::instance().end(); },
                           [&chooser](const std::vector<store::Backup>& backups) { return chooser.choose(backups); });
    });
}

// Every window bound to a session lets go of it when it ends: what was typed
// is dropped, and a secret on screen leaves it.
void wireSessionEnd(const Forms::Windows& f) {
    const auto onEnding = [](QObject* context, std::function<void()> letGo) {
        QObject::connect(&store::Session::instance(), &store::Session::ending, context, std::move(letGo));
    };
    onEnding(f.addPwd, [f] { f.addPwd->cancel(); });
    onEnding(f.addFolder, [f] { f.addFolder->cancel(); });
    onEnding(f.desc, [f] { f.desc->cancel(); });
    onEnding(f.showDesc, [f] { f.showDesc->hide(); });
    onEnding(f.account, [f] { f.account->hide(); });
    onEnding(f.health, [f] { f.health->endSession(); });
    onEnding(f.deleteConfirm, [f] {
        if (f.deleteConfirm->confirmingAccountDeletion()) f.deleteConfirm->cancel();
    });
    // An open prompt or chooser answers "cancelled"; its caller then finds
    // its session gone and drops the answer.
    onEnding(f.main, [] { ui::cancelOpenDialogs(); });
    // Once the person has read that the database file is gone, the session
    // on it ends; signing in again works on whatever file lies there now.
    ui::setAfterErrorShown([f] {
        if (!store::Session::instance().databaseReplaced()) return;
        store::Session::instance().end();
        f.main->hide();
        f.login->show();
    });
}

// The process waits for a running write-back pass or password change before
// it ends: either may be in the middle of a transaction. The main window's
// place is kept for the next run, also when the program ends while it shows.
void addShutdownSteps(MainWindow* mainWindow) {
    ui::addShutdownStep([main = QPointer<MainWindow>(mainWindow)] {
        if (!main) return;
        main->waitForWorkers();
        main->savePlacement();
    });
}

}  // namespace

Forms::Forms() {
    Windows& f = windows_;
    f.login = new SignInWindow;
    f.main = new MainWindow;
    f.settings = new SettingsWindow;
    f.categories = new UnreachableCategoriesWindow;
    f.newProfile = new NewProfileWindow;
    f.addPwd = new CredentialDialog;
    f.addFolder = new FolderDialog;
    f.desc = new DescriptionEditor;
    f.showDesc = new DescriptionViewer;
    f.account = new AccountWindow;
    f.deleteConfirm = new CountdownConfirmation;
    f.about = new AboutWindow;
    f.changePwd = new PasswordChangeProgress;
    f.health = new credentials::PasswordHealthWindow(f.main);
    wireSessionDoors(f);
    wireAccount(f);
    wireDialogs(f);
    f.main->connectHealthReport(f.health);
    wireSessionEnd(f);
    addShutdownSteps(f.main);
    auto* guards = new app::VaultGuards(f.main);
    guards->holdLocksDuring(f.changePwd);
    QObject::connect(f.settings, &SettingsWindow::guardSettingsApplied, guards, &app::VaultGuards::apply);
}

Forms::~Forms() {
    ui::setAfterErrorShown({});
    Windows& f = windows_;
    delete f.health;
    delete f.changePwd;
    delete f.about;
    delete f.deleteConfirm;
    delete f.account;
    delete f.showDesc;
    delete f.desc;
    delete f.addFolder;
    delete f.addPwd;
    delete f.newProfile;
    delete f.categories;
    delete f.settings;
    delete f.main;
    delete f.login;
}

void Forms::showSignIn() {
    windows_.login->centreOver(nullptr);
    windows_.login->show();
}

void Forms::bringToFront() { windows_.main->restoreApplication(); }
