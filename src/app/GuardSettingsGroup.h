#pragma once

#include "core/GuardSettings.h"

#include <QGroupBox>

class QPushButton;
class QSpinBox;

// The settings window's "Protection" group: clipboard delay, inactivity
// timeout and the number of automatic backups, plus restoring a backup.
class GuardSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit GuardSettingsGroup(QWidget* parent = nullptr);

    void load(const core::GuardSettings& settings);
    core::GuardSettings values() const;

signals:
    void restoreRequested();

private:
    QSpinBox* clipboardSeconds_;
    QSpinBox* inactivityMinutes_;
    QSpinBox* backupsKept_;
    QPushButton* restoreBackup_;
};
