#pragma once

#include "ui/Form.h"

class QPlainTextEdit;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// "Show description": a credential's whole description, read-only. Shown
// without waiting, but the main window stays disabled while it is up.
class TFrmShowDesc : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmShowDesc(QWidget* parent = nullptr);

    void setDescription(const QString& text);

    QPlainTextEdit* desc = nullptr;
    ui::BottomPanel* pbottom = nullptr;
    ui::FlatButton* spok = nullptr;

    void spokClick();

protected:
    void FormResize() override;
    void FormHide() override;
};
