/*
 * Shows the available backups in a fixed-size window and hands the chosen one's file path back to
 * the caller. choose fills the list, stores each backup's path on its row, selects the first row
 * and blocks in runModal. Cancel, Restore and a double-click all end the wait through finish,
 * which records a path only for a restore with a current row, then hides the window so that choose
 * returns.
 */
#include "app/TFrmRestore.h"

#include "ui/BottomPanel.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// The path sits on column 0 under this role, apart from the shown text, so the displayed date
// format has no effect on what is returned.
constexpr int pathRole = Qt::UserRole;
}

TFrmRestore::TFrmRestore(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmRestore"), QStringLiteral("Restore a backup"), Border::FixedCloseOnly, 320, 240,
               parent) {
    backupList = new QTreeWidget(this);
    backupList->setObjectName(QStringLiteral("backupList"));
    backupList->setAccessibleName(QStringLiteral("Backups"));
    backupList->setHeaderLabels({QStringLiteral("Taken"), QStringLiteral("Size")});
    backupList->setRootIsDecorated(false);
    backupList->setGeometry(8, 8, 304, 183);
    backupList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    backupList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* bottom = new ui::BottomPanel(this);
    bottom->setGeometry(0, 199, 320, 41);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), bottom);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(108, 8, 99, 27);
    restoreButton = new QPushButton(QStringLiteral("Restore"), bottom);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    restoreButton->setGeometry(213, 8, 99, 27);

    connect(cancelButton, &QPushButton::clicked, this, [this] { finish(false); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { finish(true); });
    connect(backupList, &QTreeWidget::itemDoubleClicked, this, [this] { finish(true); });
}

std::optional<QString> TFrmRestore::choose(const std::vector<store::Backup>& backups) {
    // Clearing first lets one window serve several choose calls without rows from earlier calls
    // piling up.
    backupList->clear();
    const QLocale locale;
    for (const store::Backup& backup : backups) {
        auto* row = new QTreeWidgetItem(backupList, {locale.toString(backup.takenAt, QLocale::ShortFormat),
                                                     locale.formattedDataSize(backup.size)});
        row->setData(0, pathRole, backup.path);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Preselecting the top row lets Restore work without a click; with no backups no row is
    // current, so Restore returns nothing.
    if (backupList->topLevelItemCount() > 0) backupList->setCurrentItem(backupList->topLevelItem(0));
    // Reset before showing, so a path from an earlier call cannot come back when this one is left
    // through Cancel or the close box.
    chosen_.reset();
    runModal(ui::mainWindow());
    return chosen_;
}

void TFrmRestore::finish(bool restore) {
    const QTreeWidgetItem* row = backupList->currentItem();
    // Cancel, or Restore with no current row, leaves chosen_ empty and choose returns
    // std::nullopt.
    if (restore && row) chosen_ = row->data(0, pathRole).toString();
    hide();
}

