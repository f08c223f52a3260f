#pragma once

#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;

namespace ui {

// Puts `caption` at `at` as the label of `field`: its buddy, so that the
// caption's mnemonic reaches it, and the source of its accessible name, so
// that screen readers and tests find the field by the words beside it.
QLabel* addCaption(QWidget* parent, const QString& caption, QPoint at, QWidget* field);

// Where a captioned one-line edit goes and what it is called.
struct LabelledEdit {
    QString objectName;
    QString caption;
    QPoint captionAt;
    QRect editGeometry;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
};

QLineEdit* addLabelledEdit(QWidget* parent, const LabelledEdit& field);

// The caption's words without the colon and blanks that set it off.
QString accessibleNameOf(const QString& caption);

}  // namespace ui
