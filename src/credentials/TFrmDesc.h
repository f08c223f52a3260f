#pragma once

#include "ui/Form.h"

class QPlainTextEdit;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// "Edit description": edits a credential's description, modally. The caller
// reads `canceled` and the text after the window has closed.
class TFrmDesc : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmDesc(QWidget* parent = nullptr);

    void setDescription(const QString& text);
    QString description() const;  // lines separated by CR LF
    // Shows the window and returns once it is hidden again.
    void showModal();
    // Leaves as "Cancel" does.
    void cancel();

    bool canceled = false;

    QPlainTextEdit* desc = nullptr;
    ui::BottomPanel* pbottom = nullptr;
    ui::FlatButton* SpeedButton1 = nullptr;
    ui::FlatButton* splog = nullptr;

    void SpeedButton1Click();
    void splogClick();

protected:
    void FormShow() override;
    void FormHide() override;
    bool FormCloseQuery() override;

signals:
    void hidden();
};
