#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
namespace ui {
class StrengthBar;
}  // namespace ui

namespace accounts {

// The strength line under a new account password, with the sentence that
// says how many of its characters protect the account: the account's digest
// covers only the first half of the password, so only that half is judged.
// It refuses nothing.
class AccountPasswordStrength : public QObject {
    Q_OBJECT
public:
    // Follows `password`; the bar sits at `captionLeft`, the line at the
    // edit's left edge, the sentence below both, `width` wide.
    AccountPasswordStrength(QLineEdit* password, int captionLeft, int top, int width);

    // The height the bar, line and sentence take below `top`.
    static constexpr int Height = 46;

private:
    void update();

    QLineEdit* password_;
    ui::StrengthBar* bar_;
    QLabel* line_;
    QLabel* sentence_;
};

}  // namespace accounts
