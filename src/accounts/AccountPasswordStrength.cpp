/*
 * Shows a strength bar, a one-line verdict and a coverage sentence under a password edit, as
 * siblings of the edit, and refreshes them whenever its text changes. The constructor places them
 * once from the edit's position; update scores only the digest-covered part of the trimmed text.
 */
#include "accounts/AccountPasswordStrength.h"

#include "core/PasswordStrength.h"
#include "store/Text.h"
#include "ui/StrengthBar.h"

#include <QLabel>
#include <QLineEdit>

namespace accounts {

namespace {
constexpr int lineHeight = 16;
constexpr int barHeight = 8;
constexpr int gap = 6;
}  // namespace

AccountPasswordStrength::AccountPasswordStrength(QLineEdit* password, int captionLeft, int top, int width)
    : QObject(password), password_(password) {
    QWidget* parent = password->parentWidget();
    const int lineLeft = password->x();
    bar_ = new ui::StrengthBar(parent);
    // The bar is centred on the line's 16-pixel height, (16 - 8) / 2 = 4 pixels below top, and
    // stops 6 pixels short of the edit's left edge.
    bar_->setGeometry(captionLeft, top + (lineHeight - barHeight) / 2, lineLeft - captionLeft - gap, barHeight);
    line_ = new QLabel(parent);
    line_->setObjectName(QStringLiteral("lblstrength"));
    line_->setGeometry(lineLeft, top, captionLeft + width - lineLeft, lineHeight);
    sentence_ = new QLabel(parent);
    sentence_->setObjectName(QStringLiteral("lblcovered"));
    sentence_->setWordWrap(true);
    sentence_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentence_->setGeometry(captionLeft, top + lineHeight + 2, width, Height - lineHeight - 2);
    connect(password, &QLineEdit::textChanged, this, &AccountPasswordStrength::update);
    // Called once here so the labels show the empty edit's state before any typing.
    update();
}

// Judged as it will be stored: trimmed, as every window that takes an
// account password trims it.
void AccountPasswordStrength::update() {
    const QString typed = store::trimmed(password_->text());
    const core::PasswordStrength strength = core::estimatedStrength(core::digestCoveredPart(typed));
    ui::showStrength(line_, bar_, {core::strengthLine(strength), strength.score});
    sentence_->setText(core::digestCoverageSentence(int(typed.size())));
}

}  // namespace accounts
