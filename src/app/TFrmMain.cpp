/*
 * Builds the main account window and ties it to the session and the tray. The tree panel on the
 * left and the credential panel on the right talk through this form: opening a key file lists its
 * entries, removing the current one falls back to the safe picture, and search results switch
 * between list and safe. The store::Session singleton holds the user, key and open state; its
 * ending signal waits for background work, clears both panels and hides the window. Closing either
 * ends the process or hides to the tray, and the tray icon and its menu bring back whichever
 * window fits the session state.
 */
#include "app/TFrmMain.h"

#include "accounts/TChangePasswordThread.h"
#include "app/MakerLinks.h"
#include "credentials/CredentialPanel.h"
#include "store/Session.h"
#include "tree/KeyFilePaths.h"
#include "tree/TreeMenu.h"
#include "tree/TreePanel.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStackedLayout>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString versionText = QStringLiteral("1.0");
constexpr int buttonGap = 4;
}  // namespace

TFrmMain::TFrmMain(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmMain"), QString(), Border::Sizeable, 549, 371, parent) {
    setMinimumWidth(549);
    buildBottomBar();
    buildWorkArea();
    buildTray();
    FormCreate();
    connectPanels();
    // Any path that ends the session, whether logoff or a hide without keepSession_, reaches
    // letGoOfSession through this one connection and clears the window the same way.
    connect(&store::Session::instance(), &store::Session::ending, this, [this] { ui::guarded([this] { letGoOfSession(); }); });
    // The destructor clears this registration only if it still points here.
    ui::setMainWindow(this);
}

TFrmMain::~TFrmMain() {
    if (ui::mainWindow() == this) ui::setMainWindow(nullptr);
}

void TFrmMain::FormCreate() {
    setWindowTitle(QStringLiteral("Korvane Keyfold ") + versionText + QStringLiteral(" - By ") +
                   app::links::siteName);
}

void TFrmMain::buildBottomBar() {
    pbottom = new ui::BottomPanel(this);
    pbottom->setGeometry(0, 330, 549, 41);
    // The left positions given here are only a start: FormShow calls FormResize, which sets the
    // buttons against the right edge.
    auto add = [this](const char* name, const char* caption, ui::ButtonPicture picture, int left) {
        auto* button = new ui::FlatButton(QString::fromLatin1(name), QString::fromLatin1(caption), picture, pbottom);
        button->setGeometry(left, 8, 105, 27);
        return button;
    };
    btnupdate = add("btnupdate", "Updates", ui::ButtonPicture::Updates, 126);
    btnlogoff = add("btnlogoff", "Logoff", ui::ButtonPicture::Logoff, 237);
    spabout = add("spabout", "About", ui::ButtonPicture::About, 341);
    spset = add("spset", "Account", ui::ButtonPicture::Account, 443);
    ui::connectGuarded(btnupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
    ui::connectGuarded(btnlogoff, &QToolButton::clicked, this, [this] { btnlogoffClick(); });
    ui::connectGuarded(spabout, &QToolButton::clicked, this, [this] { spaboutClick(); });
    ui::connectGuarded(spset, &QToolButton::clicked, this, [this] { spsetClick(); });
}

void TFrmMain::buildWorkArea() {
    pbackground = new QWidget(this);
    pbackground->setObjectName(QStringLiteral("pbackground"));
    pbackground->setGeometry(8, 8, 533, 313);

    Splitter1 = new QSplitter(Qt::Horizontal, pbackground);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(4);
    Splitter1->setChildrenCollapsible(false);

    // TreePanel owns the tree widget; the form places it as the splitter's left pane and keeps
    // treecat for direct use.
    treePanel_ = new TreePanel(this);
    treecat = treePanel_->treecat();
    Splitter1->addWidget(treecat);

    imgsafe = new QLabel;
    imgsafe->setObjectName(QStringLiteral("imgsafe"));
    imgsafe->setAlignment(Qt::AlignCenter);
    imgsafe->setPixmap(ui::safePicture());
    credentialPanel_ = new CredentialPanel(this);
    lstpwd = credentialPanel_->lstpwd();

    // The search field above the list, over the whole account; the safe and
    // the list share one place below it.
    auto* listArea = new QWidget;
    auto* column = new QVBoxLayout(listArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(credentialPanel_->searchField());
    // The stack holds the safe picture at index 0 and the list at 1; showSafe and showList switch
    // between them.
    listStack_ = new QStackedLayout;
    listStack_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(listStack_, 1);
    listStack_->addWidget(imgsafe);
    listStack_->addWidget(lstpwd);
    Splitter1->addWidget(listArea);
    // Only the list side grows when the window widens; the tree keeps its 166 pixels.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({166, 363});
}

void TFrmMain::connectPanels() {
    connect(treePanel_, &TreePanel::keyFileOpened, this, [this](const QString& keyId) {
        setCurrentParentId(keyId);
        listPwdEntries(keyId);
        showList();
    });
    connect(treePanel_, &TreePanel::keyFilesRemoved, this, [this](const QStringList& keyIds) {
        // The view goes back to the safe only when the current key file is among those removed;
        // other removals leave the list as it is.
        if (keyIds.contains(getCurrentParentId())) showSafe();
    });
    connect(treePanel_, &TreePanel::newEntryRequested, credentialPanel_, &CredentialPanel::addNewEntry);
    connect(credentialPanel_, &CredentialPanel::balloonRequested, this, &TFrmMain::showBalloon);
    connectSearch();
}

void TFrmMain::connectSearch() {
    const QTreeWidget* tree = treecat;
    // The lambda keeps the tree pointer and calls keyFilePaths each time, so search always sees
    // the tree's present key files.
    credentialPanel_->setKeyFilePaths([tree] { return tree::keyFilePaths(tree); });
    connect(credentialPanel_, &CredentialPanel::listShown, this, [this](bool shown) {
        if (shown)
            showList();
        else
            showSafe();
    });
    connect(treePanel_, &TreePanel::keyFilesRemoved, credentialPanel_, &CredentialPanel::forgetKeyFiles);
    connect(treePanel_, &TreePanel::favouritesRequested, this,
            [this] { ui::guarded([this] { credentialPanel_->showFavourites(); }); });
    // The favourites item's shortcut works from anywhere in the window.
    addAction(treePanel_->menu()->Favourites1);

    findAction = new QAction(this);
    findAction->setObjectName(QStringLiteral("findAction"));
    // Ctrl+F focuses the search field and selects its text, so typing replaces the last search.
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findAction, &QAction::triggered, this, [this] {
        QLineEdit* field = credentialPanel_->searchField();
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    addAction(findAction);
}

void TFrmMain::buildTray() {
    poptray = new QMenu(this);
    poptray->setObjectName(QStringLiteral("poptray"));
    Restore1 = poptray->addAction(ui::img16Icon(22), QStringLiteral("Restore"));
    Restore1->setObjectName(QStringLiteral("Restore1"));
    Close1 = poptray->addAction(ui::img16Icon(21), QStringLiteral("Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    N7 = poptray->addSeparator();
    N7->setObjectName(QStringLiteral("N7"));
    Logoff1 = poptray->addAction(ui::img16Icon(23), QStringLiteral("Logoff"));
    Logoff1->setObjectName(QStringLiteral("Logoff1"));
    // Stays hidden until FormShow makes it visible when keepSession_ is set, like the bottom
    // Logoff button.
    Logoff1->setVisible(false);
    ui::connectGuarded(Restore1, &QAction::triggered, this, [this] { Restore1Click(); });
    ui::connectGuarded(Close1, &QAction::triggered, this, [this] { Close1Click(); });
    ui::connectGuarded(Logoff1, &QAction::triggered, this, [this] { Logoff1Click(); });

    Tray = new QSystemTrayIcon(ui::appIcon(), this);
    Tray->setObjectName(QStringLiteral("Tray"));
    Tray->setToolTip(QStringLiteral("Korvane Software - Keyfold"));
    Tray->setContextMenu(poptray);
    connect(Tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        ui::guarded([&] {
            // Single and double clicks both call restoreApplication; running it twice only raises
            // the same window again.
            if (reason == QSystemTrayIcon::Trigger) TrayClick();
            if (reason == QSystemTrayIcon::DoubleClick) TrayDblClick();
        });
    });
    Tray->show();
}

namespace {
// A function-local static exists before first use; an empty value means the platform is asked.
std::optional<bool>& trayOverride() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

// A set override wins over QSystemTrayIcon's own answer; forcing false makes hideToTray show
// sign-in instead.
bool TFrmMain::trayAvailable() { return trayOverride().value_or(QSystemTrayIcon::isSystemTrayAvailable()); }

void TFrmMain::overrideTrayAvailability(std::optional<bool> available) { trayOverride() = available; }

// ---- session ---------------------------------------------------------------

QString TFrmMain::getCypKey() const { return store::Session::instance().key(); }
QString TFrmMain::getUserName() const { return store::Session::instance().userName(); }
bool TFrmMain::sessionOpen() const { return store::Session::instance().isOpen(); }
void TFrmMain::setCurrentParentId(const QString& id) { credentialPanel_->setCurrentKeyId(id); }
QString TFrmMain::getCurrentParentId() const { return credentialPanel_->currentKeyId(); }

void TFrmMain::openSession(const QString& userName, const QString& key) {
    // Ends the session on screen first: a visible window would not show
    // again, and its tree would be written back under the new account.
    store::Session::instance().open(userName, key);
    show();
}

void TFrmMain::endSession() { store::Session::instance().end(); }

void TFrmMain::waitForWorkers() {
    // The write-back pass reads the tree, the user name and the key; the
    // password change sets the key it made.
    treePanel_->waitForPass();
    TChangePasswordThread::waitForChange();
}

void TFrmMain::letGoOfSession() {
    // Waiting comes first: clearing the panels while a pass still reads them would hand it emptied
    // data.
    waitForWorkers();
    treePanel_->clear();
    credentialPanel_->endSession();
    showSafe();
    if (isVisible()) hide();
}

// ---- panels ----------------------------------------------------------------

void TFrmMain::loadTree() { treePanel_->loadTree(); }
int TFrmMain::getNodeIndex(const QTreeWidgetItem* node) const { return TreePanel::getNodeIndex(node); }
void TFrmMain::synchroCategories() { treePanel_->synchroCategories(); }
void TFrmMain::listPwdEntries(const QString& keyId) { credentialPanel_->listPwdEntries(keyId); }
void TFrmMain::genpwdfile(const QString& fileName) { credentialPanel_->genpwdfile(fileName); }
void TFrmMain::loadPwdFile(const QString& fileName) { credentialPanel_->loadPwdFile(fileName); }

void TFrmMain::showSafe() { listStack()->setCurrentWidget(imgsafe); }

void TFrmMain::showList() { listStack()->setCurrentWidget(lstpwd); }

QStackedLayout* TFrmMain::listStack() const { return listStack_; }

// ---- window events -----------------------------------------------------------

void TFrmMain::FormShow() {
    credentialPanel_->clearSearch();
    showSafe();
    // With keepSession_, hiding keeps the session and Logoff is the way out; without it, FormHide
    // ends the session on any hide.
    Logoff1->setVisible(keepSession_);
    btnlogoff->setVisible(keepSession_);
    // Runs now because the Logoff button's visibility just changed and the button row must close
    // up around it.
    FormResize();
    loadTree();
}

void TFrmMain::FormResize() {
    const int clientWidth = width();
    // Buttons go right to left with 4-pixel gaps. At width 549 with 105-pixel buttons: Account at
    // 440, Logoff 331, About 222, Updates 113. With Logoff hidden, About moves to 331 and Updates
    // to 222.
    spset->move(clientWidth - spset->width() - buttonGap, 8);
    QWidget* rightNeighbour = spset;
    // isHidden rather than isVisible, because the form itself may not be shown yet when this runs.
    if (!btnlogoff->isHidden()) {
        btnlogoff->move(rightNeighbour->x() - btnlogoff->width() - buttonGap, 8);
        rightNeighbour = btnlogoff;
    }
    spabout->move(rightNeighbour->x() - spabout->width() - buttonGap, 8);
    btnupdate->move(spabout->x() - btnupdate->width() - buttonGap, 8);

    pbottom->setGeometry(0, height() - pbottom->height(), clientWidth, pbottom->height());
    // The work area fills the space above the bottom bar, 4 pixels in from each edge.
    pbackground->setGeometry(4, 4, clientWidth - 8, height() - pbottom->height() - 8);
    Splitter1->setGeometry(pbackground->rect());
}

void TFrmMain::FormHide() {
    if (keepSession_) return;
    endSession();
}

bool TFrmMain::FormCloseQuery() {
    // False refuses the close in both branches: without close-to-tray the process ends outright,
    // otherwise the window goes to the tray.
    if (!closeToTray_) {
        ui::endProcess(0);
        return false;
    }
    showBalloon(QStringLiteral("Korvane Keyfold."),
                QStringLiteral("Now running in background. Right click on icon for more options."));
    hideToTray();
    return false;
}

void TFrmMain::hideToTray() {
    hide();
    // Never leave a running program without a window to come back through.
    if (!trayAvailable()) showSignIn();
}

void TFrmMain::showSignIn() {
    // Does nothing while no sign-in window is attached.
    if (signInWindow_) signInWindow_->show();
}

void TFrmMain::showBalloon(const QString& title, const QString& text) {
    // The signal goes out whether or not a tray exists; the balloon itself needs an available,
    // visible tray icon and lasts 3000 ms.
    emit balloonRequested(title, text);
    if (QSystemTrayIcon::isSystemTrayAvailable() && Tray->isVisible()) Tray->showMessage(title, text, QSystemTrayIcon::Information, 3000);
}

// ---- tray ------------------------------------------------------------------

void TFrmMain::restoreApplication() {
    // An open session brings back this window; otherwise the sign-in window, if one is attached.
    QWidget* target = sessionOpen() ? static_cast<QWidget*>(this) : signInWindow_.data();
    if (!target) return;
    // Show, raise and activate together bring a window that is hidden or behind others to the
    // front with focus.
    target->show();
    target->raise();
    target->activateWindow();
}

void TFrmMain::TrayClick() { restoreApplication(); }
void TFrmMain::TrayDblClick() { restoreApplication(); }
void TFrmMain::Restore1Click() { restoreApplication(); }

void TFrmMain::Close1Click() {
    const ui::Answer answer =
        ui::showMessage(QStringLiteral("Close application"),
                        QStringLiteral("This action will close Korvane Keyfold, Are you sure ?"), ui::Icon::Warning,
                        ui::Buttons::YesNo);
    // Any answer other than No ends the process.
    if (answer == ui::Answer::No) return;
    ui::endProcess(0);
}

void TFrmMain::Logoff1Click() {
    const ui::Answer answer = ui::showMessage(
        QStringLiteral("Logoff"),
        QStringLiteral("This action will disconnect the user : ") + getUserName() +
            QStringLiteral(" from the database, are you sure ?"),
        ui::Icon::Warning, ui::Buttons::YesNo);
    if (answer == ui::Answer::No) return;
    // logOff ends the session, whose ending signal clears the panels, then hides, falling back to
    // sign-in when there is no tray.
    logOff();
}

void TFrmMain::logOff() {
    endSession();
    hideToTray();
}

void TFrmMain::btnlogoffClick() { Logoff1Click(); }

void TFrmMain::btnupdateClick() { QDesktopServices::openUrl(QUrl(app::links::downloads)); }

void TFrmMain::spaboutClick() { emit aboutRequested(); }

void TFrmMain::spsetClick() { emit accountRequested(); }

// The categories manager is never reachable; kept for its one handler.
void TFrmMain::spcatClick() { emit categoriesRequested(); }
