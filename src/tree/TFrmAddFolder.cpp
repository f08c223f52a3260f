/*
 * A modal dialog that asks for the name and colour of a new folder. The constructor lays out the
 * captions, the fields and the two buttons, and each showing resets the fields and rebuilds the
 * colour entries from the tree menu's colour submenu. "Add" closes the dialog only when the name
 * has text and sets `added`. "Cancel", or any other close, sets `canceled`. The caller runs
 * `showModal`, then reads `folderName` and `chosenColour` according to those two flags.
 */
#include "tree/TFrmAddFolder.h"

#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

// The form has a fixed border of 251 by 105 pixels and offers only a close button.
TFrmAddFolder::TFrmAddFolder(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAddFolder"), QStringLiteral("Add new foder"), Border::FixedCloseOnly, 251, 105,
               parent) {
    Label1 = new QLabel(QStringLiteral("Folder name : "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 9);
    edtname = new QLineEdit(this);
    edtname->setObjectName(QStringLiteral("edtname"));
    edtname->setGeometry(83, 7, 160, 21);
    // The buddy links the caption to the field, so that focus given to the caption goes to the
    // name field.
    Label1->setBuddy(edtname);
    edtname->setAccessibleName(QStringLiteral("Folder name"));

    Label2 = new QLabel(QStringLiteral("Folder color : "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 38);
    combocol = new QComboBox(this);
    combocol->setObjectName(QStringLiteral("combocol"));
    combocol->setGeometry(83, 34, 160, 22);
    combocol->setEditable(false);
    Label2->setBuddy(combocol);
    combocol->setAccessibleName(QStringLiteral("Folder color"));

    // The captions may be wider than the room left of the fields in the
    // platform's font: the fields then start after them, keeping their right edge.
    const int fieldLeft = std::max({83, Label1->x() + Label1->sizeHint().width() + 2,
                                    Label2->x() + Label2->sizeHint().width() + 2});
    // Suppose the first caption sits at x 8 with a hint of 90: fieldLeft is 100, so each field
    // gets width 143 and still ends at x 243. Otherwise both fields keep x 83 and width 160.
    edtname->setGeometry(fieldLeft, 7, 243 - fieldLeft, 21);
    combocol->setGeometry(fieldLeft, 34, 243 - fieldLeft, 22);

    pbottom = new ui::BottomPanel(this);
    pbottom->setObjectName(QStringLiteral("pbottom"));
    // The panel is anchored to the bottom edge of the 105-high form and spans its full width.
    pbottom->setGeometry(0, 105 - ui::BottomPanel::Height, 251, ui::BottomPanel::Height);
    spcancel = new ui::FlatButton(QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, pbottom);
    spcancel->setGeometry(89, 8, 73, 27);
    splog = new ui::FlatButton(QStringLiteral("splog"), QStringLiteral("Add"), ui::ButtonPicture::Add, pbottom);
    splog->setGeometry(172, 8, 73, 27);
    // Both buttons go through the guarded connection used across the ui layer.
    ui::connectGuarded(spcancel, &QToolButton::clicked, this, [this] { spcancelClick(); });
    ui::connectGuarded(splog, &QToolButton::clicked, this, [this] { splogClick(); });
    // Enter in the name acts as "Add".
    ui::connectGuarded(edtname, &QLineEdit::returnPressed, this, [this] { splogClick(); });
}

void TFrmAddFolder::showModal() {
    runModal(nullptr);
}

void TFrmAddFolder::refreshColors() {
    combocol->clear();
    if (!colourMenu_) return;
    for (const QAction* item : colourMenu_->actions()) {
        // Separators and items whose trimmed text is "-" are left out, so only real colours become
        // entries.
        if (item->isSeparator() || store::trimmed(item->text()) == QStringLiteral("-")) continue;
        // The '&' mnemonic marker is removed from the caption, and the item's data (the image
        // index) becomes the entry's data, which `chosenColour` reads back.
        combocol->addItem(item->icon(), QString(item->text()).remove(QLatin1Char('&')), item->data());
    }
}

QString TFrmAddFolder::folderName() const { return edtname->text(); }

std::optional<int> TFrmAddFolder::chosenColour() const {
    // An index of -1, as `FormShow` sets it, means no colour was chosen.
    if (combocol->currentIndex() < 0) return std::nullopt;
    return combocol->currentData().toInt();
}

void TFrmAddFolder::FormShow() {
    // The entries are rebuilt at every showing, so changes to the submenu since the last showing
    // appear.
    refreshColors();
    edtname->clear();
    // No entry starts selected.
    combocol->setCurrentIndex(-1);
    // Both flags are reset, so the outcome of an earlier showing does not carry over.
    canceled = false;
    added = false;
    edtname->setFocus();
}

void TFrmAddFolder::splogClick() {
    if (store::isBlank(edtname->text())) {
        ui::showMessage(QStringLiteral("Error"), QStringLiteral("You must choose a name for the new folder !"),
                        ui::Icon::Error);
        return;
    }
    // `added` is set before `close`, so `FormClose` does not also mark the dialog as cancelled.
    added = true;
    close();
}

void TFrmAddFolder::cancel() {
    // A hidden dialog is left alone, and its flags keep their last outcome.
    if (isVisible()) spcancelClick();
}

void TFrmAddFolder::spcancelClick() {
    canceled = true;
    close();
}

void TFrmAddFolder::FormClose() {
    // A close through the title bar, or any other close that did not come from "Add", counts as a
    // cancel.
    if (!added) canceled = true;
}
