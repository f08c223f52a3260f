/*
 * Lines up captioned one-line edits. The constructor fixes one shared left edge for the edits from
 * the widest caption, and add places each new caption and edit on the parent at that edge.
 */
#include "accounts/EditColumn.h"

#include "ui/LabelledField.h"

#include <QFontMetrics>
#include <algorithm>

namespace accounts {

namespace {
// Between a caption's last character (its colon) and the edit's frame.
constexpr int captionGap = 6;
constexpr int editHeight = 21;
}  // namespace

int editColumnLeft(const QWidget* parent, int captionLeft, int preferredLeft, const QStringList& captions) {
    const QFontMetrics metrics = parent->fontMetrics();
    int left = preferredLeft;
    for (const QString& caption : captions)
        left = std::max(left, captionLeft + metrics.horizontalAdvance(caption.trimmed()) + captionGap);
    return left;
}

EditColumn::EditColumn(QWidget* parent, int captionLeft, int preferredEditLeft, int editRight,
                       const QStringList& captions)
    : parent_(parent),
      captionLeft_(captionLeft),
      editLeft_(editColumnLeft(parent, captionLeft, preferredEditLeft, captions)),
      editRight_(editRight) {}

QLineEdit* EditColumn::add(const QString& objectName, const QString& caption, int captionTop, int editTop,
                           QLineEdit::EchoMode echo) const {
    // Every edit is 21 high and spans from the shared left edge to editRight.
    return ui::addLabelledEdit(parent_, {objectName, caption, {captionLeft_, captionTop},
                                         {editLeft_, editTop, editRight_ - editLeft_, editHeight}, echo});
}

}  // namespace accounts
