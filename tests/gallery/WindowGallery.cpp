// Shows every window of the program in turn, filled as a person would see
// it, and saves each with its window-manager frame from the screen:
//   keyfold-gallery OUTPUT_FOLDER SUFFIX
// Run under a real X server (scripts/screenshots); QT_SCALE_FACTOR sets the
// scale. Built only with the test hooks, which answer its prompts.
#include "accounts/AccountWindow.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/CountdownConfirmation.h"
#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/Forms.h"
#include "app/AboutWindow.h"
#include "app/UnreachableCategoriesWindow.h"
#include "app/SettingsWindow.h"
#include "credentials/CredentialDialog.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "credentials/PasswordHealthWindow.h"
#include "tree/FolderDialog.h"
#include "ui/BusyWindow.h"
#include "app/MainWindow.h"
#include "app/RestoreBackupDialog.h"
#include "store/Backups.h"
#include "store/StoreOps.h"
#include "support/gui/AppFixture.h"
#include "support/gui/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

namespace {

QString outputFolder;
QString suffix;

// The window as the screen shows it, title bar and border included.
void shoot(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(400);  // the window manager's frame and the first paint
    const QRect frame = window->frameGeometry();
    QScreen* screen = window->screen();
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString file = outputFolder + QLatin1Char('/') + window->objectName() + QLatin1Char('-') + suffix + ".png";
    if (!shot.save(file)) QTextStream(stderr) << "could not save " << file << '\n';
    QTextStream(stdout) << file << '\n';
}

// Two folders and key files with a few credentials, as a vault in use looks.
void seedVault(const QString& user) {
    const QString work = *store::addFolder(user, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("Work"), QStringLiteral("1"));
    store::addFolder(user, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("Home"), QStringLiteral("6"));
    const QString mail = *store::addKey(user, work, QStringLiteral("Mail"));
    store::addKey(user, QStringLiteral("-1"), QStringLiteral("Banking"));
    const store::EntryFields entries[] = {
        {QStringLiteral("ann@example.org"), QStringLiteral("k8#Qw2!zR4pL"), QStringLiteral("https://mail.example.org"), QStringLiteral("Work mail")},
        {QStringLiteral("ann.lee"), QStringLiteral("s3cret-Pass"), QStringLiteral("https://calendar.example.org"), QStringLiteral("Shared calendar")},
        {QStringLiteral("support"), QStringLiteral("Tr0ub4dor&3"), QStringLiteral("https://help.example.org"), QStringLiteral("Help desk account")},
    };
    for (const store::EntryFields& entry : entries) store::addEntry(user, mail, entry);
}

// Expands the tree and opens the first key file, as Enter on it does.
void openFirstKeyFile(QWidget* main) {
    auto* tree = child<QTreeWidget>(main, QStringLiteral("treecat"));
    tree->expandAll();
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if ((*it)->text(0) == QLatin1String("Mail")) break;
    if (!*it) return;
    tree->setCurrentItem(*it);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
}

void shootAndHide(QWidget* window) {
    shoot(window);
    window->hide();
}

// A key file of credentials the password-health report finds fault with.
void seedProblems(const QString& user) {
    const QString shop = *store::addKey(user, QStringLiteral("-1"), QStringLiteral("Shopping"));
    const store::EntryFields entries[] = {
        {QStringLiteral("ann.lee"), QStringLiteral("s3cret-Pass"), QStringLiteral("https://shop.example.org"), {}},
        {QStringLiteral("ann"), QStringLiteral("password1234"), QStringLiteral("http://deals.example.org"), {}},
        {QStringLiteral("annlee"), QStringLiteral("Summer2024"), QStringLiteral("https://books.example.org"), {}},
        {QStringLiteral("annlee"), QStringLiteral("k8#Qw2!zR4pL-x"), QStringLiteral("https://books.example.org"), {}},
    };
    for (const store::EntryFields& entry : entries) store::addEntry(user, shop, entry);
}

// The new-profile window with a password typed: its strength line and the
// sentence on what the account's digest covers.
void shootNewProfileWithPassword(QWidget* window) {
    window->show();
    child<QLineEdit>(window, QStringLiteral("edtuser"))->setText(QStringLiteral("ann"));
    for (const char* name : {"edtpwd1", "edtpwd2"})
        child<QLineEdit>(window, QString::fromLatin1(name))->setText(QStringLiteral("correct horse battery"));
    shootAndHide(window);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: keyfold-gallery OUTPUT_FOLDER SUFFIX\n";
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outputFolder);

    AppFixture fixture;
    Forms& f = forms();
    shootAndHide(f.login);
    shootNewProfileWithPassword(f.newProfile);
    fixture.createProfile(QStringLiteral("ann"), QStringLiteral("correct horse"));
    seedVault(QStringLiteral("ann"));
    f.main->loadTree();
    openFirstKeyFile(f.main);
    shoot(f.main);
    for (QWidget* window : std::initializer_list<QWidget*>{f.settings, f.categories, f.addFolder, f.addPwd, f.desc,
                                                           f.showDesc, f.account, f.about, f.changePwd, f.deleteConfirm})
        shootAndHide(window);

    seedProblems(QStringLiteral("ann"));
    f.main->loadTree();
    f.health->showReport(f.main);
    waitUntil([&f] { return !f.health->building(); }, 60000);
    shootAndHide(f.health);

    ui::BusyWindow busy(QStringLiteral("Opening the key file..."));
    shootAndHide(&busy);

    const QDateTime now = QDateTime::currentDateTime();
    store::backUpDatabase(10, now.addDays(-1));
    store::backUpDatabase(10, now);
    RestoreBackupDialog chooser(f.settings);
    whenIdle([&chooser] { shootAndHide(&chooser); });
    chooser.choose(store::listBackups());
    return 0;
}
