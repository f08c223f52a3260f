#pragma once

#include "app/MainWindow.h"
#include "credentials/CredentialPanel.h"
#include "credentials/CredentialRow.h"
#include "store/BulkOps.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/MessageBox.h"

#include "ui/FileDialogs.h"
#include "ui/FlatButton.h"
#include "ui/InputPrompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QMenu>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <vector>

// A signed-in account with one key file open in the main window, as a
// double click on its node leaves it.
class CredentialFixture {
public:
    const QString user = QStringLiteral("alice");
    const QString keyId = QStringLiteral("0");

    CredentialFixture() {
        app.createProfile(user, QStringLiteral("pw"));
        main = app.mainWindow();
        panel = child<CredentialPanel>(main, QStringLiteral("credentialPanel"));
        list = child<QTreeWidget>(main, QStringLiteral("lstpwd"));
        store::insertKey(user, keyId, QStringLiteral("-1"), QStringLiteral("Mail"));
        open(keyId);
    }

    void open(const QString& id) {
        panel->setCurrentKeyId(id);
        panel->listKeyFile(id);
        main->showList();
    }

    // Stores a credential and returns its id; the list is not refreshed.
    QString storeEntry(const QString& entryUser, const QString& password, const QString& url = {},
                       const QString& description = {}, const QString& fav = QStringLiteral("0")) {
        const QString id = store::addEntry(user, keyId, {entryUser, password, url, description});
        if (fav != QLatin1String("0")) store::setEntryFavourite(user, id, fav);
        return id;
    }

    std::vector<store::Credential> stored(const QString& id = QStringLiteral("0")) const {
        return store::readCredentials(user, id);
    }

    QTreeWidgetItem* row(int i) const { return list->topLevelItem(i); }
    int rowCount() const { return list->topLevelItemCount(); }

    void select(std::initializer_list<int> rows) {
        list->clearSelection();
        for (int i : rows) row(i)->setSelected(true);
    }

    // The list menu, and one of its items (in a submenu too) by name.
    QMenu* menu() const { return child<QMenu>(list, QStringLiteral("poplst")); }
    QAction* action(const char* name) const { return child<QAction>(menu(), QString::fromLatin1(name)); }

    // Opens the list menu as a right click would, then closes it again.
    void openMenu() {
        menu()->popup(list->viewport()->mapToGlobal(QPoint(5, 5)));
        menu()->hide();
    }

    // Keys reach the list as the user types them: window active, list focused.
    bool focusList() {
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main)) return false;
        list->setFocus();
        return list->hasFocus();
    }

    AppFixture app;
    MainWindow* main = nullptr;
    CredentialPanel* panel = nullptr;
    QTreeWidget* list = nullptr;
};

// The credential dialog's controls, found by their names.
struct CredentialDialogControls {
    const QWidget* dialog = nullptr;

    QLineEdit* user() const { return child<QLineEdit>(dialog, QStringLiteral("edtuser")); }
    QLineEdit* password() const { return child<QLineEdit>(dialog, QStringLiteral("edtpwd")); }
    QLineEdit* url() const { return child<QLineEdit>(dialog, QStringLiteral("edturl")); }
    QPlainTextEdit* description() const { return child<QPlainTextEdit>(dialog, QStringLiteral("desc")); }
    QSpinBox* length() const { return child<QSpinBox>(dialog, QStringLiteral("splen")); }
    QCheckBox* option(const char* name) const { return child<QCheckBox>(dialog, QString::fromLatin1(name)); }
    QAbstractButton* button(const char* name) const { return child<QAbstractButton>(dialog, QString::fromLatin1(name)); }
    void generate() const { button("spgen")->click(); }
};

inline QStringList shownTitlesAndTexts() {
    QStringList shown;
    for (const auto& message : ui::testing::takeShown()) shown << message.title + QStringLiteral(" / ") + message.text;
    return shown;
}
