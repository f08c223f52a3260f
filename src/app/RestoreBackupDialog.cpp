/*
 * Builds a fixed-size window with a four-column list of backups and a bottom bar holding Cancel
 * and Restore. choose() fills the list from the given vector, keeps a copy in listed_, and runs
 * the window modally over the main window. On acceptance it maps the current row back to its
 * backup through the index stored on that row. list() selects the first row so that Enter restores
 * it straight away.
 */
#include "app/RestoreBackupDialog.h"

#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"

#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>

namespace {
constexpr int clientWidth = 460;
constexpr int clientHeight = 250;
// Each row stores its position in listed_ under this role on the date column; choose() reads it
// back to find the backup.
constexpr int indexRole = Qt::UserRole;
enum Column { DateColumn, TimeColumn, SizeColumn, ReasonColumn };
}  // namespace

// Unknown, and any value not named in the switch, falls through to "not recorded".
QString backupReasonText(store::BackupReason reason) {
    using store::BackupReason;
    switch (reason) {
    case BackupReason::FirstSignInOfDay: return QStringLiteral("first sign-in of the day");
    case BackupReason::PasswordChange: return QStringLiteral("before a password change");
    case BackupReason::AccountDeletion: return QStringLiteral("before an account deletion");
    case BackupReason::DatabaseImport: return QStringLiteral("before a database import");
    case BackupReason::Restore: return QStringLiteral("before restoring a backup");
    case BackupReason::ExchangeImport: return QStringLiteral("before an exchange-file import");
    case BackupReason::CsvImport: return QStringLiteral("before a CSV import");
    case BackupReason::CommandLineImport: return QStringLiteral("before an import by keyfold-cli");
    case BackupReason::Unknown: break;
    }
    return QStringLiteral("not recorded");
}

RestoreBackupDialog::RestoreBackupDialog(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmRestore"), QStringLiteral("Restore a backup"), Border::FixedCloseOnly, clientWidth,
               clientHeight, parent) {
    backupList_ = new QTreeWidget(this);
    backupList_->setObjectName(QStringLiteral("backupList"));
    backupList_->setAccessibleName(QStringLiteral("Backups"));
    backupList_->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Size"), QStringLiteral("Reason")});
    backupList_->setRootIsDecorated(false);
    // The list fills the client area with an 8-pixel inset and stops 8 pixels above the bottom
    // bar, so its height is 250 - BottomPanel::Height - 16.
    backupList_->setGeometry(8, 8, clientWidth - 16, clientHeight - ui::BottomPanel::Height - 16);
    QHeaderView* header = backupList_->header();
    for (const Column column : {DateColumn, TimeColumn, SizeColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ReasonColumn, QHeaderView::Stretch);
    backupList_->headerItem()->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);

    auto* bar = new ui::BottomPanel(this);
    bar->setGeometry(0, clientHeight - ui::BottomPanel::Height, clientWidth, ui::BottomPanel::Height);
    // The buttons are aligned to the right edge. Restore starts at 460 - 107 = 353 and ends at
    // 452, leaving an 8-pixel margin; Cancel spans 248 to 347, leaving a 6-pixel gap before
    // Restore.
    auto* cancelButton = ui::addBarButton(bar,
                                          {QStringLiteral("cancelButton"), QStringLiteral("Cancel"),
                                           ui::ButtonPicture::Cancel, {clientWidth - 212, 8, 99, 27}},
                                          this, [this] { hide(); });
    auto* restoreButton = ui::addBarButton(bar,
                                           {QStringLiteral("restoreButton"), QStringLiteral("Restore"),
                                            ui::ButtonPicture::Ok, {clientWidth - 107, 8, 99, 27}},
                                           this, [this] {
                                               // With no current row, as when the list is empty,
                                               // Restore does nothing and the window stays open.
                                               if (backupList_->currentItem()) accept();
                                           });
    setKeyButtons(restoreButton, cancelButton);
    // A double-click accepts at once; the clicked row is then the current one, so choose() returns
    // it.
    connect(backupList_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
}

std::optional<store::Backup> RestoreBackupDialog::choose(const std::vector<store::Backup>& backups) {
    list(backups);
    // Any result other than acceptance, such as Cancel hiding the window, gives back nothing.
    if (runModal(ui::mainWindow()) != ui::ModalResult::Accepted) return std::nullopt;
    const QTreeWidgetItem* row = backupList_->currentItem();
    if (!row) return std::nullopt;
    // The index was written by list() from the same vector that filled listed_, so at() finds the
    // matching backup.
    return listed_.at(size_t(row->data(DateColumn, indexRole).toInt()));
}

void RestoreBackupDialog::list(const std::vector<store::Backup>& backups) {
    // The copy lets choose() return a backup by value without relying on the caller's vector.
    listed_ = backups;
    backupList_->clear();
    // Uses the default locale, so the date, time and size columns follow the system's formats.
    const QLocale locale;
    for (size_t i = 0; i < backups.size(); ++i) {
        const store::Backup& backup = backups[i];
        auto* row = new QTreeWidgetItem(backupList_, {locale.toString(backup.takenAt.date(), QLocale::ShortFormat),
                                                      locale.toString(backup.takenAt.time(), QLocale::ShortFormat),
                                                      locale.formattedDataSize(backup.size),
                                                      backupReasonText(backup.reason)});
        row->setData(DateColumn, indexRole, int(i));
        row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The first row is selected so that Enter restores it at once. The header says it is the
    // latest backup, but that order comes from the caller's vector.
    if (backupList_->topLevelItemCount() > 0) backupList_->setCurrentItem(backupList_->topLevelItem(0));
}

// Arrow keys pick a backup at once; Enter then restores it.
void RestoreBackupDialog::onShown() { backupList_->setFocus(); }
