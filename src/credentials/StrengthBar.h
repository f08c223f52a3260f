#pragma once

#include "credentials/PasswordStrength.h"

#include <QWidget>

// A thin bar under the password field: filled in proportion to the bits, up
// to the very strong mark, and coloured by the strength word.
class StrengthBar : public QWidget {
    Q_OBJECT
public:
    explicit StrengthBar(QWidget* parent = nullptr);
    void setStrength(const credentials::PasswordStrength& strength);
    const credentials::PasswordStrength& strength() const { return strength_; }
    static QColor colourOf(credentials::PasswordStrength::Level level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    credentials::PasswordStrength strength_;
};
