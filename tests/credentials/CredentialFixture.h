#pragma once

#include "app/MainWindow.h"
#include "credentials/CredentialPanel.h"
#include "credentials/CredentialRow.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/CredentialTableView.h"
#include "store/BulkOps.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/MessageBox.h"

#include "ui/FileDialogs.h"
#include "ui/FlatButton.h"
#include "ui/Icons.h"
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
#include <QIcon>
#include <QItemSelectionModel>
#include <QTest>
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
        list = child<CredentialTableView>(main, QStringLiteral("lstpwd"));
        rows = qobject_cast<CredentialTableModel*>(list->model());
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

    const credentials::CredentialRow& row(int i) const { return rows->row(i); }
    int rowCount() const { return rows->rowCount(); }
    // What the list shows in a cell.
    QString shown(int i, int column) const { return rows->index(i, column).data().toString(); }
    QStringList users() const {
        QStringList listed;
        for (int i = 0; i < rowCount(); ++i) listed << row(i).fields.user;
        return listed;
    }

    void select(std::initializer_list<int> positions) {
        list->clearSelection();
        for (int i : positions)
            list->selectionModel()->select(rows->index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The picture a row shows in its first column: the orange star (31), the
    // grey one (30), or -1 for anything else.
    int star(int i) const {
        const QImage shownStar = rows->index(i, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
        for (int picture : {ui::img::StarOrange, ui::img::StarGrey})
            if (shownStar == ui::img16Icon(picture).pixmap(16).toImage()) return picture;
        return -1;
    }
    int selectedCount() const { return int(list->selectionModel()->selectedRows().size()); }
    // The id of the current row while it is selected; empty otherwise.
    QString selectedId() const {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid() || !list->selectionModel()->isRowSelected(current.row())) return {};
        return row(current.row()).dataId;
    }
    // Results of a search or the favourites carry the key-file column.
    bool showingResults() const { return rows->columnCount() == credentials::ResultColumnCount; }

    QLineEdit* searchField() const { return child<QLineEdit>(main, QStringLiteral("edtsearch")); }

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
    CredentialTableView* list = nullptr;
    CredentialTableModel* rows = nullptr;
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
