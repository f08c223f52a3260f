#pragma once

#include "ui/Form.h"

#include <QMenu>
#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// Name and colour of a new folder, asked modally. Duplicates, ids and the
// store are the caller's business.
class TFrmAddFolder : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAddFolder(QWidget* parent = nullptr);

    // Shows the dialog and returns once it has closed.
    void showModal();
    // The tree menu's "Folder color" submenu, whose items the colour entries copy.
    void setColourMenu(QMenu* colours) { colourMenu_ = colours; }
    // Rebuilds the colour entries from that submenu.
    void refreshColors();
    // Leaves as "Cancel" does.
    void cancel();

    // The name as typed and the chosen entry's colour, if one was chosen.
    QString folderName() const;
    std::optional<int> chosenColour() const;

    void splogClick();
    void spcancelClick();

    bool canceled = false;
    bool added = false;

    QLabel* Label1 = nullptr;
    QLineEdit* edtname = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* combocol = nullptr;
    ui::BottomPanel* pbottom = nullptr;
    ui::FlatButton* spcancel = nullptr;
    ui::FlatButton* splog = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QPointer<QMenu> colourMenu_;
};
