/*
 * Asks for one line of text through a modal QInputDialog over the active window, or, while
 * answering is on, answers from a process-wide queue instead of showing anything. The testing
 * functions below share that single static state with askText, so replies must be queued before
 * the prompts that consume them, in the same order.
 */
#include "ui/InputPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QQueue>
#include <QStringList>

namespace ui {
namespace {

struct PromptAnswers {
    bool on = false;
    QQueue<std::optional<QString>> queued;
    QStringList asked;
};

PromptAnswers& prompts() {
    static PromptAnswers instance;
    return instance;
}

}  // namespace

std::optional<QString> askText(const QString& caption, const QString& prompt, int maxLength) {
    auto& p = prompts();
    if (p.on) {
        p.asked.append(caption + QLatin1Char('|') + prompt);
        // An empty queue counts as Cancel, so an unexpected prompt cannot block.
        if (p.queued.isEmpty()) return std::nullopt;
        std::optional<QString> reply = p.queued.dequeue();
        // Queued text is cut to maxLength as the edit would cut typed text: "abcdef" with
        // maxLength 3 returns "abc".
        if (reply) reply = reply->left(maxLength);
        return reply;
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("inputPrompt"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    // The edit is looked up among the dialog's children; if none is found, no length limit or
    // accessible name is set.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(maxLength);
        edit->setAccessibleName(prompt);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

namespace testing {
void setPromptAnswering(bool on) { prompts().on = on; }
void queuePromptReply(std::optional<QString> reply) { prompts().queued.enqueue(std::move(reply)); }
int pendingPromptReplies() { return int(prompts().queued.size()); }
QStringList takePromptCaptions() { return std::exchange(prompts().asked, {}); }
void resetPrompts() {
    prompts().queued.clear();
    prompts().asked.clear();
}
}  // namespace testing

}  // namespace ui
