/*
 * Builds the fixed-size, application-modal busy window: a label above a BusyBar, both inset by
 * margin, with the window's height taken from where the bar ends. advance goes straight to the
 * bar.
 */
#include "ui/BusyWindow.h"

#include "ui/BusyBar.h"

#include <QLabel>

namespace ui {

namespace {
constexpr int clientWidth = 260;
constexpr int margin = 8;
}  // namespace

BusyWindow::BusyWindow(const QString& text, QWidget* parent)
    : Form(QStringLiteral("TFrmBusy"), QStringLiteral("Please wait"), Border::FixedNoButtons, clientWidth, 64,
           parent) {
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel(text, this);
    label_->setObjectName(QStringLiteral("lblBusy"));
    // The face and scale in use decide the text's height.
    label_->ensurePolished();
    label_->setGeometry(margin, margin, clientWidth - 2 * margin, label_->sizeHint().height());
    bar_ = new BusyBar(this);
    bar_->setObjectName(QStringLiteral("busyBar"));
    bar_->setAccessibleName(QStringLiteral("Working"));
    // geometry().bottom() is the last pixel row, hence the + 1. A label at 8 and 17 high ends at
    // 24, so the bar starts at 33; 16 high, it ends at 48, and the window is 57 high. Its width,
    // 260 - 16 = 244, matches the bar's size hint.
    bar_->setGeometry(margin, label_->geometry().bottom() + 1 + margin, clientWidth - 2 * margin,
                      bar_->sizeHint().height());
    setFixedSize(clientWidth, bar_->geometry().bottom() + 1 + margin);
}

QString BusyWindow::text() const { return label_->text(); }

void BusyWindow::advance() { bar_->advance(); }

}  // namespace ui
