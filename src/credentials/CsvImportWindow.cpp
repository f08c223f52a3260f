/*
 * A sizeable modal form that previews a CSV import: a file summary, column choices for
 * unrecognised files, a destination choice, counts per key file and the first rows as they would
 * be stored. ask loads a request, recognises the format, fills the choices, reads the rows, runs
 * the form modally, and returns the plan only when accepted, still in the same session and with a
 * layout that gives text. A column change reads the records and import ground again, resets the
 * destination and plans again; a destination or duplicate change only plans again; each plan
 * redraws the summary and preview.
 */
#include "credentials/CsvImportWindow.h"

#include "credentials/CredentialRow.h"
#include "store/Session.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Wide rather than tall: it fits a screen of 1366 by 768 at 100 % and of
// 1920 by 1080 at 200 %, and grows for long files.
constexpr int windowWidth = 780;
constexpr int windowHeight = 470;

// A field not in the list gets an empty caption; fieldObjectName below does the same for object
// names.
const char* fieldCaption(core::CsvField field) {
    switch (field) {
    case core::CsvField::User: return "&User name:";
    case core::CsvField::Password: return "&Password:";
    case core::CsvField::Url: return "&Address:";
    case core::CsvField::Title: return "&Title:";
    case core::CsvField::Notes: return "&Notes:";
    case core::CsvField::Group: return "&Group:";
    default: return "";
    }
}

const char* fieldObjectName(core::CsvField field) {
    switch (field) {
    case core::CsvField::User: return "userColumn";
    case core::CsvField::Password: return "passwordColumn";
    case core::CsvField::Url: return "addressColumn";
    case core::CsvField::Title: return "titleColumn";
    case core::CsvField::Notes: return "notesColumn";
    case core::CsvField::Group: return "groupColumn";
    default: return "";
    }
}

QTreeWidget* newList(const char* objectName, const QString& accessibleName, const QStringList& columns) {
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(objectName));
    list->setAccessibleName(accessibleName);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setUniformRowHeights(true);
    // The window's stretch shares the height out, not the lists' wishes.
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // At least four text lines tall however little height the layout has to share.
    list->setMinimumHeight(list->fontMetrics().height() * 4);
    return list;
}

QString firstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    return text.left(end);
}

}  // namespace

CsvImportWindow::CsvImportWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmImportCsv"), QStringLiteral("Import from another password manager"),
               Border::Sizeable, windowWidth, windowHeight, parent) {
    setMinimumSize(660, 420);
    content_ = new QWidget(this);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(8, 8, 8, 8);
    fileSummary_ = new QLabel;
    fileSummary_->setObjectName(QStringLiteral("fileSummary"));
    fileSummary_->setWordWrap(true);
    layout->addWidget(fileSummary_);
    layout->addWidget(buildColumns());
    auto* choiceAndResult = new QHBoxLayout;
    choiceAndResult->addWidget(buildDestination());
    // The summary takes the spare width beside the destination box.
    choiceAndResult->addWidget(buildSummary(), 1);
    layout->addLayout(choiceAndResult, 2);
    // Spare height goes to the choice row and the preview in a 2 to 3 ratio.
    layout->addWidget(buildPreview(), 3);
    buildBar();
    // Lays out the content and the bar once for the starting size.
    onResized();
    // Whatever the file holds leaves with the session.
    connect(&store::Session::instance(), &store::Session::ending, this, &QWidget::hide);
}

QWidget* CsvImportWindow::buildColumns() {
    columnsBox_ = new QGroupBox(QStringLiteral("Columns"));
    columnsBox_->setObjectName(QStringLiteral("columnsBox"));
    auto* layout = new QVBoxLayout(columnsBox_);
    auto* intro = new QLabel(QStringLiteral("The columns of this file are not known. Choose the column that holds "
                                            "each field; a field left at \"(none)\" stays empty."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < mappedFields.size(); ++i) {
        auto* choice = new QComboBox;
        choice->setObjectName(QString::fromLatin1(fieldObjectName(mappedFields[i])));
        auto* caption = new QLabel(QString::fromLatin1(fieldCaption(mappedFields[i])));
        caption->setBuddy(choice);
        // The caption without its ampersand and final colon: "&User name:" gives "User name".
        choice->setAccessibleName(caption->text().remove(u'&').chopped(1));
        // Three fields to a grid row, each as a caption and choice pair: field 4, Notes, goes to
        // row 1, columns 2 and 3.
        const int row = int(i / 3), column = int(i % 3) * 2;
        grid->addWidget(caption, row, column);
        grid->addWidget(choice, row, column + 1);
        grid->setColumnStretch(column + 1, 1);
        // Any change of column reads every row again.
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { readRows(); }); });
        columnChoices_[i] = choice;
    }
    layout->addLayout(grid);
    return columnsBox_;
}

QWidget* CsvImportWindow::buildDestination() {
    auto* box = new QGroupBox(QStringLiteral("Where the credentials go"));
    auto* layout = new QVBoxLayout(box);
    intoOpenKeyFile_ = new QRadioButton;
    intoOpenKeyFile_->setObjectName(QStringLiteral("intoOpenKeyFile"));
    keepGroups_ = new QRadioButton(QStringLiteral("&Keep the groups of the file"));
    keepGroups_->setToolTip(
        QStringLiteral("Rows without a group go to the key file \"%1\".").arg(core::importedKeyFileName));
    keepGroups_->setObjectName(QStringLiteral("keepGroups"));
    keepDuplicates_ = new QCheckBox(QStringLiteral("Also import rows that &repeat a stored credential"));
    keepDuplicates_->setObjectName(QStringLiteral("keepDuplicates"));
    // A radio button that is switched off is followed by the one switched
    // on: one plan for the two.
    for (QRadioButton* option : {intoOpenKeyFile_, keepGroups_}) {
        layout->addWidget(option);
        connect(option, &QAbstractButton::toggled, this, [this](bool on) {
            // Only the button switched on acts; the person's choice then stops offerDestinations
            // from overriding it.
            if (!on) return;
            destinationChosen_ = true;
            ui::guarded([this] { plan(); });
        });
    }
    layout->addWidget(keepDuplicates_);
    layout->addStretch();
    // The duplicate choice changes only the plan, not the records.
    connect(keepDuplicates_, &QAbstractButton::toggled, this, [this] { ui::guarded([this] { plan(); }); });
    return box;
}

QWidget* CsvImportWindow::buildSummary() {
    auto* box = new QGroupBox(QStringLiteral("What will be stored"));
    auto* layout = new QVBoxLayout(box);
    targetList_ = newList("targetList", QStringLiteral("Key files"), {QStringLiteral("Key file"), QStringLiteral("Credentials")});
    targetList_->header()->setStretchLastSection(false);
    // The key-file name takes the spare width; the count column fits its numbers.
    targetList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    targetList_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    storedCounts_ = new QLabel;
    storedCounts_->setObjectName(QStringLiteral("storedCounts"));
    skippedCounts_ = new QLabel;
    // Lines of its own rather than word wrap: a wrapping label has the box
    // laid out by height for width, which counts the list above it at
    // nothing, and the counts were drawn over the list.
    skippedCounts_->setObjectName(QStringLiteral("skippedCounts"));
    layout->addWidget(targetList_, 1);
    layout->addWidget(storedCounts_);
    layout->addWidget(skippedCounts_);
    return box;
}

QWidget* CsvImportWindow::buildPreview() {
    auto* box = new QGroupBox(QStringLiteral("First rows"));
    auto* layout = new QVBoxLayout(box);
    previewList_ = newList("previewList", QStringLiteral("First rows"),
                           {QStringLiteral("Key file"), QStringLiteral("User name"), QStringLiteral("Password"),
                            QStringLiteral("Address"), QStringLiteral("Description")});
    int column = 0;
    // Widths for the first four columns; Description is left to the header's sizing.
    for (int width : {120, 120, 70, 180}) previewList_->setColumnWidth(column++, width);
    layout->addWidget(previewList_);
    return box;
}

void CsvImportWindow::buildBar() {
    bar_ = new ui::BottomPanel(this);
    cancelButton_ = ui::addBarButton(
        bar_, {QStringLiteral("cancelButton"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel, {0, 8, 99, 27}},
        this, [this] { hide(); });
    importButton_ = ui::addBarButton(
        bar_, {QStringLiteral("importButton"), QStringLiteral("Import"), ui::ButtonPicture::Ok, {0, 8, 99, 27}}, this,
        [this] { accept(); });
    setKeyButtons(importButton_, cancelButton_);
}

// The buttons keep to the right edge of the bar.
void CsvImportWindow::onResized() {
    const int barTop = height() - ui::BottomPanel::Height;
    content_->setGeometry(0, 0, width(), barTop);
    bar_->setGeometry(0, barTop, width(), ui::BottomPanel::Height);
    // At a width of 780, Cancel sits at x 564 and Import at 669; Import's 99 pixels then end 12
    // pixels from the right edge.
    cancelButton_->move(width() - 216, 8);
    importButton_->move(width() - 111, 8);
}

std::optional<core::ImportPlan> CsvImportWindow::ask(Request request) {
    // Taken before the form shows, so a session that ends while it is open makes the answer
    // nothing.
    const store::SessionTicket ticket;
    request_ = std::move(request);
    // Empty when the header is not recognised; the column choices are then shown.
    format_ = core::recogniseFormat(request_.table.header);
    // Cleared for each showing, so an earlier file's ground and the person's earlier choice do not
    // carry over.
    ground_.reset();
    destinationChosen_ = false;
    showFile();
    offerColumns();
    // Makes the first plan; offerColumns blocked the choices' signals while filling them.
    readRows();
    const bool accepted = runModal(ui::mainWindow()) == ui::ModalResult::Accepted;
    std::optional<core::ImportPlan> chosen;
    // Accepting alone is not enough: a layout that gives no text hands back nothing.
    if (accepted && ticket.valid() && chosenLayout().givesText()) chosen = std::move(plan_);
    // The file's passwords do not stay behind in a hidden window.
    request_ = {};
    records_ = {};
    plan_ = {};
    previewList_->clear();
    return chosen;
}

// A recognised file puts focus on Import; otherwise on the first column choice, the user name.
void CsvImportWindow::onShown() { (format_ ? static_cast<QWidget*>(importButton_) : columnChoices_[0])->setFocus(); }

void CsvImportWindow::showFile() {
    const QString name = QFileInfo(request_.fileName).fileName();
    const std::size_t count = request_.table.rows.size();
    // "1 row" for one, "%1 rows" for any other count, zero included.
    const QString rows = count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
    fileSummary_->setText(format_ ? QStringLiteral("%1: a %2 export, %3.").arg(name, format_->title, rows)
                                  : QStringLiteral("%1: %2 in columns of its own.").arg(name, rows));
}

// Nothing is guessed: every field starts at "(none)". The window grows by
// the choices' height rather than squeeze the lists.
void CsvImportWindow::offerColumns() {
    columnsBox_->setVisible(!format_);
    // Activated so the minimum size below counts the columns box as just shown or hidden.
    content_->layout()->activate();
    const QSize needed = content_->layout()->minimumSize() + QSize(0, ui::BottomPanel::Height);
    // The window only grows: hiding the box on a later showing leaves the size it had.
    setMinimumSize(minimumSize().expandedTo(needed));
    resize(size().expandedTo(needed));
    for (QComboBox* choice : columnChoices_) {
        // Filling a choice would otherwise read the rows again for each item added.
        const QSignalBlocker quiet(choice);
        choice->clear();
        // Each item carries its column index, -1 for "(none)"; a blank header is named by
        // position, so a blank third column reads "Column 3".
        choice->addItem(QStringLiteral("(none)"), -1);
        for (qsizetype i = 0; i < request_.table.header.size(); ++i) {
            const QString name = request_.table.header[i].trimmed();
            choice->addItem(name.isEmpty() ? QStringLiteral("Column %1").arg(i + 1) : name, int(i));
        }
    }
}

core::CsvLayout CsvImportWindow::chosenLayout() const {
    // A recognised format ignores the column choices.
    if (format_) return format_->layout;
    core::CsvLayout layout;
    for (std::size_t i = 0; i < mappedFields.size(); ++i)
        layout.setColumn(mappedFields[i], columnChoices_[i]->currentData().toInt());
    return layout;
}

void CsvImportWindow::readRows() {
    records_ = core::readRecords(request_.table, chosenLayout());
    // The ground is read again for the user and open key file, replacing the one before.
    ground_.emplace(core::readImportGround(request_.userName, records_.records, request_.openKeyId));
    offerDestinations();
    plan();
}

// The file's groups when it has any (a group column chosen counts), else
// the open key file; until the person picks one of the two.
void CsvImportWindow::offerDestinations() {
    // A negative answer means the open key file is not found, as when none is open.
    const bool canGoIntoKeyFile = ground_->keyFile(request_.openKeyId) >= 0;
    // Blocked so these settings neither count as the person's choice nor plan before readRows
    // does.
    const QSignalBlocker quiet(keepGroups_), quietToo(intoOpenKeyFile_);
    intoOpenKeyFile_->setEnabled(canGoIntoKeyFile);
    if (!destinationChosen_ || !canGoIntoKeyFile)
        (records_.hasGroups || !canGoIntoKeyFile ? keepGroups_ : intoOpenKeyFile_)->setChecked(true);
}

void CsvImportWindow::plan() {
    // No ground means no rows have been read in this showing yet.
    if (!ground_) return;
    // A disabled button counts as not chosen, even if it is still checked.
    const bool intoKeyFile = intoOpenKeyFile_->isEnabled() && intoOpenKeyFile_->isChecked();
    plan_ = core::planImport(records_, *ground_, {!intoKeyFile, request_.openKeyId, keepDuplicates_->isChecked()});
    showPlan();
}

void CsvImportWindow::showPlan() {
    const int openKeyFile = ground_->keyFile(request_.openKeyId);
    intoOpenKeyFile_->setText(openKeyFile >= 0 ? QStringLiteral("&Into the open key file, %1")
                                                     .arg(ground_->tree.names(openKeyFile).join(u'/'))
                                               : QStringLiteral("&Into the open key file (no key file is open)"));
    const bool gives = chosenLayout().givesText();
    // Import needs a layout that gives text and at least one entry to store.
    importButton_->setEnabled(gives && !plan_.batch.entries.empty());

    targetList_->clear();
    for (const core::ImportTarget& target : plan_.targets) {
        // "(new)" marks a target the import would create.
        auto* row = new QTreeWidgetItem(targetList_, {target.path.join(u'/') + (target.isNew ? QStringLiteral(" (new)") : QString()),
                                                      QString::number(target.count)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    storedCounts_->setText(gives ? core::storedCounts(plan_) : QStringLiteral("Choose a column for at least one field."));
    // Without a column every row is empty: nothing to say about them yet.
    QString skipped = gives ? core::skippedCounts(plan_) : QString();
    // The note on kept duplicates is added only when the person chose to keep them and there are
    // some.
    if (plan_.duplicatesKept && plan_.duplicates > 0)
        skipped += plan_.duplicates == 1
                       ? QStringLiteral("\n1 row that repeats a stored credential is imported all the same.")
                       : QStringLiteral("\n%1 rows that repeat a stored credential are imported all the same.")
                             .arg(plan_.duplicates);
    skippedCounts_->setText(skipped);

    previewList_->clear();
    // At most previewRows, 20, of the entries are listed.
    const std::size_t shown = std::min<std::size_t>(previewRows, plan_.batch.entries.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const store::Credential& c = plan_.batch.entries[i].credential;
        // entryTarget gives the index into targets for each entry.
        const core::ImportTarget& target = plan_.targets[std::size_t(plan_.entryTarget[i])];
        new QTreeWidgetItem(previewList_, {target.path.join(u'/'), c.user,
                                           c.password.isEmpty() ? QString() : credentials::newRowMask, c.url,
                                           firstLine(c.description)});
    }
}
