/*
 * Creates the description memo and converts between the memo's LF line breaks and the CR LF form
 * that descriptions are kept in.
 */
#include "credentials/MemoText.h"

#include <QPlainTextEdit>

namespace credentials {

QPlainTextEdit* addDescriptionMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("desc"));
    memo->setAccessibleName(QStringLiteral("Description"));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);
    return memo;
}

QString memoText(const QPlainTextEdit* memo) {
    // For example, "a\nb" from the memo comes back as "a\r\nb"; setMemoText does the reverse.
    return memo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void setMemoText(QPlainTextEdit* memo, const QString& text) {
    memo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace credentials
