#pragma once

#include "ui/Form.h"

class QCheckBox;
class QPushButton;

// "Configuration": start with the session, close to the tray, and the two
// whole-database copies.
class TFrmSet : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmSet(QWidget* parent = nullptr);

    QCheckBox* startup = nullptr;
    QCheckBox* ctray = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "Export Korvane DB"
    QPushButton* BitBtn1 = nullptr;  // "Import Korvane DB"
    QPushButton* Button1 = nullptr;  // "Apply"

    // The stored close-to-tray choice, read when the sign-in window shows.
    void loadTraySetting();
    // "On close minimize to tray."
    bool closeToTray() const;

    void Button1Click();
    void BitBtn2Click();
    void BitBtn1Click();

signals:
    void closeToTrayChanged(bool toTray);
    void exportRequested();
    void importRequested();

protected:
    void FormShow() override;
};
