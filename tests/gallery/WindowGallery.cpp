// Shows every window of the program in turn, filled as a person would see
// it, and saves each with its window-manager frame from the screen:
//   keyfold-gallery OUTPUT_FOLDER SUFFIX
// Run under a real X server (scripts/screenshots); QT_SCALE_FACTOR sets the
// scale. Built only with the test hooks, which answer its prompts.
#include "accounts/CountdownConfirmation.h"
#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/SettingsWindow.h"
#include "core/CsvReader.h"
#include "credentials/CredentialPanel.h"
#include "credentials/CsvImportWindow.h"
#include "credentials/PasswordHealthWindow.h"
#include "ui/BusyWindow.h"
#include "app/MainWindow.h"
#include "app/DatabaseCopy.h"
#include "app/RestoreBackupDialog.h"
#include "store/Backups.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/gui/EventLoop.h"
#include "support/gui/Widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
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

// The window as the screen shows it, title bar and border included, saved
// under its objectName or, for a window shown in some state, `name`.
void shoot(QWidget* window, const QString& name = {}) {
    window->show();
    window->raise();
    window->activateWindow();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(400);  // the window manager's frame and the first paint
    const QRect frame = window->frameGeometry();
    QScreen* screen = window->screen();
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString file = outputFolder + QLatin1Char('/') + (name.isEmpty() ? window->objectName() : name) + QLatin1Char('-') + suffix + ".png";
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

// The main window with search results and the line that says what they
// are, then with what a copy says (a line in the window here: the gallery's
// desktop has no notification area). The search is cleared afterwards.
void shootSearchAndCopy(QWidget* main) {
    auto* field = child<QLineEdit>(main, QStringLiteral("edtsearch"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ann"));
    shoot(main, main->objectName() + QStringLiteral("-search"));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    shoot(main, main->objectName() + QStringLiteral("-copy-feedback"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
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

// The import's preview of a Bitwarden export, then of a file whose columns
// the person chooses (saved as <objectName>Columns).
void shootCsvImport(QWidget* main, const QString& user, const QString& openKeyId) {
    const QByteArray bitwarden =
        "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"
        "Social/Media,1,login,Twitter,\"Line one\nLine two\",,0,https://twitter.com,tw_user,\"tw,pw\",JBSWY3DP\n"
        "Work,,login,Intranet,,,0,https://intra.example,worker,\"say \"\"hi\"\"\",\n"
        "Work,,login,Calendar,,,0,https://calendar.example.org,ann.lee,s3cret-Pass,\n"
        ",,login,No folder,,,0,https://nofolder.example,solo,pw3,\n"
        "Work,,note,Door code,1234 then #,,0,,,,\n";
    const QByteArray other = "Site,Login,Secret,Where,Comment,Folder\n"
                             "Forum,forum_user,fpw,https://forum.example,\"likes, cats\",Hobby/Boards\n";
    CsvImportWindow preview(main);
    whenIdle([&preview] { shootAndHide(&preview); });
    preview.ask({QStringLiteral("bitwarden_export.csv"), core::parseCsv(bitwarden), user, openKeyId});
    preview.setObjectName(preview.objectName() + QStringLiteral("Columns"));
    whenIdle([&preview] {
        for (const auto& [name, column] : {std::pair{"userColumn", 2}, {"passwordColumn", 3}, {"titleColumn", 1}})
            child<QComboBox>(&preview, QString::fromLatin1(name))->setCurrentIndex(column);
        shootAndHide(&preview);
    });
    preview.ask({QStringLiteral("passwords.csv"), core::parseCsv(other), user, openKeyId});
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

    AppFixture program;
    shootAndHide(program.signInWindow());
    shootNewProfileWithPassword(program.newProfileWindow());
    program.createProfile(QStringLiteral("ann"), QStringLiteral("correct horse"));
    seedVault(QStringLiteral("ann"));
    program.signInAgain(QStringLiteral("ann"), QStringLiteral("correct horse"));
    openFirstKeyFile(program.mainWindow());
    shoot(program.mainWindow());
    shootSearchAndCopy(program.mainWindow());
    for (const char* name : {"TFrmSet", "TFrmCat", "TFrmAddFolder", "TFrmAddPwd", "TFrmDesc", "TFrmShowDesc",
                             "TFrmAccount", "TFrmAbout", "TFrmChangePwd", "TFrmDelete"})
        shootAndHide(program.window(QString::fromLatin1(name)));

    ui::BusyWindow busy(QStringLiteral("Opening the key file..."));
    shootAndHide(&busy);

    const QDateTime now = QDateTime::currentDateTime();
    // After the day's backup the sign-in took, so that the list's order of
    // taking reads as the order of time too.
    store::backUpDatabase(store::BackupReason::PasswordChange, 10, now.addSecs(120));
    store::backUpDatabase(store::BackupReason::ExchangeImport, 10, now.addSecs(900));
    // A restore as a person goes through it: the list, then its countdown,
    // left with "No way".
    RestoreBackupDialog chooser(program.settingsWindow());
    CountdownConfirmation* countdown = program.countdown();
    app::restoreBackup(*countdown, [] {}, [&chooser, countdown](const std::vector<store::Backup>& backups) {
        whenIdle([&chooser, countdown] {
            shoot(&chooser);
            whenIdle([countdown] {
                shoot(countdown, QStringLiteral("TFrmDelete-restore"));
                child<QAbstractButton>(countdown, QStringLiteral("SpeedButton1"))->click();
            }, 100);
            child<QAbstractButton>(&chooser, QStringLiteral("restoreButton"))->click();
        });
        return chooser.choose(backups);
    });

    QWidget* main = program.mainWindow();
    shootCsvImport(main, QStringLiteral("ann"), child<CredentialPanel>(main, QStringLiteral("credentialPanel"))->listedKeyId());

    // Last: the report's key file joins the tree, which the shots above show
    // without it.
    seedProblems(QStringLiteral("ann"));
    program.signInAgain(QStringLiteral("ann"), QStringLiteral("correct horse"));
    program.action(QStringLiteral("Passwordhealth1"))->trigger();
    auto* health = program.window<credentials::PasswordHealthWindow>(QStringLiteral("TFrmPasswordHealth"));
    waitUntil([health] { return !health->building(); }, 60000);
    shootAndHide(health);
    return 0;
}
