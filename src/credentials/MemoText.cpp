#include "credentials/MemoText.h"

#include <QPlainTextEdit>

namespace credentials {

QString memoText(const QPlainTextEdit* memo) {
    return memo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void setMemoText(QPlainTextEdit* memo, const QString& text) {
    memo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace credentials
