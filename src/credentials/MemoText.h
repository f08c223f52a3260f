#pragma once

#include <QString>

class QPlainTextEdit;

// The multi-line memos hold descriptions whose lines are separated by CR LF,
// as stored and as written to exchange files.
namespace credentials {

QString memoText(const QPlainTextEdit* memo);
void setMemoText(QPlainTextEdit* memo, const QString& text);

}  // namespace credentials
