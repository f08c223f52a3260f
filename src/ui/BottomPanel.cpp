#include "ui/BottomPanel.h"

#include <QLabel>
#include <QResizeEvent>

#include "ui/Icons.h"

namespace ui {

BottomPanel::BottomPanel(QWidget* parent) : QWidget(parent), imgback_(new QLabel(this)) {
    setObjectName(QStringLiteral("pbottom"));
    setFixedHeight(Height);
    imgback_->setObjectName(QStringLiteral("imgback"));
    imgback_->setScaledContents(true);
    imgback_->setPixmap(backgroundBar(QSize(64, Height)));
    // The picture is decoration: clicks must reach the panel and its buttons.
    imgback_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgback_->setGeometry(rect());
    imgback_->lower();
}

void BottomPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    imgback_->setGeometry(rect());
    // Buttons may have been added or raised since; keep the bar beneath them.
    imgback_->lower();
}

}  // namespace ui
