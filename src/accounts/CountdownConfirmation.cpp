/*
 * Runs an application-modal yes-or-no question whose Yes button stays disabled for ten seconds.
 * ask stores the mode and title, sets the warning and runs the window modally over the main
 * window. onShown puts in the user's name, fits the wording, resets the count and starts the
 * one-second timer, and tickCountdown counts down until Yes is enabled. agree runs the account
 * deletion when asked to and then accepts; refuse and cancel only hide the window without
 * accepting.
 */
#include "accounts/CountdownConfirmation.h"

#include "store/Session.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int countdownSeconds = 10;
constexpr int clientWidth = 293;
constexpr int clientHeight = 139;
constexpr int warningHeight = 81;
constexpr int barTop = 98;

// yesCaption(10) is "Yes (10)"; at zero or below it is plain "Yes".
QString yesCaption(int secondsLeft) {
    return secondsLeft > 0 ? QStringLiteral("Yes (") + QString::number(secondsLeft) + QStringLiteral(")")
                           : QStringLiteral("Yes");
}
}  // namespace

CountdownConfirmation::CountdownConfirmation(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmDelete"), QString(), Border::FixedNoButtons, clientWidth, clientHeight, parent) {
    auto* warningSign = new QLabel(this);
    warningSign->setObjectName(QStringLiteral("Image1"));
    warningSign->setPixmap(ui::warningSign());
    warningSign->setGeometry(8, 8, 32, 32);
    warningLabel_ = new QLabel(this);
    warningLabel_->setObjectName(QStringLiteral("Label1"));
    warningLabel_->setWordWrap(true);
    warningLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warningLabel_->setGeometry(46, 8, 239, warningHeight);

    bottom_ = new ui::BottomPanel(this);
    bottom_->setObjectName(QStringLiteral("pbottom"));
    bottom_->setGeometry(0, barTop, clientWidth, clientHeight - barTop);
    noWayButton_ = ui::addBarButton(
        bottom_, {QStringLiteral("SpeedButton1"), QStringLiteral("No way"), ui::ButtonPicture::NoWay, {120, 8, 81, 27}},
        this, [this] { refuse(); });
    yesButton_ = ui::addBarButton(
        bottom_, {QStringLiteral("spok"), yesCaption(countdownSeconds), ui::ButtonPicture::Yes, {207, 8, 81, 27}},
        this, [this] { agree(); });
    // Disabled from the start; onShown disables it again on every showing, since an earlier
    // question may have left it enabled.
    yesButton_->setEnabled(false);

    countdownTimer_ = new QTimer(this);
    countdownTimer_->setObjectName(QStringLiteral("Timer"));
    countdownTimer_->setInterval(1000);
    ui::connectGuarded(countdownTimer_, &QTimer::timeout, this, [this] { tickCountdown(); });
}

bool CountdownConfirmation::confirm(const QString& warning, const QString& ownTitle) {
    return ask(warning, ownTitle, false);
}

bool CountdownConfirmation::confirmAccountDeletion(const QString& warning) { return ask(warning, QString(), true); }

bool CountdownConfirmation::ask(const QString& warning, const QString& ownTitle, bool deletesAccount) {
    deletesAccount_ = deletesAccount;
    ownTitle_ = ownTitle;
    warningLabel_->setText(warning);
    // True only when the modal run ends Accepted, which in this class only agree() requests,
    // through accept().
    return runModal(ui::mainWindow()) == ui::ModalResult::Accepted;
}

void CountdownConfirmation::onShown() {
    const QString user = store::Session::instance().userName();
    setWindowTitle(ownTitle_.isEmpty() ? QStringLiteral("Delete ") + user + QStringLiteral(" account.") : ownTitle_);
    QString text = warningLabel_->text();
    const qsizetype at = text.indexOf(QStringLiteral("%ACCOUNT%"));
    // 9 is the length of "%ACCOUNT%". Only the first occurrence is replaced, and a text without it
    // keeps its wording.
    if (at >= 0) warningLabel_->setText(text.replace(at, 9, user));
    fitWording();
    // The count restarts at ten on every showing, so each new question waits the full ten seconds
    // again.
    secondsLeft_ = countdownSeconds;
    yesButton_->setText(yesCaption(secondsLeft_));
    yesButton_->setEnabled(false);
    countdownTimer_->start();
    // Enter answers the focused button; the safe answer comes first.
    noWayButton_->setFocus();
}

// A warning of its own is shown whole, however long it is at the font and
// scale of the day; the account's deletion and the import keep their size.
void CountdownConfirmation::fitWording() {
    // For example, a label that needs 120 pixels at its 239 width grows by 39, which moves the
    // bottom bar to 137 and makes the window 178 high; a shorter text never shrinks the label
    // below 81.
    const int needed = ownTitle_.isEmpty() ? warningHeight
                                           : std::max(warningHeight, warningLabel_->heightForWidth(warningLabel_->width()));
    const int grown = needed - warningHeight;
    warningLabel_->resize(warningLabel_->width(), needed);
    bottom_->move(0, barTop + grown);
    setFixedSize(clientWidth, clientHeight + grown);
}

void CountdownConfirmation::onHidden() { countdownTimer_->stop(); }

void CountdownConfirmation::tickCountdown() {
    --secondsLeft_;
    yesButton_->setText(yesCaption(secondsLeft_));
    // Reached after ten ticks; the timer stops here so the count never goes below zero.
    if (secondsLeft_ <= 0) {
        yesButton_->setEnabled(true);
        countdownTimer_->stop();
    }
}

void CountdownConfirmation::refuse() { hide(); }

void CountdownConfirmation::agree() {
    // With no deletion callback set, the confirmation is accepted without deleting anything.
    if (deletesAccount_ && deleteAccount_) {
        deleteAccount_();
        // The deletion may have called the answer off (cancel()).
        if (!isVisible()) return;
    }
    accept();
}

void CountdownConfirmation::cancel() {
    // Does nothing when the window is not on screen, so it can be called whether or not a question
    // is pending.
    if (isVisible()) refuse();
}

// Neither the title bar nor the system may close it: only the buttons answer.
bool CountdownConfirmation::canClose() { return false; }

void CountdownConfirmation::keyPressEvent(QKeyEvent* event) {
    // No key stands for an answer here; the countdown is the point.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}
