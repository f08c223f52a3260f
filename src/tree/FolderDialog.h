#pragma once

#include "ui/Form.h"

#include <QPointer>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QMenu;

// What the add-folder dialog hands back: the name as typed and the colour
// (the folder's image index), "Normal" when none was chosen.
struct NewFolder {
    QString name;
    int colour = 0;
};

// Name and colour of a new folder, asked modally. Duplicates, ids and the
// store are the caller's business.
class FolderDialog : public ui::Form {
    Q_OBJECT
public:
    explicit FolderDialog(QWidget* parent = nullptr);

    // The tree menu's "Folder color" submenu, whose items the colour entries
    // copy at every showing.
    void setColourMenu(QMenu* colours);
    // Shows the dialog over `owner` until it closes; nothing when it was
    // cancelled or closed.
    std::optional<NewFolder> ask(const QWidget* owner);
    // Leaves as "Cancel" does (a session that ends takes the dialog with it).
    void cancel();

protected:
    void onShown() override;

private:
    void placeFields();
    void refreshColours();
    void add();

    QPointer<QMenu> colourMenu_;
    QLineEdit* nameEdit_ = nullptr;
    QComboBox* colourBox_ = nullptr;
};
