#pragma once

#include "ui/Form.h"

class QCheckBox;
class QLineEdit;
namespace ui {
class FlatButton;
class LinkLabel;
}  // namespace ui

// The door of the program and its main window: closing it ends the program.
class SignInWindow : public ui::Form {
    Q_OBJECT
public:
    explicit SignInWindow(QWidget* parent = nullptr);

    // "Keep this session alive (could be a risk)".
    bool keepSessionAlive() const;

signals:
    // The account was checked; whoever holds sessions opens this one.
    void signedIn(const QString& userName, const QString& key);
    void newProfileRequested();
    void settingsRequested();
    void keepSessionChanged(bool keep);

protected:
    void onShown() override;
    void onResized() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFields();
    void buildBottomBar();
    void widenForKeepSessionCaption();
    void signIn();
    void openNewProfile();

    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QCheckBox* keepSessionBox_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QWidget* quitButton_ = nullptr;
    QWidget* signInButton_ = nullptr;
    ui::LinkLabel* newAccountLink_ = nullptr;
};
