#pragma once

#include "ui/Form.h"

#include <QString>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedLayout;
class QSystemTrayIcon;
class QTreeWidget;
class QTreeWidgetItem;
class CredentialPanel;
class TreePanel;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// The working window of a signed-in account: the tree, the credential list,
// the bottom bar, the notification-area icon and the session itself.
class TFrmMain : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The session. The key and the user name live in the store's session
    // holder, which the cipher reads on any thread.
    void setCypKey(const QString& key);
    QString getCypKey() const;
    void setUserName(const QString& userName);
    QString getUserName() const;
    void setCurrentParentId(const QString& id) { currentParentId = id; }
    QString getCurrentParentId() const { return currentParentId; }
    bool sessionOpen() const;

    // Tree and list, implemented by their panels.
    void loadTree();
    int getNodeIndex(const QTreeWidgetItem* node) const;
    void synchroCategories();
    void listPwdEntries(const QString& keyId);
    void genpwdfile(const QString& fileName);
    void loadPwdFile(const QString& fileName);

    // Tray icon balloon; skipped where no notification area exists.
    // balloonRequested tells tests and accessibility tools either way.
    void showBalloon(const QString& title, const QString& text);
    // Shows the main window when a session is open, the sign-in window otherwise.
    void restoreApplication();
    // What the window hides into: the tray, or the sign-in window where the
    // desktop has no notification area.
    static bool trayAvailable();
    // Tests run where no notification area exists and choose either world.
    static void overrideTrayAvailability(std::optional<bool> available);

    // Handlers.
    void TrayClick();
    void TrayDblClick();
    void Restore1Click();
    void Close1Click();
    void Logoff1Click();
    void btnlogoffClick();
    void btnupdateClick();
    void spaboutClick();
    void spsetClick();
    void spcatClick();

    QString currentParentId;

    ui::BottomPanel* pbottom = nullptr;
    ui::FlatButton* btnupdate = nullptr;
    ui::FlatButton* btnlogoff = nullptr;
    ui::FlatButton* spabout = nullptr;
    ui::FlatButton* spset = nullptr;
    QWidget* pbackground = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTreeWidget* treecat = nullptr;
    QLabel* imgsafe = nullptr;
    QTreeWidget* lstpwd = nullptr;
    QSystemTrayIcon* Tray = nullptr;
    QMenu* poptray = nullptr;
    QAction* Restore1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* N7 = nullptr;
    QAction* Logoff1 = nullptr;

    TreePanel* treePanel() const { return treePanel_; }
    CredentialPanel* credentialPanel() const { return credentialPanel_; }

    // Shows the safe picture in place of the credential list.
    void showSafe();
    void showList();

signals:
    void balloonRequested(const QString& title, const QString& text);

protected:
    void FormShow() override;
    void FormHide() override;
    void FormResize() override;
    bool FormCloseQuery() override;

private:
    void FormCreate();
    void buildBottomBar();
    void buildWorkArea();
    void buildTray();
    void endSession();
    void hideToTray();
    QStackedLayout* listStack() const;

    TreePanel* treePanel_ = nullptr;
    CredentialPanel* credentialPanel_ = nullptr;
};
