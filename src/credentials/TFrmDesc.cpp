/*
 * Backs the modal "Edit description" window: a memo with Cancel and Apply buttons. showModal runs
 * a local event loop until the window hides, and FormHide ends that loop by emitting hidden.
 * Cancel and a window-manager close set canceled, Apply leaves it false, so the caller reads
 * canceled and description() once showModal returns.
 */
#include "credentials/TFrmDesc.h"

#include "credentials/MemoText.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"

#include <QEventLoop>
#include <QPlainTextEdit>

TFrmDesc::TFrmDesc(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmDesc"), QStringLiteral("Edit description"), Border::FixedNoButtons, 253, 160,
               parent) {
    desc = new QPlainTextEdit(this);
    desc->setObjectName(QStringLiteral("desc"));
    desc->setAccessibleName(QStringLiteral("Description"));
    desc->setGeometry(4, 4, 244, 109);
    desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desc->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves focus to the buttons instead of typing a tab into the description.
    desc->setTabChangesFocus(true);

    pbottom = new ui::BottomPanel(this);
    pbottom->setGeometry(0, 119, 253, ui::BottomPanel::Height);
    SpeedButton1 = new ui::FlatButton(QStringLiteral("SpeedButton1"), QStringLiteral("Cancel"),
                                      ui::ButtonPicture::Cancel, pbottom);
    SpeedButton1->setGeometry(94, 8, 73, 27);
    splog = new ui::FlatButton(QStringLiteral("splog"), QStringLiteral("Apply"), ui::ButtonPicture::Apply, pbottom);
    splog->setGeometry(173, 8, 73, 27);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connectGuarded(splog, &QToolButton::clicked, this, [this] { splogClick(); });
}

void TFrmDesc::setDescription(const QString& text) { credentials::setMemoText(desc, text); }
QString TFrmDesc::description() const { return credentials::memoText(desc); }

void TFrmDesc::showModal() {
    setWindowModality(Qt::ApplicationModal);
    centreOver(ui::mainWindow());
    QEventLoop loop;
    // FormHide emits hidden, so every way of leaving, whether Apply, Cancel, cancel() or the close
    // box, ends this loop.
    connect(this, &TFrmDesc::hidden, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    // Entered only while the window is actually up; otherwise no hide would come to quit the loop
    // and showModal would never return.
    if (isVisible()) loop.exec();
}

// Each showing starts as not canceled, so a Cancel from an earlier showing does not carry over to
// this one.
void TFrmDesc::FormShow() { canceled = false; }
void TFrmDesc::FormHide() { emit hidden(); }

// Closing the window by the window manager is no Apply.
bool TFrmDesc::FormCloseQuery() {
    canceled = true;
    return true;
}

void TFrmDesc::SpeedButton1Click() {
    canceled = true;
    hide();
}

// canceled keeps the false that FormShow set, which the caller takes as Apply.
void TFrmDesc::splogClick() { hide(); }

void TFrmDesc::cancel() {
    // A hidden window is left alone, so canceled keeps whatever its last showing set.
    if (isVisible()) SpeedButton1Click();
}
