#include "credentials/DescriptionViewer.h"

#include "credentials/MemoText.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"

#include <QPlainTextEdit>

DescriptionViewer::DescriptionViewer(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmShowDesc"), QStringLiteral("Show description"), Border::Sizeable, 430, 247,
               parent) {
    setDisablesMainWindow(true);
    viewer_ = credentials::addDescriptionMemo(this);
    viewer_->setReadOnly(true);

    bottomBar_ = new ui::BottomPanel(this);
    okButton_ = ui::addBarButton(bottomBar_, {QStringLiteral("spok"), QStringLiteral("OK"), ui::ButtonPicture::Ok,
                                              {173, 8, 73, 27}},
                                 this, [this] { hide(); });
    // Only one way out: Enter and Escape both close the window.
    setKeyButtons(okButton_, okButton_);
    onResized();
}

void DescriptionViewer::showDescription(const QString& description, const QWidget* owner) {
    credentials::setMemoText(viewer_, description);
    centreOver(owner);
    show();
    raise();
    activateWindow();
}

// The text has the focus, so that the arrow keys scroll a long description.
void DescriptionViewer::onShown() { viewer_->setFocus(); }

// The description may hold a secret: it leaves the window with it.
void DescriptionViewer::onHidden() { viewer_->clear(); }

void DescriptionViewer::onResized() {
    const int bottomHeight = bottomBar_->height();
    bottomBar_->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    viewer_->setGeometry(4, 4, width() - 8, height() - bottomHeight - 8);
    okButton_->move(ui::centredLeft(width(), okButton_->width()), okButton_->y());
}
