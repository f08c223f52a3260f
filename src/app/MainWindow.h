#pragma once

#include "core/WindowPlacement.h"
#include "store/Backups.h"
#include "ui/Form.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QSplitter;
class QSystemTrayIcon;
class QTreeWidget;
class QTreeWidgetItem;
class CredentialDialog;
class CredentialPanel;
class DescriptionEditor;
class DescriptionViewer;
class FolderDialog;
class TreePanel;
namespace credentials {
class PasswordHealthWindow;
}  // namespace credentials
namespace ui {
class BottomPanel;
class FeedbackLine;
class FlatButton;
}  // namespace ui

struct PanelDialogs {
    FolderDialog* folder = nullptr;
    CredentialDialog* credential = nullptr;
    DescriptionEditor* descriptionEditor = nullptr;
    DescriptionViewer* descriptionViewer = nullptr;
    // Takes the backup before an import stores credentials; nothing stops
    // the import. It stays only if the import stored something.
    std::function<std::optional<store::PendingBackup>(store::BackupReason)> backUp;
};

// The working window of a signed-in account: the tree, the credential list,
// the bottom bar, the notification-area icon and the session itself.
class MainWindow : public ui::Form {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setVisible(bool visible) override;

    // Opens the session of a checked account and shows it, ending the one
    // open before.
    void openSession(const QString& userName, const QString& key);
    // What "Logoff" does once confirmed: ends the session and hides the
    // window into the tray (or shows the sign-in window where none exists).
    void logOff();
    // Serves a running write-back pass or password change until it has ended.
    void waitForWorkers();

    // The choices that decide what hiding and closing do.
    void setKeepSessionAlive(bool keep) { keepSession_ = keep; }
    void setCloseToTray(bool toTray) { closeToTray_ = toTray; }
    // Where the person signs in again.
    void setSignInWindow(QWidget* window) { signInWindow_ = window; }

    // What the panels open: the tree its folder dialog, the list its
    // credential and description dialogs, and the check before an import.
    void setPanelDialogs(const PanelDialogs& dialogs);

    // Tray icon balloon; skipped where no notification area exists.
    // balloonRequested tells tests and accessibility tools either way.
    void showBalloon(const QString& title, const QString& text);
    // What a copy says: a balloon, or a passing line in the window where
    // the desktop has no notification area.
    void announceCopy(const QString& title, const QString& text);
    // Shows the main window when a session is open, the sign-in window otherwise.
    void restoreApplication();
    // What the window hides into: the tray, or the sign-in window where the
    // desktop has no notification area.
    static bool trayAvailable();
    // Tests run where no notification area exists and choose either world.
    static void overrideTrayAvailability(std::optional<bool> available);

    // What the tray menu's "Close" does: asks, then ends the program.
    void confirmClose();
    // What "Logoff" does: asks, then logs off.
    void confirmLogOff();
    // Keeps the window's place, size, splitter and column widths in
    // config.ini, so that the next run opens the window as it was left.
    void savePlacement();
    // The tray must not offer to quit or to log off while a password change runs.
    void offerCloseAndLogOff(bool offered);

    // The password-health report opens from the tree, follows what the
    // list stores and removes, and shows or edits a row's credential here.
    void connectHealthReport(credentials::PasswordHealthWindow* report);

    // Shows the safe picture in place of the credential list.
    void showSafe();
    void showList();

signals:
    void balloonRequested(const QString& title, const QString& text);
    void aboutRequested();
    void accountRequested();

protected:
    void onShown() override;
    void onHidden() override;
    void onResized() override;
    bool canClose() override;

private:
    void setCaption();
    void buildBottomBar();
    void buildWorkArea();
    void buildTray();
    void orderTabStops();
    void layOutBottomBar();
    void placeWindow();
    void fitIntoScreen();
    void restorePanes();
    void rememberPlacement();
    void connectPanels();
    void connectSearch();
    void connectCsvExchange(const std::function<std::optional<store::PendingBackup>()>& backUp);
    // Opens the key file in the tree and selects the credential's row in the
    // list, bringing the window to the front; false when the key file is
    // not in the tree or the row is not listed.
    bool showCredential(const QString& keyId, const QString& dataId);
    void addLogOffKey();
    void letGoOfSession();
    void hideToTray();
    void showSignIn();

    ui::BottomPanel* bottomBar_ = nullptr;
    ui::FlatButton* updatesButton_ = nullptr;
    ui::FlatButton* logOffButton_ = nullptr;
    ui::FlatButton* aboutButton_ = nullptr;
    ui::FlatButton* accountButton_ = nullptr;
    QWidget* workArea_ = nullptr;
    QSplitter* treeListSplitter_ = nullptr;
    QLabel* safePicture_ = nullptr;
    ui::FeedbackLine* copyFeedback_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* logOffAction_ = nullptr;
    QAction* logOffNowAction_ = nullptr;
    // Until the first showing, and again after each hiding: where the window
    // goes when it is shown.
    std::optional<core::WindowPlacement> placement_;
    bool placementRead_ = false;
    // Title bar and borders around the client area, as the window system
    // drew them the last time the window was shown.
    QMargins frameMargins_;
    TreePanel* treePanel_ = nullptr;
    CredentialPanel* credentialPanel_ = nullptr;
    QPointer<QWidget> signInWindow_;
    bool keepSession_ = false;
    bool closeToTray_ = true;
};
