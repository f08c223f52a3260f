/*
 * A sizeable window that builds, on a worker thread, a report of credentials with password
 * problems and keeps it current as credentials change. startBuild starts a PasswordHealthWorker
 * tagged with a build number. Its progress and finished signals are ignored once build_ has moved
 * on, and takeBuiltReport moves the result into health_ and shows it through the model and a
 * sorting proxy. Changes that arrive during a build are queued and applied afterwards; after that,
 * each change is read again from the store. Hiding the window or ending the session stops the
 * worker and wipes the report. Activated or edited rows go out as signals with key id and data id.
 */
#include "credentials/PasswordHealthWindow.h"

#include "core/HealthReportCsv.h"
#include "core/PasswordHealth.h"
#include "credentials/PasswordHealthModel.h"
#include "credentials/PasswordHealthWorker.h"
#include "store/AccountCredentials.h"
#include "store/PrivateFile.h"
#include "store/Session.h"
#include "store/Text.h"
#include "ui/BottomPanel.h"
#include "ui/FileDialogs.h"
#include "ui/FlatButton.h"
#include "ui/Guard.h"
#include "ui/PercentBar.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <stdexcept>

namespace credentials {

namespace {
constexpr int clientWidth = 640;
constexpr int clientHeight = 360;
constexpr int margin = 8;

const QString readingText = QStringLiteral("Reading the credentials...");
const QString judgingText = QStringLiteral("Checking the passwords...");

QString withCsvExtension(const QString& name) {
    // Appends .csv only when the name has no suffix at all: "report" becomes "report.csv", while
    // "report.txt" stays as it is.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".csv") : name;
}
}  // namespace

PasswordHealthWindow::PasswordHealthWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmPasswordHealth"), QStringLiteral("Password health"), Border::Sizeable, clientWidth,
               clientHeight, parent) {
    setMinimumSize(420, 220);
    buildList();
    buildBottomBar();
}

// The worker thread is cancelled and waited for before the members it reports into are destroyed.
PasswordHealthWindow::~PasswordHealthWindow() { stopBuild(); }

void PasswordHealthWindow::buildList() {
    // The outer layout holds the padded column and then the bottom bar, which buildBottomBar adds
    // through layout(), so buildList must run first.
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(margin);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(margin, margin, margin, 0);
    column->setSpacing(6);
    window->addLayout(column, 1);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lblsummary"));
    summary_->setWordWrap(true);
    column->addWidget(summary_);
    progress_ = new ui::PercentBar(this);
    progress_->setObjectName(QStringLiteral("pbhealth"));
    progress_->setAccessibleName(QStringLiteral("Progress"));
    progress_->setColour(QColor(0, 128, 255));
    progress_->setFixedHeight(20);
    column->addWidget(progress_);

    model_ = new PasswordHealthModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("lsthealth"));
    list_->setAccessibleName(QStringLiteral("Credentials with problems"));
    list_->setModel(sorted_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(true);
    list_->sortByColumn(PasswordHealthModel::SeverityColumn, Qt::DescendingOrder);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(PasswordHealthModel::ReasonsColumn, QHeaderView::Stretch);
    list_->setColumnWidth(PasswordHealthModel::KeyFileColumn, 130);
    list_->setColumnWidth(PasswordHealthModel::UserColumn, 120);
    list_->setColumnWidth(PasswordHealthModel::AddressColumn, 140);
    // Its heading and the sort arrow, measured from the header alone: the
    // numbers below are narrower, and measuring rows would cost every row.
    list_->setColumnWidth(PasswordHealthModel::SeverityColumn,
                          list_->header()->sectionSizeHint(PasswordHealthModel::SeverityColumn));
    column->addWidget(list_, 1);
    // Enter and a double click both activate a row.
    ui::connectGuarded(list_, &QAbstractItemView::activated, this,
                       [this] { requestForSelected(&PasswordHealthWindow::openRequested); });
}

void PasswordHealthWindow::buildBottomBar() {
    auto* bar = new ui::BottomPanel(this);
    bar->setFixedHeight(ui::BottomPanel::Height);
    layout()->addWidget(bar);
    exportButton_ = ui::addBarButton(bar,
                                     {QStringLiteral("spexport"), QStringLiteral("Export report\u2026"),
                                      ui::ButtonPicture::Export, {margin, 8, 120, 27}},
                                     this, [this] { exportReport(); });
    editButton_ = ui::addBarButton(
        bar, {QStringLiteral("spedit"), QStringLiteral("Edit entry"), ui::ButtonPicture::Apply, {136, 8, 100, 27}}, this,
        [this] { requestForSelected(&PasswordHealthWindow::editRequested); });
    auto* editShortcut = new QAction(this);
    editShortcut->setObjectName(QStringLiteral("editShortcut"));
    editShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(editShortcut, &QAction::triggered, editButton_, &QAbstractButton::click);
    addAction(editShortcut);
    auto* closeButton = ui::addBarButton(
        bar, {QStringLiteral("spclose"), QStringLiteral("Close"), ui::ButtonPicture::Cancel, {244, 8, 80, 27}}, this,
        [this] { hide(); });
    // No button takes Enter, so Enter reaches the list and opens the current row; the cancel key
    // clicks Close.
    setKeyButtons(nullptr, closeButton);
}

// ---- building ----------------------------------------------------------------

void PasswordHealthWindow::showReport(const QWidget* owner) {
    // The window is centred only when it first appears, so a visible one stays where it was moved.
    // Every call rebuilds the report.
    const bool wasVisible = isVisible();
    if (!wasVisible) centreOver(owner);
    show();
    raise();
    activateWindow();
    startBuild();
}

bool PasswordHealthWindow::building() const { return worker_ != nullptr; }

void PasswordHealthWindow::startBuild() {
    // Any running build is stopped and the old report wiped first, so no stale rows or queued
    // changes carry over.
    stopBuild();
    if (health_) health_->wipe();
    health_.reset();
    model_->clear();
    pendingChanges_.clear();
    const store::Session& session = store::Session::instance();
    // Without an open session the window stays empty and no worker is started.
    if (!session.isOpen()) return;
    userName_ = session.userName();
    // The lambdas below compare this number with build_, so signals still queued from an earlier
    // worker change nothing. The key-file paths are taken once here, and the worker gets an empty
    // map if no provider is set.
    const int build = ++build_;
    worker_ = std::make_unique<PasswordHealthWorker>(userName_, keyFilePaths_ ? keyFilePaths_() : QHash<QString, QString>());
    connect(worker_.get(), &PasswordHealthWorker::reading, this, [this, build](int rows) {
        if (build != build_) return;
        summary_->setText(readingText + QStringLiteral(" %1 read").arg(rows));
    });
    connect(worker_.get(), &PasswordHealthWorker::judging, this, [this, build](int done, int total) {
        if (build != build_) return;
        summary_->setText(judgingText);
        progress_->setRange(0, total);
        progress_->setPosition(done);
    });
    // finished comes from the worker's thread. Because this window is the context object,
    // takeBuiltReport runs on this window's thread, wrapped in ui::guarded.
    connect(worker_.get(), &QThread::finished, this, [this, build] { ui::guarded([this, build] { takeBuiltReport(build); }); });
    showBuilding(true);
    summary_->setText(readingText);
    worker_->start();
}

// The main thread waits for the worker only here; the worker never waits for
// the main thread, so this cannot hang.
void PasswordHealthWindow::stopBuild() {
    if (!worker_) return;
    // Raising build_ first turns any signal already queued from this worker into a no-op.
    ++build_;
    worker_->cancel();
    worker_->wait();
    worker_.reset();
    showBuilding(false);
}

void PasswordHealthWindow::takeBuiltReport(int build) {
    // A stale build, or one already stopped so that worker_ is null, is ignored.
    if (build != build_ || !worker_) return;
    std::unique_ptr<PasswordHealthWorker> worker = std::move(worker_);
    // Makes sure the worker's thread has ended before its result is taken and the worker is freed.
    worker->wait();
    showBuilding(false);
    health_ = worker->takeResult();
    if (!health_) {
        summary_->clear();
        // With no result, a failure message is thrown as an error. An empty failure ends quietly
        // with a cleared summary.
        if (!worker->failure().isEmpty()) throw std::runtime_error(worker->failure().toStdString());
        return;
    }
    // Changes queued during the build are applied to the fresh report. applyChanges calls showRows
    // even when nothing was queued, which is how the report first reaches the list.
    const QStringList changed = std::exchange(pendingChanges_, {});
    applyChanges(changed);
    list_->setFocus(Qt::OtherFocusReason);
}

void PasswordHealthWindow::showBuilding(bool building) {
    progress_->setVisible(building);
    // The bar goes back to 0 of 100 each time; judging signals then set the real range.
    progress_->setRange(0, 100);
    progress_->setPosition(0);
    editButton_->setEnabled(!building);
    exportButton_->setEnabled(!building);
}

// ---- keeping up with changes ------------------------------------------------------

void PasswordHealthWindow::credentialsChanged(const QStringList& dataIds) {
    // During a build the ids are queued, duplicates included, because the worker may already have
    // read the old values.
    if (building()) {
        pendingChanges_ += dataIds;
        return;
    }
    if (health_) applyChanges(dataIds);
}

// Each changed credential is read again from the store: the report judges
// what was stored, under the session that built it.
void PasswordHealthWindow::applyChanges(const QStringList& dataIds) {
    // Changes under an ended session, or under a user other than the report's, are dropped.
    if (!store::SessionTicket().valid() || store::Session::instance().userName() != userName_) return;
    const QHash<QString, QString> paths = keyFilePaths_ ? keyFilePaths_() : QHash<QString, QString>();
    for (const QString& id : dataIds) {
        std::optional<store::KeyedCredential> stored = store::readAccountCredential(userName_, id);
        const auto path = stored ? paths.constFind(stored->keyId) : paths.constEnd();
        // A credential gone from the store, or one whose key file has no known path, is taken out
        // of the report.
        if (path == paths.constEnd()) {
            health_->update(id, std::nullopt);
            continue;
        }
        health_->update(id, core::HealthInput{id, stored->keyId, *path, stored->entry.user, stored->entry.password,
                                              stored->entry.url});
        store::wipeText(stored->entry.password);
    }
    showRows();
}

void PasswordHealthWindow::keyFilesRemoved(const QStringList& keyIds) {
    if (building()) {
        // A running worker may have read the removed key files, so the build starts over.
        startBuild();
        return;
    }
    if (!health_) return;
    health_->removeKeyFiles(keyIds);
    showRows();
}

// The selected credential stays selected while its row is listed; else the
// first row is, so that Enter and "Edit entry" work at once.
void PasswordHealthWindow::showRows() {
    // The selection is remembered by id, because row positions change when the model is reset
    // below.
    const QModelIndex current = sorted_->mapToSource(list_->currentIndex());
    const QString selectedId = current.isValid() ? model_->rowAt(current.row()).id : QString();
    const core::HealthReport report = health_->report();
    model_->setRows(report.rows);
    summary_->setText(report.summary.text());
    // With no rows, this index is invalid, and no row ends up current.
    QModelIndex selected = sorted_->index(0, 0);
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->rowAt(row).id == selectedId) selected = sorted_->mapFromSource(model_->index(row, 0));
    list_->setCurrentIndex(selected);
}

// ---- commands ------------------------------------------------------------------

void PasswordHealthWindow::requestForSelected(void (PasswordHealthWindow::*request)(const QString&, const QString&)) {
    const QModelIndex current = sorted_->mapToSource(list_->currentIndex());
    // Nothing happens while a build runs or while no row is current.
    if (!current.isValid() || building()) return;
    const core::HealthRow& row = model_->rowAt(current.row());
    // request points to one of the two signals, so this one function serves both open and edit.
    emit(this->*request)(row.keyId, row.id);
}

void PasswordHealthWindow::exportReport() {
    if (building() || !health_) return;
    const std::optional<QString> name = ui::chooseSaveFile();
    if (!name || store::isBlank(*name)) return;
    QString error;
    // A failed write comes back as an exception carrying the error text.
    if (!store::writePrivateFile(withCsvExtension(*name), core::healthReportCsv(health_->report()), &error))
        throw std::runtime_error(error.toStdString());
}

// ---- session ---------------------------------------------------------------------

void PasswordHealthWindow::endSession() {
    // After the session ends, none of its report, worker, queued changes or user name may remain.
    hide();
    onHidden();  // also when it was hidden already
}

void PasswordHealthWindow::onHidden() {
    stopBuild();
    pendingChanges_.clear();
    if (health_) health_->wipe();
    health_.reset();
    model_->clear();
    summary_->clear();
    userName_.clear();
}

}  // namespace credentials
