/*
 * Confirmation window for deleting the account. Its "Yes" button is disabled for a ten-second
 * countdown driven by a one-second timer. `FormShow` resets the countdown and the `canceled` flag
 * on every show, and fills the user name into the title and the message. The window closes only
 * through its two buttons or `cancel`: `FormCloseQuery` accepts a close only while
 * `closeThroughButton` runs, and Escape is swallowed. After `showModal` returns, the caller reads
 * `canceled`.
 */
#include "accounts/TFrmDelete.h"

#include "store/Session.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
constexpr int countdownSeconds = 10;
}  // namespace

TFrmDelete::TFrmDelete(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmDelete"), QString(), Border::FixedNoButtons, 293, 139, parent) {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ui::warningSign());
    Image1->setGeometry(8, 8, 32, 32);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(46, 8, 239, 81);

    auto* bottom = new ui::BottomPanel(this);
    bottom->setObjectName(QStringLiteral("pbottom"));
    bottom->setGeometry(0, 98, 293, 41);
    SpeedButton1 = new ui::FlatButton(QStringLiteral("SpeedButton1"), QStringLiteral("No way"),
                                      ui::ButtonPicture::NoWay, bottom);
    SpeedButton1->setGeometry(120, 8, 81, 27);
    spok = new ui::FlatButton(QStringLiteral("spok"), QStringLiteral("Yes (10)"), ui::ButtonPicture::Yes, bottom);
    spok->setGeometry(207, 8, 81, 27);
    spok->setEnabled(false);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    ui::connectGuarded(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connectGuarded(spok, &QToolButton::clicked, this, [this] { spokClick(); });
}

void TFrmDelete::showModal() {
    runModal(ui::mainWindow());
}

void TFrmDelete::FormShow() {
    const QString user = store::Session::instance().userName();
    setWindowTitle(QStringLiteral("Delete ") + user + QStringLiteral(" account."));
    QString text = Label1->text();
    // `9` is the length of `%ACCOUNT%`; only its first occurrence is replaced.
    const qsizetype at = text.indexOf(QStringLiteral("%ACCOUNT%"));
    if (at >= 0) Label1->setText(text.replace(at, 9, user));
    Timer->start();
    spok->setText(QStringLiteral("Yes (10)"));
    spok->setEnabled(false);
    canceled = false;
    i = countdownSeconds;
}

void TFrmDelete::TimerTimer() {
    // Trace: `i` goes 10 → 9 on the first tick, showing "Yes (9)". On the tenth tick it reaches 0,
    // the button reads "Yes", is enabled and the timer stops.
    --i;
    spok->setText(QStringLiteral("Yes (") + QString::number(i) + QStringLiteral(")"));
    if (i <= 0) {
        spok->setText(QStringLiteral("Yes"));
        spok->setEnabled(true);
        Timer->stop();
    }
}

void TFrmDelete::SpeedButton1Click() {
    canceled = true;
    closeThroughButton();
}

void TFrmDelete::spokClick() {
    // In any other mode, or with no delete action set, "Yes" only closes the window. `canceled`
    // stays false either way.
    if (mode == QStringLiteral("1") && deleteAccount_) deleteAccount_();
    closeThroughButton();
}

// Does nothing when the window is hidden.
void TFrmDelete::cancel() {
    if (isVisible()) SpeedButton1Click();
}

void TFrmDelete::closeThroughButton() {
    // The flag is true only for the duration of `close()` and is restored afterwards, so
    // `FormCloseQuery` accepts this close alone.
    QScopedValueRollback<bool> closing(buttonClosing_, true);
    close();
}

bool TFrmDelete::FormCloseQuery() { return buttonClosing_; }

// Stops the timer on every close, so no tick arrives while the window is hidden.
void TFrmDelete::FormClose() { Timer->stop(); }

void TFrmDelete::keyPressEvent(QKeyEvent* event) {
    // Escape would otherwise be taken for an answer by whoever waits.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}
