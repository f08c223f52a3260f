/*
 * Backs the resizable read-only window that shows a whole description, with one OK button centred
 * in a bottom panel. FormResize lays the panel and memo out again for every size, and hiding
 * empties the memo.
 */
#include "credentials/TFrmShowDesc.h"

#include "credentials/MemoText.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"

#include <QPlainTextEdit>

TFrmShowDesc::TFrmShowDesc(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmShowDesc"), QStringLiteral("Show description"), Border::Sizeable, 430, 247,
               parent) {
    setDisablesMainWindow(true);
    desc = new QPlainTextEdit(this);
    desc->setObjectName(QStringLiteral("desc"));
    desc->setAccessibleName(QStringLiteral("Description"));
    desc->setReadOnly(true);
    desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desc->setLineWrapMode(QPlainTextEdit::NoWrap);

    pbottom = new ui::BottomPanel(this);
    spok = new ui::FlatButton(QStringLiteral("spok"), QStringLiteral("OK"), ui::ButtonPicture::Ok, pbottom);
    spok->setGeometry(173, 8, 73, 27);
    ui::connectGuarded(spok, &QToolButton::clicked, this, [this] { spokClick(); });
    // Lays the panel and memo out once for the starting 430 by 247 size, before any resize event
    // has come.
    FormResize();
}

void TFrmShowDesc::setDescription(const QString& text) { credentials::setMemoText(desc, text); }

void TFrmShowDesc::spokClick() { hide(); }

// The description may hold a secret: it leaves the window with it.
void TFrmShowDesc::FormHide() { desc->clear(); }

void TFrmShowDesc::FormResize() {
    const int bottomHeight = pbottom->height();
    pbottom->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    // The memo fills the space above the panel with a 4-pixel margin: at 430 wide it is 422 wide,
    // and 8 pixels shorter than what the panel leaves.
    desc->setGeometry(4, 4, width() - 8, height() - bottomHeight - 8);
    // Only the horizontal position follows the width; the button keeps its height within the
    // panel.
    spok->move(ui::centredLeft(width(), spok->width()), spok->y());
}
