/*
 * Creates captioned widgets: a QLabel placed at a point and buddied to its field, which is given
 * an accessible name taken from the caption.
 */
#include "ui/LabelledField.h"

#include <QLabel>

namespace ui {

QString accessibleNameOf(const QString& caption) {
    QString words = caption.trimmed();
    // Trimming again after the chop removes blanks before the colon: " Name :" gives "Name".
    if (words.endsWith(QLatin1Char(':'))) words.chop(1);
    return words.trimmed();
}

QLabel* addCaption(QWidget* parent, const QString& caption, QPoint at, QWidget* field) {
    auto* label = new QLabel(caption, parent);
    label->move(at);
    label->setBuddy(field);
    // An accessible name set earlier is kept rather than replaced by the caption's words.
    if (field->accessibleName().isEmpty()) field->setAccessibleName(accessibleNameOf(caption));
    return label;
}

QLineEdit* addLabelledEdit(QWidget* parent, const LabelledEdit& field) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(field.objectName);
    edit->setGeometry(field.editGeometry);
    edit->setEchoMode(field.echo);
    addCaption(parent, field.caption, field.captionAt, edit);
    return edit;
}

}  // namespace ui
