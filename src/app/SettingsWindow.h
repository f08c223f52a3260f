#pragma once

#include "core/GuardSettings.h"
#include "ui/Form.h"

class QCheckBox;
class QPushButton;
class GuardSettingsGroup;

// "Configuration": start with the session, close to the tray, the two
// whole-database copies, and below them the protection settings.
// Enter applies; Escape closes the window as its close box does, without
// writing anything.
class SettingsWindow : public ui::Form {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // The stored close-to-tray choice, read when the sign-in window shows.
    void loadTraySetting();
    // "On close minimize to tray."
    bool closeToTray() const;

signals:
    void closeToTrayChanged(bool toTray);
    void exportRequested();
    void importRequested();
    void restoreRequested();
    void guardSettingsApplied(const core::GuardSettings& settings);

protected:
    void onShown() override;

private:
    void buildCopyButtons();
    void buildApplyBar(int top);
    void apply();

    QCheckBox* startWithSession_ = nullptr;
    QCheckBox* closeToTray_ = nullptr;
    GuardSettingsGroup* guardSettings_ = nullptr;
};
