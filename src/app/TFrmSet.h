#pragma once

#include "app/GuardSettings.h"
#include "ui/Form.h"

class QCheckBox;
class QPushButton;
class GuardSettingsGroup;

// "Configuration": start with the session, close to the tray, the two
// whole-database copies, and below them the protection settings.
class TFrmSet : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmSet(QWidget* parent = nullptr);

    QCheckBox* startup = nullptr;
    QCheckBox* ctray = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "Export Korvane DB"
    QPushButton* BitBtn1 = nullptr;  // "Import Korvane DB"
    QPushButton* Button1 = nullptr;  // "Apply"
    GuardSettingsGroup* guardSettings = nullptr;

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
    void restoreRequested();
    void guardSettingsApplied(const app::GuardSettings& settings);

protected:
    void FormShow() override;
};
