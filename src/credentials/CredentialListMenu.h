#pragma once

#include <QKeySequence>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class CopyCommands;
class CredentialCommands;
class CredentialList;
class EntryCommands;
class ExchangeCommands;

// The list menu `poplst`, opened by a right click or the Menu key on the
// list, with its items bound to their commands, and the list's keys: the
// items' shortcuts, Enter to copy the password, Ctrl+N for a new entry.
class CredentialListMenu : public QObject {
    Q_OBJECT
public:
    // The commands that the items run.
    struct Commands {
        CopyCommands& copy;
        CredentialCommands& credentials;
        EntryCommands& entries;
        ExchangeCommands& exchange;
    };

    // `window` gets the keys that work wherever the focus is in it.
    CredentialListMenu(CredentialList& list, const Commands& commands, QWidget* window);

    bool passwordsHidden() const;

signals:
    // "Import from another password manager": the window runs it, as the
    // tree menu's item does.
    void passwordManagerImportRequested();

private:
    // The items that change with the selection or the view.
    struct Items {
        QAction* addEntry = nullptr;
        QAction* copySubmenu = nullptr;
        QAction* showDescription = nullptr;
        QAction* hidePasswords = nullptr;
        QAction* flagFavourite = nullptr;
        QAction* unflagFavourite = nullptr;
        QAction* editSubmenu = nullptr;
        QAction* deleteRows = nullptr;
        QAction* importCsv = nullptr;
        QAction* importFile = nullptr;
        QAction* exportFile = nullptr;
        QAction* editEntry = nullptr;
        QAction* openAddress = nullptr;
    };

    void buildMenu();
    void buildCopySubmenu();
    void buildEditSubmenu();
    void bindShortcuts();
    void bindListKeys(QWidget* window);
    void showItemsForSelection();

    QAction* addItem(QMenu* menu, const char* name, const char* caption, int picture, std::function<void()> run);
    void addSeparator(QMenu* menu, const char* name);
    QMenu* addSubmenu(const char* name, const char* caption, int picture);
    void bindShortcut(QAction* item, const QKeySequence& keys);

    CredentialList& list_;
    Commands commands_;
    QMenu* menu_;
    Items items_;
};
