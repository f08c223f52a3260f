// Peak resident memory of the real program with a key file of N (10,000
// unless given) credentials opened. Two runs, so that making the data does
// not count:
//   keyfold_memory prepare FOLDER [N]   writes FOLDER/kfd.db
//   keyfold_memory measure FOLDER       signs in through the sign-in window,
//                                       opens the key file as the tree's
//                                       "Open" command does, and prints VmHWM
#include "app/Forms.h"
#include "store/BulkOps.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "ui/FlatButton.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <cstdio>
#include <iostream>

namespace {

// Both runs are separate processes, so prepare and measure must agree on these values; the key
// file name is also what measure searches for in the tree.
const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("correct horse battery");
const QString kKeyId = QStringLiteral("0");
const QString kKeyName = QStringLiteral("Everything");

// Writes the account and one key file under parent "-1" holding `count` credentials. Each password
// uses (i * 7919) % 100000, so i = 3 gives "P@ss-23757-xq7Lm!".
int prepare(int count) {
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(kUser), store::passwordHash(kPassword)});
    // The key is set before insertEntries so that the rows are enciphered with the key that the
    // same user name and password produce again at sign-in.
    store::Session::instance().setKey(store::sessionKey(kUser, kPassword));
    store::insertKey(kUser, kKeyId, QStringLiteral("-1"), kKeyName);
    std::vector<store::Credential> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({{},
                           QStringLiteral("user%1@example.com").arg(i),
                           QStringLiteral("P@ss-%1-xq7Lm!").arg((i * 7919) % 100000),
                           QStringLiteral("https://www.site%1.example.com/login").arg(i),
                           QStringLiteral("Account number %1\r\nsecond line of notes").arg(i),
                           {}});
    store::insertEntries(kUser, kKeyId, entries);
    store::Session::instance().clear();
    std::cout << "prepared " << count << " credentials in " << store::databasePath().toStdString() << '\n';
    return 0;
}

// Finds the line beginning with `field` and returns the rest with whitespace simplified, e.g.
// "VmHWM:    51234 kB" gives "51234 kB". It returns an empty string if the file cannot be opened
// or the field is absent.
QString statusLine(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return QString::fromLatin1(line.mid(qsizetype(qstrlen(field)))).simplified();
    return {};
}

// The program's window by its described name.
QWidget* programWindow(const QString& name) {
    // Returns the first top-level widget whose objectName matches, or nullptr when none does.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name) return window;
    return nullptr;
}

// Drives the real windows through their named children as a person would: it fills in and clicks
// the sign-in form, selects the key file in the tree and triggers the open command. After each
// step it processes events so that the handlers run before the next one. It returns 1 if sign-in
// or finding the key file fails, or if the list does not hold every stored row.
int measure() {
    const Forms windows;
    QWidget* login = programWindow(QStringLiteral("TFrmLogin"));
    login->show();
    QApplication::processEvents();
    login->findChild<QLineEdit*>(QStringLiteral("edtuser"))->setText(kUser);
    login->findChild<QLineEdit*>(QStringLiteral("edtpwd"))->setText(kPassword);
    login->findChild<ui::FlatButton*>(QStringLiteral("splog"))->click();
    QApplication::processEvents();
    // Sign-in is judged only by whether the session opened, since the click's result is not
    // reported in any other way.
    if (!store::Session::instance().isOpen()) {
        std::cerr << "sign-in failed\n";
        return 1;
    }
    QWidget* main = programWindow(QStringLiteral("TFrmMain"));
    auto* tree = main->findChild<QTreeWidget*>(QStringLiteral("treecat"));
    // MatchRecursive finds the key file at any depth under folders; exactly one match is required,
    // so that the selected item is the prepared key file.
    const QList<QTreeWidgetItem*> keyFile = tree->findItems(kKeyName, Qt::MatchExactly | Qt::MatchRecursive);
    if (keyFile.size() != 1) {
        std::cerr << "the tree does not show the key file\n";
        return 1;
    }
    keyFile.front()->setSelected(true);
    // The action works on the tree's selection, which is why the item is selected first.
    main->findChild<QAction*>(QStringLiteral("Openselectedkey1"))->trigger();
    QApplication::processEvents();

    const auto* list = main->findChild<QTableView*>(QStringLiteral("lstpwd"));
    // -1 when the list view is not found, which makes the check below fail.
    const int listed = list ? list->model()->rowCount() : -1;
    std::cout << "rows listed: " << listed << '\n'
              << "VmRSS: " << statusLine("VmRSS:").toStdString() << '\n'
              << "VmHWM: " << statusLine("VmHWM:").toStdString() << '\n';
    // Read only after the figures, so that it does not add to them.
    const size_t stored = store::readCredentials(kUser, kKeyId).size();
    if (!list || size_t(listed) != stored) {
        std::cerr << "the list holds fewer rows than the key file (" << stored << "): the figure is not valid\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Without a display the offscreen platform is used, unless the caller chose one. The folder is set
// before either run; prepare defaults to 10,000 rows, and a non-numeric N is read as 0.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != QLatin1String("prepare") && args[1] != QLatin1String("measure"))) {
        std::cerr << "usage: keyfold_memory prepare|measure FOLDER [N]\n";
        return 2;
    }
    store::setDatabaseFolder(args[2]);
    return args[1] == QLatin1String("prepare") ? prepare(args.size() > 3 ? args[3].toInt() : 10000) : measure();
}
