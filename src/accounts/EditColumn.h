#pragma once

#include <QLineEdit>
#include <QStringList>

namespace accounts {

// The left edge of a column of edits whose captions start at `captionLeft`:
// `preferredLeft`, or further right when the platform's font makes a
// caption too wide to end clear of its edit at that edge.
int editColumnLeft(const QWidget* parent, int captionLeft, int preferredLeft, const QStringList& captions);

// One-line edits under one another, each with its caption on its left; the
// edits share their left edge (see editColumnLeft) and their right edge.
class EditColumn {
public:
    EditColumn(QWidget* parent, int captionLeft, int preferredEditLeft, int editRight, const QStringList& captions);

    QLineEdit* add(const QString& objectName, const QString& caption, int captionTop, int editTop,
                   QLineEdit::EchoMode echo = QLineEdit::Normal) const;

private:
    QWidget* parent_;
    int captionLeft_;
    int editLeft_;
    int editRight_;
};

}  // namespace accounts
