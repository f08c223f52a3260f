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
    label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lblBusy"));
    // The face and scale in use decide the text's height.
    label->ensurePolished();
    label->setGeometry(margin, margin, clientWidth - 2 * margin, label->sizeHint().height());
    bar = new BusyBar(this);
    bar->setObjectName(QStringLiteral("busyBar"));
    bar->setAccessibleName(QStringLiteral("Working"));
    bar->setGeometry(margin, label->geometry().bottom() + 1 + margin, clientWidth - 2 * margin,
                     bar->sizeHint().height());
    setFixedSize(clientWidth, bar->geometry().bottom() + 1 + margin);
}

QString BusyWindow::text() const { return label->text(); }

void BusyWindow::advance() { bar->advance(); }

}  // namespace ui
