/*
 * A fixed-size modal window for editing a credential's description. edit() loads the text into the
 * memo, runs the window modally over the main window, then reads the memo back and clears it
 * before returning. Apply accepts, while Cancel only hides, so edit() tells the two apart by the
 * modal result. A Ctrl+Enter action clicks Apply because a plain Enter stays in the memo.
 */
#include "credentials/DescriptionEditor.h"

#include "credentials/MemoText.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"

#include <QAction>
#include <QPlainTextEdit>

DescriptionEditor::DescriptionEditor(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmDesc"), QStringLiteral("Edit description"), Border::FixedNoButtons, 253, 160,
               parent) {
    editor_ = credentials::addDescriptionMemo(this);
    editor_->setGeometry(4, 4, 244, 109);

    auto* bar = new ui::BottomPanel(this);
    bar->setGeometry(0, 119, 253, ui::BottomPanel::Height);
    auto* cancelButton = ui::addBarButton(
        bar, {QStringLiteral("SpeedButton1"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {94, 8, 73, 27}},
        this, [this] { cancel(); });
    auto* applyButton = ui::addBarButton(
        bar, {QStringLiteral("splog"), QStringLiteral("Apply"), ui::ButtonPicture::Apply, {173, 8, 73, 27}}, this,
        [this] { accept(); });
    // Enter starts a new line of the description; Ctrl+Enter applies it.
    setKeyButtons(applyButton, cancelButton);
    auto* applyKeys = new QAction(this);
    // Both Return and the keypad Enter count when held with Ctrl, so either Enter key applies.
    applyKeys->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    applyKeys->setShortcutContext(Qt::WindowShortcut);
    connect(applyKeys, &QAction::triggered, applyButton, &QAbstractButton::click);
    addAction(applyKeys);
}

std::optional<QString> DescriptionEditor::edit(const QString& current) {
    credentials::setMemoText(editor_, current);
    // Only an explicit accept counts as applied. Any other end of the modal run, including
    // cancel() hiding the window, gives nothing back.
    const bool applied = runModal(ui::mainWindow()) == ui::ModalResult::Accepted;
    const QString edited = credentials::memoText(editor_);
    // The description may hold a secret: it does not stay behind in the
    // hidden window.
    editor_->clear();
    if (!applied) return std::nullopt;
    return edited;
}

void DescriptionEditor::onShown() { editor_->setFocus(); }

void DescriptionEditor::cancel() { hide(); }
