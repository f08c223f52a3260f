/*
 * Builds the modal dialog that asks for a new folder's name and colour and hands the answer back
 * through ask. The constructor lays out a name field and a colour list above a bottom bar with
 * Cancel and Add. onShown refills the colours from the menu given to setColourMenu and clears the
 * previous answer. Add accepts only a name that has some character coded above 32, and ask turns
 * an accepted run into a NewFolder.
 */
#include "tree/FolderDialog.h"

#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/LabelledField.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
// Client area size; the bottom bar's position and the grid's margins are measured from it.
constexpr int clientWidth = 251;
constexpr int clientHeight = 105;
}  // namespace

FolderDialog::FolderDialog(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAddFolder"), QStringLiteral("Add new foder"), Border::FixedCloseOnly, clientWidth,
               clientHeight, parent) {
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("edtname"));
    colourBox_ = new QComboBox(this);
    colourBox_->setObjectName(QStringLiteral("combocol"));
    colourBox_->setEditable(false);
    placeFields();

    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    // Spans the full width along the bottom edge. placeFields leaves the same height free as its
    // bottom margin.
    bottom->setGeometry(0, clientHeight - ui::BottomPanel::Height, clientWidth, ui::BottomPanel::Height);
    auto* cancelButton = ui::addBarButton(
        bottom, {QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {89, 8, 73, 27}},
        this, [this] { close(); });
    auto* addButton = ui::addBarButton(
        bottom, {QStringLiteral("splog"), QStringLiteral("Add"), ui::ButtonPicture::Add, {172, 8, 73, 27}}, this,
        [this] { add(); });
    setKeyButtons(addButton, cancelButton);
}

// The fields keep their place (left edge 83, right edge 243) while the
// captions fit left of them; a wider platform font moves the fields' left
// edge instead of covering the captions.
void FolderDialog::placeFields() {
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);  // the window keeps its described size
    // A right margin of 251 - 243 = 8 puts the fields' right edge at 243. The bottom margin keeps
    // the rows off the bar.
    grid->setContentsMargins(8, 7, clientWidth - 243, ui::BottomPanel::Height);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // With no spacing between the columns, 8 + 75 puts the fields' left edge at 83, unless a
    // caption needs more width.
    grid->setColumnMinimumWidth(0, 83 - 8);
    nameEdit_->setFixedHeight(21);
    colourBox_->setFixedHeight(22);
    struct Row {
        QString captionName;
        QString caption;
        QWidget* field;
    };
    const Row rows[] = {{QStringLiteral("Label1"), QStringLiteral("Folder name : "), nameEdit_},
                        {QStringLiteral("Label2"), QStringLiteral("Folder color : "), colourBox_}};
    int row = 0;
    for (const Row& each : rows) {
        QLabel* caption = ui::addCaption(this, each.caption, {}, each.field);
        caption->setObjectName(each.captionName);
        grid->addWidget(caption, row, 0, Qt::AlignVCenter);
        grid->addWidget(each.field, row, 1);
        ++row;
    }
    // The empty row below the fields takes all spare height, so the two rows stay at the top.
    grid->setRowStretch(row, 1);
}

std::optional<NewFolder> FolderDialog::ask(const QWidget* owner) {
    if (runModal(owner) != ui::ModalResult::Accepted) return std::nullopt;
    const int entry = colourBox_->currentIndex();
    // onShown leaves no colour chosen (index -1), so a folder added without picking one gets
    // colour 0. Otherwise the value is the data carried over from the menu action.
    return NewFolder{nameEdit_->text(), entry < 0 ? 0 : colourBox_->itemData(entry).toInt()};
}

void FolderDialog::cancel() {
    // Closes only a dialog that is visible, so a call while nothing is shown has no effect.
    if (isVisible()) close();
}

void FolderDialog::setColourMenu(QMenu* colours) { colourMenu_ = colours; }

void FolderDialog::refreshColours() {
    colourBox_->clear();
    if (!colourMenu_) return;
    for (const QAction* item : colourMenu_->actions()) {
        // Separators can be real separator actions or items captioned "-"; both are left out of
        // the list.
        if (item->isSeparator() || store::trimmed(item->text()) == QStringLiteral("-")) continue;
        // Ampersands mark shortcut letters in menu captions and are removed before the captions
        // appear in the list.
        colourBox_->addItem(item->icon(), QString(item->text()).remove(QLatin1Char('&')), item->data());
    }
}

void FolderDialog::onShown() {
    refreshColours();
    nameEdit_->clear();
    colourBox_->setCurrentIndex(-1);
    nameEdit_->setFocus();
}

void FolderDialog::add() {
    if (store::isBlank(nameEdit_->text())) {
        ui::showMessage(QStringLiteral("Error"), QStringLiteral("You must choose a name for the new folder !"),
                        ui::Icon::Error);
        // Returning without accept keeps the dialog open for another try.
        return;
    }
    accept();
}
