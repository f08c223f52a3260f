#pragma once

#include "ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
namespace ui {
class FlatButton;
}  // namespace ui

// The door of the program and its main window: closing it ends the program.
class TFrmLogin : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* parent = nullptr);

    QLineEdit* edtuser = nullptr;
    QLineEdit* edtpwd = nullptr;
    QCheckBox* session = nullptr;
    QLabel* createacc = nullptr;
    ui::FlatButton* spconf = nullptr;
    ui::FlatButton* spcancel = nullptr;
    ui::FlatButton* splog = nullptr;

    // "Keep this session alive (could be a risk)".
    bool keepSessionAlive() const;

    void splogClick();
    void createaccClick();
    void spconfClick();
    void spcancelClick();

signals:
    // The account was checked; whoever holds sessions opens this one.
    void signedIn(const QString& userName, const QString& key);
    void newProfileRequested();
    void settingsRequested();
    void keepSessionChanged(bool keep);

protected:
    void FormShow() override;
    void FormResize() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBottomBar();
};
