#pragma once

#include "ui/Form.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class StrengthBar;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// "Add Credentials": a new credential for the open key file, with the
// password generator. Created once; the generator keeps its settings from
// one showing to the next, the four fields are emptied at each.
class TFrmAddPwd : public ui::Form {
    Q_OBJECT
public:
    struct NewCredential {
        QString user, password, url, description;
    };

    explicit TFrmAddPwd(QWidget* parent = nullptr);

    // Shows the dialog over `owner`; "Add" hands the typed credential to
    // `add`, which stores it (an error keeps the dialog open), then hides.
    void startNew(const QWidget* owner, std::function<void(const NewCredential&)> add);
    // "Edit Credentials": the dialog filled with a credential's values; its
    // main button hands all four fields back to `apply`.
    void startEdit(const QWidget* owner, const NewCredential& current, std::function<void(const NewCredential&)> apply);
    // Hides the dialog; what was typed is dropped.
    void cancel();

    QFrame* genbox = nullptr;
    QLabel* Label3 = nullptr;
    QSpinBox* splen = nullptr;
    QCheckBox* cnum = nullptr;
    QCheckBox* clower = nullptr;
    QCheckBox* cupper = nullptr;
    QCheckBox* csymb = nullptr;
    QCheckBox* clookalike = nullptr;
    ui::FlatButton* spgen = nullptr;
    QLabel* ImgPwd = nullptr;
    QLabel* Label5 = nullptr;
    QPlainTextEdit* desc = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* edtuser = nullptr;
    ui::FlatButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtpwd = nullptr;
    ui::FlatButton* sppaste = nullptr;
    QLabel* lblstrength = nullptr;
    StrengthBar* strengthBar = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edturl = nullptr;
    ui::FlatButton* SpeedButton2 = nullptr;
    ui::BottomPanel* pbottom = nullptr;
    ui::FlatButton* spcancel = nullptr;
    ui::FlatButton* splog = nullptr;

    void spgenClick();
    void SpeedButton1Click();
    void sppasteClick();
    void SpeedButton2Click();
    void spcancelClick();
    void splogClick();

protected:
    void FormShow() override;
    void FormResize() override;

private:
    void buildGenerator();
    void buildFields();
    void buildBottom();
    void fitToFont();
    QCheckBox* addClass(const char* name, const char* caption, int top, bool checked);
    QLineEdit* addField(const char* name, const char* caption, int top, QLabel** label);
    ui::FlatButton* addPasteButton(const char* name, int top, QLineEdit* field);
    void start(const QWidget* owner, std::function<void(const NewCredential&)> done);
    void updateStrength();

    std::function<void(const NewCredential&)> add_;
    QString generated_;
    int generatedAlphabetSize_ = 0;
};
