#pragma once

#include "ui/Form.h"

class QLabel;

namespace ui {

class BusyBar;

// The small window a long wait shows: what is being done and a moving bar.
// It blocks every other window of the program while shown and cannot be
// closed by the person; whoever shows it hides it.
class BusyWindow : public Form {
    Q_OBJECT
public:
    explicit BusyWindow(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void advance();

protected:
    bool canClose() override { return false; }

private:
    QLabel* label_ = nullptr;
    BusyBar* bar_ = nullptr;
};

}  // namespace ui
