/*
 * Opens the save, open and folder choosers as modal QFileDialogs on the active window. All three
 * first ask testReply, so a queue of scripted answers can stand in for the dialogs. That queue
 * lives in one function-local static, shared by the choosers and the testing functions. Each
 * scripted answer is used once, in the order it was queued.
 */
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QQueue>
#include <QStandardPaths>

namespace ui {
namespace {

struct ChooserAnswers {
    bool on = false;
    QQueue<std::optional<QString>> queued;
};

ChooserAnswers& choosers() {
    static ChooserAnswers instance;
    return instance;
}

// The outer optional is empty only while answering is off, which means a real dialog should be
// shown. An engaged outer with an empty inner means Cancel. That is also the answer when answering
// is on but the queue is empty.
std::optional<std::optional<QString>> testReply() {
    auto& c = choosers();
    if (!c.on) return std::nullopt;
    if (c.queued.isEmpty()) return std::optional<QString>{};
    return c.queued.dequeue();
}

std::optional<QString> runFileDialog(QFileDialog::AcceptMode mode) {
    if (auto reply = testReply()) return *reply;
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("SD") : QStringLiteral("OD"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller decides about replacing files, and clearing the selection means no name is filled
    // in beforehand.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> chooseSaveFile() { return runFileDialog(QFileDialog::AcceptSave); }
std::optional<QString> chooseOpenFile() { return runFileDialog(QFileDialog::AcceptOpen); }

QString browseForFolder(const QString& title, const QString& initialFolder, bool allowNewFolder) {
    // For folders, a scripted Cancel becomes an empty string, the same as a cancelled dialog.
    if (auto reply = testReply()) return reply->value_or(QString());
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setObjectName(QStringLiteral("browseForFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolder);
    dialog.setDirectory(initialFolder.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                            : initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

namespace testing {
void setChooserAnswering(bool on) { choosers().on = on; }
void queueChooserReply(std::optional<QString> reply) { choosers().queued.enqueue(std::move(reply)); }
int pendingChooserReplies() { return int(choosers().queued.size()); }
void resetChooserReplies() { choosers().queued.clear(); }
}  // namespace testing

}  // namespace ui
