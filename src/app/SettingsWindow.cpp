/*
 * Builds the fixed-size Configuration window and moves its choices between the widgets and
 * storage. The constructor places the checkboxes, copy buttons and guard group at fixed pixel
 * positions, then puts the apply bar under the group's measured height. onShown pulls autostart
 * and guard values in on every show, and apply writes them back in order. The close-to-tray box is
 * loaded apart, by loadTraySetting, and each toggle is forwarded at once.
 */
#include "app/SettingsWindow.h"

#include "app/AutoStart.h"
#include "app/EscapeCloses.h"
#include "app/GuardSettingsGroup.h"
#include "app/Settings.h"
#include "ui/BottomPanel.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <functional>

namespace {

// Windows starts programs with the user's logon; elsewhere the desktop
// session's autostart entry does it when the person logs in, and the
// caption says so in words that fit the box.
#ifdef Q_OS_WIN
const QString startWithSessionCaption = QStringLiteral("Start Korvane Keyfold with Windows.");
#else
const QString startWithSessionCaption = QStringLiteral("Start Korvane Keyfold when I log in.");
#endif

}  // namespace

SettingsWindow::SettingsWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmSet"), QStringLiteral("Configuration"), Border::FixedCloseOnly, 288, 145,
               parent) {
    startWithSession_ = new QCheckBox(startWithSessionCaption, this);
    startWithSession_->setObjectName(QStringLiteral("startup"));
    startWithSession_->setGeometry(8, 8, 265, 17);

    closeToTray_ = new QCheckBox(QStringLiteral("On close minimize to tray."), this);
    closeToTray_->setObjectName(QStringLiteral("ctray"));
    closeToTray_->setGeometry(8, 31, 265, 17);
    // Checked by default to match the stored default "1"; loadTraySetting only ever clears it.
    closeToTray_->setChecked(true);
    connect(closeToTray_, &QCheckBox::toggled, this, &SettingsWindow::closeToTrayChanged);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Panel1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(8, 54, 272, 6);

    buildCopyButtons();

    // The window grows to fit the group in the face and scale in use.
    guardSettings_ = new GuardSettingsGroup(this);
    guardSettings_->ensurePolished();  // the style's metrics decide the rows' heights
    // A top of 104 sits 6 pixels under the copy buttons (66 + 32); only the height comes from the
    // group itself.
    guardSettings_->setGeometry(8, 104, 272, guardSettings_->sizeHint().height());
    connect(guardSettings_, &GuardSettingsGroup::restoreRequested, this, &SettingsWindow::restoreRequested);
    // bottom() is the group's last pixel row, so a group 120 high gives 104 + 120 - 1 = 223, and
    // the bar starts at 230.
    buildApplyBar(guardSettings_->geometry().bottom() + 7);
    app::closeOnEscape(this);
}

void SettingsWindow::buildCopyButtons() {
    auto add = [this](const char* name, ui::ButtonPicture picture, const char* caption, int left,
                      std::function<void()> onClick) {
        auto* button = new QPushButton(ui::buttonIcon(picture), QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 66, 135, 32);
        ui::connectGuarded(button, &QPushButton::clicked, this, std::move(onClick));
    };
    add("BitBtn2", ui::ButtonPicture::Export, "Export Korvane DB", 7, [this] { emit exportRequested(); });
    add("BitBtn1", ui::ButtonPicture::Import, "Import Korvane DB", 146, [this] { emit importRequested(); });
}

void SettingsWindow::buildApplyBar(int top) {
    setFixedSize(288, top + ui::BottomPanel::Height);
    auto* bar = new ui::BottomPanel(this);
    bar->setGeometry(0, top, 288, ui::BottomPanel::Height);
    auto* applyButton = new QPushButton(QStringLiteral("Apply"), bar);
    applyButton->setObjectName(QStringLiteral("Button1"));
    applyButton->setGeometry(182, 8, 99, 27);
    ui::connectGuarded(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // Makes Apply the button Enter presses; nothing is given for the second slot.
    setKeyButtons(applyButton, nullptr);
}

void SettingsWindow::onShown() {
    startWithSession_->setChecked(app::isAutoStart(app::autoStartName));
    // Stored guard values are read again on every show, so edits left behind with Escape or the
    // close box are discarded.
    guardSettings_->load(app::readSettings(core::GuardSettings::from));
    startWithSession_->setFocus();
}

// Steps run in order and stop at the first throw: a failed tray or guard write leaves autostart
// already changed, the signal unsent and the window still shown.
void SettingsWindow::apply() {
    if (startWithSession_->isChecked())
        app::setAutoStart(app::autoStartName, QCoreApplication::applicationFilePath());
    else
        app::removeAutoStart(app::autoStartName);
    app::writeTraySetting(closeToTray_->isChecked());
    const core::GuardSettings guard = guardSettings_->values();
    app::writeSettings([&guard](QSettings& settings) { guard.writeTo(settings); });
    emit guardSettingsApplied(guard);
    hide();
}

void SettingsWindow::loadTraySetting() {
    // Only an explicit "0" clears the box; any other stored value leaves it checked.
    if (app::readTraySetting() == QStringLiteral("0")) closeToTray_->setChecked(false);
}

bool SettingsWindow::closeToTray() const { return closeToTray_->isChecked(); }
