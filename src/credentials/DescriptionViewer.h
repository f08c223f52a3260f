#pragma once

#include "ui/Form.h"

class QPlainTextEdit;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// "Show description": a credential's whole description, read-only. Shown
// without waiting, but the main window stays disabled while it is up.
class DescriptionViewer : public ui::Form {
    Q_OBJECT
public:
    explicit DescriptionViewer(QWidget* parent = nullptr);

    // Shows `description` centred over `owner`.
    void showDescription(const QString& description, const QWidget* owner);

protected:
    void onShown() override;
    void onResized() override;
    void onHidden() override;

private:
    QPlainTextEdit* viewer_ = nullptr;
    ui::BottomPanel* bottomBar_ = nullptr;
    ui::FlatButton* okButton_ = nullptr;
};
