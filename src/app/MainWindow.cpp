#include "app/MainWindow.h"

#include "accounts/PasswordChangeWorker.h"
#include "app/MakerLinks.h"
#include "app/Settings.h"
#include "clipboard/ClipboardGuard.h"
#include "credentials/CredentialPanel.h"
#include "credentials/CsvExportCommand.h"
#include "credentials/CsvImportCommand.h"
#include "credentials/PasswordHealthWindow.h"
#include "store/Session.h"
#include "tree/TreePanel.h"
#include "ui/BottomPanel.h"
#include "ui/FeedbackLine.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"
#include "ui/ScreenFit.h"
#include "ui/WebBrowser.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {
const QString versionText = QStringLiteral("1.0");
constexpr int buttonGap = 4;
constexpr int buttonTop = 8;
constexpr int designWidth = 549;
// Enough of the tree and list to work with above the bottom bar.
constexpr int smallestWorkAreaHeight = 120;

bool liesOnAScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&frame](const QScreen* screen) { return screen->availableGeometry().intersects(frame); });
}

QMargins marginsBetween(const QRect& frame, const QRect& client) {
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}
}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmMain"), QString(), Border::Sizeable, designWidth, 371, parent) {
    buildBottomBar();
    buildWorkArea();
    buildTray();
    setCaption();
    connectPanels();
    addLogOffKey();
    orderTabStops();
    // The whole bottom bar, all four buttons, fits at the smallest size.
    setMinimumSize(designWidth, ui::BottomPanel::Height + 2 * buttonGap + smallestWorkAreaHeight);
    // Until the window system has drawn a frame: a border and a title bar.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    frameMargins_ = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    connect(&store::Session::instance(), &store::Session::ending, this, [this] { ui::guarded([this] { letGoOfSession(); }); });
    ui::setMainWindow(this);
}

MainWindow::~MainWindow() {
    if (ui::mainWindow() == this) ui::setMainWindow(nullptr);
}

void MainWindow::setCaption() {
    setWindowTitle(QStringLiteral("Korvane Keyfold ") + versionText + QStringLiteral(" - By ") +
                   app::links::siteName);
}

void MainWindow::buildBottomBar() {
    bottomBar_ = new ui::BottomPanel(this);
    bottomBar_->setGeometry(0, 330, designWidth, ui::BottomPanel::Height);
    auto add = [this](const char* name, const char* caption, ui::ButtonPicture picture, int left,
                      std::function<void()> onClick) {
        return ui::addBarButton(bottomBar_,
                                {QString::fromLatin1(name), QString::fromLatin1(caption), picture,
                                 QRect(left, buttonTop, 105, 27)},
                                this, std::move(onClick));
    };
    updatesButton_ = add("btnupdate", "Updates", ui::ButtonPicture::Updates, 126,
                         [] { ui::openInBrowser(QUrl(app::links::downloads)); });
    logOffButton_ = add("btnlogoff", "Logoff", ui::ButtonPicture::Logoff, 237, [this] { confirmLogOff(); });
    aboutButton_ = add("spabout", "About", ui::ButtonPicture::About, 341, [this] { emit aboutRequested(); });
    accountButton_ = add("spset", "Account", ui::ButtonPicture::Account, 443, [this] { emit accountRequested(); });
}

void MainWindow::buildWorkArea() {
    workArea_ = new QWidget(this);
    workArea_->setObjectName(QStringLiteral("pbackground"));
    workArea_->setGeometry(8, 8, 533, 313);

    treeListSplitter_ = new QSplitter(Qt::Horizontal, workArea_);
    treeListSplitter_->setObjectName(QStringLiteral("Splitter1"));
    treeListSplitter_->setHandleWidth(4);
    treeListSplitter_->setChildrenCollapsible(false);

    treePanel_ = new TreePanel;
    treePanel_->setObjectName(QStringLiteral("treePanel"));
    treeListSplitter_->addWidget(treePanel_);

    safePicture_ = new QLabel;
    safePicture_->setObjectName(QStringLiteral("imgsafe"));
    safePicture_->setAlignment(Qt::AlignCenter);
    safePicture_->setPixmap(ui::safePicture());
    credentialPanel_ = new CredentialPanel(this);
    credentialPanel_->setObjectName(QStringLiteral("credentialPanel"));

    // The search field above the list, over the whole account; the safe and
    // the list share one place below it, and below them what a copy says
    // where no notification area shows it.
    auto* listArea = new QWidget;
    auto* column = new QVBoxLayout(listArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(credentialPanel_->area(safePicture_), 1);
    copyFeedback_ = new ui::FeedbackLine;
    copyFeedback_->setObjectName(QStringLiteral("copyFeedback"));
    column->addWidget(copyFeedback_);
    treeListSplitter_->addWidget(listArea);
    treeListSplitter_->setStretchFactor(1, 1);
    treeListSplitter_->setSizes({166, 363});
}

// The bar was built first, so without this Tab would visit it before the
// tree; its buttons follow in the order they stand on screen.
void MainWindow::orderTabStops() {
    credentialPanel_->orderTabStops(treePanel_->focusProxy(), updatesButton_);
    const QList<QWidget*> order = {updatesButton_, aboutButton_, logOffButton_, accountButton_};
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectPanels() {
    connect(treePanel_, &TreePanel::keyFileOpened, this, [this](const QString& keyId) {
        credentialPanel_->setCurrentKeyId(keyId);
        credentialPanel_->listKeyFile(keyId);
        showList();
    });
    connect(treePanel_, &TreePanel::keyFilesRemoved, this, [this](const QStringList& keyIds) {
        if (keyIds.contains(credentialPanel_->currentKeyId())) showSafe();
    });
    connect(treePanel_, &TreePanel::newEntryRequested, credentialPanel_, &CredentialPanel::addNewEntry);
    connect(credentialPanel_, &CredentialPanel::copyAnnounced, this, &MainWindow::announceCopy);
    connectSearch();
}

void MainWindow::connectSearch() {
    credentialPanel_->setKeyFilePaths([tree = treePanel_] { return tree->keyFilePaths(); });
    connect(treePanel_, &TreePanel::keyFilesChanged, credentialPanel_, &CredentialPanel::keyFilesChanged);
    connect(treePanel_, &TreePanel::keyFilesRemoved, credentialPanel_, &CredentialPanel::forgetKeyFiles);
    connect(treePanel_, &TreePanel::favouritesRequested, this,
            [this] { ui::guarded([this] { credentialPanel_->showFavourites(); }); });
}

// Ctrl+L: for someone about to step away, a question would only slow them
// down; the bar's and the tray's "Logoff" keep theirs.
void MainWindow::addLogOffKey() {
    logOffNowAction_ = new QAction(this);
    logOffNowAction_->setObjectName(QStringLiteral("logOffNowAction"));
    logOffNowAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    ui::connectGuarded(logOffNowAction_, &QAction::triggered, this, [this] {
        if (store::Session::instance().isOpen()) logOff();
    });
    addAction(logOffNowAction_);
}

void MainWindow::buildTray() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("poptray"));
    auto addItem = [this, menu](const char* name, int picture, const char* caption, std::function<void()> onClick) {
        QAction* item = menu->addAction(ui::img16Icon(picture), QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        ui::connectGuarded(item, &QAction::triggered, this, std::move(onClick));
        return item;
    };
    addItem("Restore1", 22, "Restore", [this] { restoreApplication(); });
    closeAction_ = addItem("Close1", 21, "Close", [this] { confirmClose(); });
    menu->addSeparator()->setObjectName(QStringLiteral("N7"));
    logOffAction_ = addItem("Logoff1", 23, "Logoff", [this] { confirmLogOff(); });
    logOffAction_->setVisible(false);

    trayIcon_ = new QSystemTrayIcon(ui::appIcon(), this);
    trayIcon_->setObjectName(QStringLiteral("Tray"));
    trayIcon_->setToolTip(QStringLiteral("Korvane Software - Keyfold"));
    trayIcon_->setContextMenu(menu);
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A click and a double click both bring the program back.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            ui::guarded([this] { restoreApplication(); });
    });
    trayIcon_->show();
}

namespace {
std::optional<bool>& trayOverride() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

bool MainWindow::trayAvailable() { return trayOverride().value_or(QSystemTrayIcon::isSystemTrayAvailable()); }

void MainWindow::overrideTrayAvailability(std::optional<bool> available) { trayOverride() = available; }

// ---- session ---------------------------------------------------------------

void MainWindow::openSession(const QString& userName, const QString& key) {
    // Ends the session on screen first: a visible window would not show
    // again, and its tree would be written back under the new account.
    store::Session::instance().open(userName, key);
    show();
}

void MainWindow::waitForWorkers() {
    // The write-back pass reads the tree, the user name and the key; the
    // password change sets the key it made.
    treePanel_->waitForPass();
    PasswordChangeWorker::waitForChange();
}

void MainWindow::letGoOfSession() {
    waitForWorkers();
    treePanel_->clear();
    credentialPanel_->endSession();
    showSafe();
    if (isVisible()) hide();
}

// ---- panels ----------------------------------------------------------------

void MainWindow::setPanelDialogs(const PanelDialogs& dialogs) {
    treePanel_->setFolderDialog(dialogs.folder);
    credentialPanel_->setDialogs(dialogs.credential, dialogs.descriptionEditor, dialogs.descriptionViewer);
    const auto backUp = dialogs.backUp;
    if (backUp) {
        credentialPanel_->setImportBackup([backUp] { return backUp(store::BackupReason::ExchangeImport); });
        connectCsvExchange([backUp] { return backUp(store::BackupReason::CsvImport); });
    } else {
        connectCsvExchange({});
    }
}

// CSV files of other password managers in, and out again: from the list
// menu and from the tree menu, which also works with no key file open.
void MainWindow::connectCsvExchange(const std::function<std::optional<store::PendingBackup>()>& backUp) {
    TreePanel* tree = treePanel_;
    CredentialPanel* list = credentialPanel_;
    auto* import = new CsvImportCommand(this, {[list] { return list->listedKeyId(); }, [tree] { tree->waitForPass(); },
                                               backUp, [tree, list] {
                                                   tree->loadTree();
                                                   list->reloadFromStore();
                                               }});
    ui::connectGuarded(list, &CredentialPanel::passwordManagerImportRequested, import, [import] { import->run(); });
    ui::connectGuarded(tree, &TreePanel::passwordManagerImportRequested, import, [import] { import->run(); });
    // The export reads the stored tree: a rename still being written back
    // must be in it.
    ui::connectGuarded(tree, &TreePanel::exportAllToCsvRequested, this, [tree] {
        tree->waitForPass();
        credentials::exportCsv({});
    });
    connect(tree, &TreePanel::exportFolderToCsvRequested, this, [tree](const QString& folderId) {
        ui::guarded([tree, &folderId] {
            tree->waitForPass();
            credentials::exportCsv({false, false, folderId});
        });
    });
}

void MainWindow::connectHealthReport(credentials::PasswordHealthWindow* report) {
    using credentials::PasswordHealthWindow;
    TreePanel* tree = treePanel_;
    report->setKeyFilePaths([tree] { return tree->keyFilePaths(); });
    ui::connectGuarded(tree, &TreePanel::healthReportRequested, report, [this, report] { report->showReport(this); });
    connect(credentialPanel_, &CredentialPanel::credentialsChanged, report,
            [report](const QStringList& ids) { ui::guarded([&] { report->credentialsChanged(ids); }); });
    connect(tree, &TreePanel::keyFilesRemoved, report,
            [report](const QStringList& ids) { ui::guarded([&] { report->keyFilesRemoved(ids); }); });
    connect(report, &PasswordHealthWindow::openRequested, this, [this](const QString& keyId, const QString& dataId) {
        ui::guarded([&] { showCredential(keyId, dataId); });
    });
    connect(report, &PasswordHealthWindow::editRequested, this, [this](const QString& keyId, const QString& dataId) {
        ui::guarded([&] {
            if (showCredential(keyId, dataId)) credentialPanel_->editEntry();
        });
    });
}

bool MainWindow::showCredential(const QString& keyId, const QString& dataId) {
    if (!store::Session::instance().isOpen()) return false;
    restoreApplication();
    return treePanel_->openKeyFile(keyId) && credentialPanel_->selectCredential(dataId);
}

void MainWindow::showSafe() { credentialPanel_->showPlaceholder(); }

void MainWindow::showList() { credentialPanel_->showList(); }

// ---- window events -----------------------------------------------------------

void MainWindow::setVisible(bool visible) {
    // Placed before it appears, so that it does not show up elsewhere first.
    if (visible && !isVisible()) placeWindow();
    ui::Form::setVisible(visible);
}

void MainWindow::onShown() {
    credentialPanel_->clearSearch();
    showSafe();
    logOffAction_->setVisible(keepSession_);
    logOffButton_->setVisible(keepSession_);
    layOutBottomBar();
    fitIntoScreen();
    restorePanes();
    treePanel_->loadTree();
    treePanel_->setFocus();
}

void MainWindow::onResized() {
    layOutBottomBar();
    workArea_->setGeometry(4, 4, width() - 8, height() - bottomBar_->height() - 8);
    treeListSplitter_->setGeometry(workArea_->rect());
}

// From the right edge leftwards, skipping a hidden Logoff button.
void MainWindow::layOutBottomBar() {
    bottomBar_->setGeometry(0, height() - bottomBar_->height(), width(), bottomBar_->height());
    int right = width();
    for (QWidget* button : {accountButton_, logOffButton_, aboutButton_, updatesButton_}) {
        if (button->isHidden()) continue;
        right -= button->width() + buttonGap;
        button->move(right, buttonTop);
    }
}

// ---- placement ---------------------------------------------------------------

// The first showing of a run opens the window where the last run left it,
// or centred on the screen; later showings put it back where it was hidden.
void MainWindow::placeWindow() {
    if (!placementRead_) {
        placement_ = app::readSettings(core::WindowPlacement::from);
        placementRead_ = true;
    }
    if (!placement_ || !liesOnAScreen(QRect(placement_->position, placement_->size))) {
        centreOver(nullptr);
        return;
    }
    resize(placement_->size);
    move(placement_->position);
    fitIntoScreen();
}

// A place saved on a larger screen, or at a smaller scale, is shrunk and
// moved onto the screen's free area, bottom bar included. The frame the
// window system draws around it is known once it is shown; before, the
// last one seen stands in, or an estimate.
void MainWindow::fitIntoScreen() {
    const QRect drawn = frameGeometry();
    if (isVisible() && drawn != geometry()) frameMargins_ = marginsBetween(drawn, geometry());
    const QRect frame(pos(), size().grownBy(frameMargins_));
    const QRect fitted = ui::fittedInto(frame, ui::availableAreaAround(frame));
    if (fitted == frame) return;
    resize(fitted.size().shrunkBy(frameMargins_));
    move(fitted.topLeft());
}

// Once the window has its size: the splitter shares out what it has.
void MainWindow::restorePanes() {
    if (!placement_) return;
    if (placement_->paneWidths.size() == treeListSplitter_->count()) treeListSplitter_->setSizes(placement_->paneWidths);
    credentialPanel_->setColumnWidths(placement_->columnWidths);
}

void MainWindow::rememberPlacement() {
    placement_ = core::WindowPlacement{pos(), size(), treeListSplitter_->sizes(), credentialPanel_->columnWidths()};
    if (frameGeometry() != geometry()) frameMargins_ = marginsBetween(frameGeometry(), geometry());
    placementRead_ = true;
}

void MainWindow::savePlacement() {
    if (isVisible()) rememberPlacement();
    if (!placement_) return;
    try {
        app::writeSettings([this](QSettings& settings) { placement_->writeTo(settings); });
    } catch (const std::runtime_error&) {
        // A read-only configuration folder must not turn every hiding of the
        // window into an error box; the next run then opens it centred.
    }
}

void MainWindow::onHidden() {
    rememberPlacement();
    savePlacement();
    if (keepSession_) return;
    store::Session::instance().end();
}

bool MainWindow::canClose() {
    if (!closeToTray_) {
        ui::endProcess(0);
        return false;
    }
    showBalloon(QStringLiteral("Korvane Keyfold."),
                QStringLiteral("Now running in background. Right click on icon for more options."));
    hideToTray();
    return false;
}

void MainWindow::hideToTray() {
    hide();
    // Never leave a running program without a window to come back through.
    if (!trayAvailable()) showSignIn();
}

void MainWindow::showSignIn() {
    if (signInWindow_) signInWindow_->show();
}

void MainWindow::showBalloon(const QString& title, const QString& text) {
    emit balloonRequested(title, text);
    if (QSystemTrayIcon::isSystemTrayAvailable() && trayIcon_->isVisible())
        trayIcon_->showMessage(title, text, QSystemTrayIcon::Information, 3000);
}

// Without a notification area the balloon would say nothing: the line
// under the list says it instead, for as long as the copy stays.
void MainWindow::announceCopy(const QString& title, const QString& text) {
    showBalloon(title, text);
    if (trayAvailable()) return;
    const std::chrono::milliseconds clearedAfter = clipboard::ClipboardGuard::instance().delay();
    copyFeedback_->showFor(text, clearedAfter.count() > 0 ? clearedAfter : std::chrono::seconds(5));
}

// ---- tray ------------------------------------------------------------------

void MainWindow::restoreApplication() {
    QWidget* target = store::Session::instance().isOpen() ? static_cast<QWidget*>(this) : signInWindow_.data();
    if (!target) return;
    target->show();
    target->raise();
    target->activateWindow();
}

void MainWindow::confirmClose() {
    const ui::Answer answer =
        ui::showMessage(QStringLiteral("Close application"),
                        QStringLiteral("This action will close Korvane Keyfold, Are you sure ?"), ui::Icon::Warning,
                        ui::Buttons::YesNo);
    if (answer == ui::Answer::No) return;
    ui::endProcess(0);
}

void MainWindow::confirmLogOff() {
    const ui::Answer answer = ui::showMessage(
        QStringLiteral("Logoff"),
        QStringLiteral("This action will disconnect the user : ") + store::Session::instance().userName() +
            QStringLiteral(" from the database, are you sure ?"),
        ui::Icon::Warning, ui::Buttons::YesNo);
    if (answer == ui::Answer::No) return;
    logOff();
}

void MainWindow::logOff() {
    store::Session::instance().end();
    hideToTray();
}

void MainWindow::offerCloseAndLogOff(bool offered) {
    closeAction_->setVisible(offered);
    logOffAction_->setVisible(offered);
    logOffNowAction_->setEnabled(offered);
}
