#pragma once

#include <QString>
#include <optional>

namespace ui {

// The one-line input prompt with OK and Cancel; empty optional on Cancel.
std::optional<QString> askText(const QString& caption, const QString& prompt,
                               int maxLength = 32767);

namespace testing {
// While answering is on, askText takes the next queued reply (nullopt =
// Cancel) and records the caption and prompt it was asked with.
void setPromptAnswering(bool on);
void queuePromptReply(std::optional<QString> reply);
int pendingPromptReplies();
QStringList takePromptCaptions();
// Forgets the queued replies and what was asked.
void resetPrompts();
}  // namespace testing

}  // namespace ui
