/*
 * Builds the configuration window and applies its choices. The constructor lays out the two
 * checkboxes, the export and import buttons, and the guard-settings group, whose height is known
 * only after polishing; that height sets the window's height and where the bottom bar sits.
 * FormShow reloads the auto-start box and the group from storage on every show. Apply stores the
 * auto-start choice, the tray choice and the guard settings, emits guardSettingsApplied and hides
 * the window. Export, import and restore are only passed on as signals.
 */
#include "app/TFrmSet.h"

#include "app/AutoStart.h"
#include "app/GuardSettingsGroup.h"
#include "app/Settings.h"
#include "ui/BottomPanel.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>

TFrmSet::TFrmSet(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmSet"), QStringLiteral("Configuration"), Border::FixedCloseOnly, 288, 145,
               parent) {
    startup = new QCheckBox(QStringLiteral("Start Korvane Keyfold with Windows."), this);
    startup->setObjectName(QStringLiteral("startup"));
    startup->setGeometry(8, 8, 265, 17);

    ctray = new QCheckBox(QStringLiteral("On close minimize to tray."), this);
    ctray->setObjectName(QStringLiteral("ctray"));
    ctray->setGeometry(8, 31, 265, 17);
    // Checked by default, so a missing stored value means closing to the tray; only
    // loadTraySetting unchecks it.
    ctray->setChecked(true);
    // Every toggle is signalled at once, before Apply is pressed.
    connect(ctray, &QCheckBox::toggled, this, &TFrmSet::closeToTrayChanged);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Panel1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(8, 54, 272, 6);

    BitBtn2 = new QPushButton(ui::buttonIcon(ui::ButtonPicture::Export), QStringLiteral("Export Korvane DB"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(7, 66, 135, 32);
    BitBtn1 = new QPushButton(ui::buttonIcon(ui::ButtonPicture::Import), QStringLiteral("Import Korvane DB"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(146, 66, 135, 32);

    // The window grows to fit the group in the face and scale in use.
    guardSettings = new GuardSettingsGroup(this);
    guardSettings->ensurePolished();  // the style's metrics decide the rows' heights
    // The sizeHint is read only after ensurePolished, because the style decides the rows' heights.
    guardSettings->setGeometry(8, 104, 272, guardSettings->sizeHint().height());
    connect(guardSettings, &GuardSettingsGroup::restoreRequested, this, &TFrmSet::restoreRequested);
    // QRect::bottom() is top plus height minus one: a hint of 120 gives 223, so the bar starts at
    // 230 and the window is 271 high.
    const int bottomTop = guardSettings->geometry().bottom() + 7;
    setFixedSize(288, bottomTop + 41);

    auto* bottom = new ui::BottomPanel(this);
    bottom->setGeometry(0, bottomTop, 288, 41);
    Button1 = new QPushButton(QStringLiteral("Apply"), bottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(182, 8, 99, 27);

    ui::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFrmSet::FormShow() {
    // The auto-start entry is re-read on each show, so the box shows the stored entry rather than
    // an unapplied click.
    startup->setChecked(app::isAutoStart(app::autoStartName));
    guardSettings->load(app::GuardSettings::read());
}

void TFrmSet::Button1Click() {
    // Each Apply sets or removes the entry to match the box, pointing at the running executable's
    // path.
    if (startup->isChecked())
        app::setAutoStart(app::autoStartName, QCoreApplication::applicationFilePath());
    else
        app::removeAutoStart(app::autoStartName);
    app::writeTraySetting(ctray->isChecked());
    const app::GuardSettings guard = guardSettings->values();
    // Written before the signal is emitted, so anything that reads the stored settings on
    // receiving it gets the new values.
    guard.write();
    emit guardSettingsApplied(guard);
    hide();
}

void TFrmSet::BitBtn2Click() { emit exportRequested(); }

void TFrmSet::BitBtn1Click() { emit importRequested(); }

void TFrmSet::loadTraySetting() {
    // Only the exact text "0" unchecks the box; any other stored value leaves the default.
    if (app::readTraySetting() == QStringLiteral("0")) ctray->setChecked(false);
}

bool TFrmSet::closeToTray() const { return ctray->isChecked(); }
