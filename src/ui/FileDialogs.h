#pragma once

#include <QString>
#include <optional>

namespace ui {

// File and folder choosers; empty optional when the user cancels. No filter,
// no default extension, no question before replacing a file: the callers
// decide what a name means.
std::optional<QString> chooseSaveFile();
std::optional<QString> chooseOpenFile();
// The folder chooser; empty text when cancelled.
QString browseForFolder(const QString& title, const QString& initialFolder, bool allowNewFolder);

namespace testing {
// While answering is on, each chooser takes the next queued reply
// (nullopt = Cancel) instead of showing a dialog.
void setChooserAnswering(bool on);
void queueChooserReply(std::optional<QString> reply);
int pendingChooserReplies();
void resetChooserReplies();
}  // namespace testing

}  // namespace ui
