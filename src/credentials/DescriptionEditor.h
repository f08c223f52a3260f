#pragma once

#include "ui/Form.h"

#include <optional>

class QPlainTextEdit;

// "Edit description": edits a credential's description, modally.
class DescriptionEditor : public ui::Form {
    Q_OBJECT
public:
    explicit DescriptionEditor(QWidget* parent = nullptr);

    // Shows `current` for editing over the main window and returns once the
    // window is hidden: the edited text (lines separated by CR LF) after
    // "Apply", nothing after "Cancel", Escape, the close box or the end of
    // the session.
    std::optional<QString> edit(const QString& current);
    // Leaves as "Cancel" does.
    void cancel();

protected:
    void onShown() override;

private:
    QPlainTextEdit* editor_ = nullptr;
};
