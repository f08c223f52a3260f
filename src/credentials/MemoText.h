#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

// The multi-line memos hold descriptions whose lines are separated by CR LF,
// as stored and as written to exchange files.
namespace credentials {

// The description memo `desc` of the three credential windows: both scroll
// bars, no wrapping, and Tab moves on to the next control.
QPlainTextEdit* addDescriptionMemo(QWidget* parent);

QString memoText(const QPlainTextEdit* memo);
void setMemoText(QPlainTextEdit* memo, const QString& text);

}  // namespace credentials
