#include "app/RestoreBackupDialog.h"

#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"

#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>

namespace {
constexpr int pathRole = Qt::UserRole;
}

RestoreBackupDialog::RestoreBackupDialog(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmRestore"), QStringLiteral("Restore a backup"), Border::FixedCloseOnly, 320, 240,
               parent) {
    backupList_ = new QTreeWidget(this);
    backupList_->setObjectName(QStringLiteral("backupList"));
    backupList_->setAccessibleName(QStringLiteral("Backups"));
    backupList_->setHeaderLabels({QStringLiteral("Taken"), QStringLiteral("Size")});
    backupList_->setRootIsDecorated(false);
    backupList_->setGeometry(8, 8, 304, 183);
    backupList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    backupList_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* bar = new ui::BottomPanel(this);
    bar->setGeometry(0, 199, 320, ui::BottomPanel::Height);
    auto* cancelButton = ui::addBarButton(
        bar, {QStringLiteral("cancelButton"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {108, 8, 99, 27}},
        this, [this] { hide(); });
    auto* restoreButton = ui::addBarButton(
        bar, {QStringLiteral("restoreButton"), QStringLiteral("Restore"), ui::ButtonPicture::Ok, {213, 8, 99, 27}},
        this, [this] { accept(); });
    setKeyButtons(restoreButton, cancelButton);
    connect(backupList_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
}

std::optional<QString> RestoreBackupDialog::choose(const std::vector<store::Backup>& backups) {
    list(backups);
    if (runModal(ui::mainWindow()) != ui::ModalResult::Accepted) return std::nullopt;
    return chosenPath();
}

void RestoreBackupDialog::list(const std::vector<store::Backup>& backups) {
    backupList_->clear();
    const QLocale locale;
    for (const store::Backup& backup : backups) {
        auto* row = new QTreeWidgetItem(backupList_, {locale.toString(backup.takenAt, QLocale::ShortFormat),
                                                      locale.formattedDataSize(backup.size)});
        row->setData(0, pathRole, backup.path);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (backupList_->topLevelItemCount() > 0) backupList_->setCurrentItem(backupList_->topLevelItem(0));
}

// Arrow keys pick a backup at once; Enter then restores it.
void RestoreBackupDialog::onShown() { backupList_->setFocus(); }

std::optional<QString> RestoreBackupDialog::chosenPath() const {
    const QTreeWidgetItem* row = backupList_->currentItem();
    if (!row) return std::nullopt;
    return row->data(0, pathRole).toString();
}
