/*
 * Builds the Protection group box: three labelled spin boxes and a button whose click is
 * re-emitted as restoreRequested. load() copies settings into the boxes and values() reads them
 * back; the group stores nothing else.
 */
#include "app/GuardSettingsGroup.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The special value text replaces the number shown when the box sits at its minimum, so with a
// minimum of 0 the value 0 reads "Never".
QSpinBox* numberBox(const char* name, int lowest, int highest, const QString& zeroText, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(lowest, highest);
    box->setSpecialValueText(zeroText);
    return box;
}

}  // namespace

GuardSettingsGroup::GuardSettingsGroup(QWidget* parent) : QGroupBox(QStringLiteral("Protection"), parent) {
    setObjectName(QStringLiteral("guardSettings"));
    using core::GuardSettings;
    const QString never = QStringLiteral("Never");
    clipboardSeconds_ = numberBox("clipboardSeconds", 0, GuardSettings::maxClipboardSeconds, never, this);
    inactivityMinutes_ = numberBox("inactivityMinutes", 0, GuardSettings::maxInactivityMinutes, never, this);
    // Empty text leaves the minimum of 1 shown as a plain number.
    backupsKept_ = numberBox("backupsKept", 1, GuardSettings::maxBackupsKept, QString(), this);
    restoreBackup_ = new QPushButton(QStringLiteral("Restore a backup"), this);
    restoreBackup_->setObjectName(QStringLiteral("restoreBackup"));

    auto* form = new QFormLayout(this);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Rows made from text give each label its field as buddy: screen readers
    // and tests find the fields by their labels.
    form->addRow(QStringLiteral("Clear the clipboard after (s):"), clipboardSeconds_);
    form->addRow(QStringLiteral("Log off when idle for (min):"), inactivityMinutes_);
    form->addRow(QStringLiteral("Automatic backups kept:"), backupsKept_);
    form->addRow(restoreBackup_);
    // The group only reports the click; whoever listens does the restoring.
    connect(restoreBackup_, &QPushButton::clicked, this, &GuardSettingsGroup::restoreRequested);
}

// QSpinBox clamps a value outside its range to the nearest limit rather than rejecting it.
void GuardSettingsGroup::load(const core::GuardSettings& settings) {
    clipboardSeconds_->setValue(settings.clipboardSeconds);
    inactivityMinutes_->setValue(settings.inactivityMinutes);
    backupsKept_->setValue(settings.backupsKept);
}

core::GuardSettings GuardSettingsGroup::values() const {
    core::GuardSettings settings;
    settings.clipboardSeconds = clipboardSeconds_->value();
    settings.inactivityMinutes = inactivityMinutes_->value();
    settings.backupsKept = backupsKept_->value();
    return settings;
}
