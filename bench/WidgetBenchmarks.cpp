#include "WidgetBenchmarks.h"

#include "BenchData.h"
#include "Floors.h"
#include "Pairs.h"

#include "credentials/CredentialPanel.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/CredentialTableView.h"
#include "tree/TreePanel.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace bench {

namespace {

QIcon plainIcon(Qt::GlobalColor colour) {
    QPixmap picture(16, 16);
    picture.fill(colour);
    return QIcon(picture);
}

// The credential panel in a window of the main window's size, shown, as
// the main window places it.
class ListHost {
public:
    ListHost() : panel_(new CredentialPanel(&window_)) {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(panel_->area(new QLabel));
        window_.resize(549, 371);
        window_.show();
        panel_->showList();
        QApplication::processEvents();
    }
    CredentialPanel& panel() { return *panel_; }

private:
    QWidget window_;
    CredentialPanel* panel_;
};

// A bare table view over the least model, shown beside it.
class BareTable {
public:
    BareTable() : model_(plainIcon(Qt::gray)) {
        view_.setModel(&model_);
        view_.resize(363, 313);
        view_.show();
        QApplication::processEvents();
    }
    void show(std::vector<store::Credential> rows) {
        model_.setRows(std::move(rows));
        QApplication::processEvents();
    }

private:
    floor::BareCredentialModel model_;
    QTableView view_;
};

// The list's own model and view, alone and of the bare table's size.
class ModelTable {
public:
    ModelTable() : view_(&model_) {
        view_.resize(363, 313);
        view_.show();
        QApplication::processEvents();
    }
    void show(std::vector<credentials::CredentialRow> rows) {
        model_.replaceRows(std::move(rows));
        QApplication::processEvents();
    }

private:
    CredentialTableModel model_;
    CredentialTableView view_;
};

std::vector<credentials::CredentialRow> listRows(const std::vector<store::Credential>& entries) {
    std::vector<credentials::CredentialRow> rows;
    rows.reserve(entries.size());
    for (const store::Credential& c : entries) rows.push_back(credentials::keyFileRow(c));
    return rows;
}

}  // namespace

void registerWidgetBenchmarks() {
    registerPair(
        "tree load: whole",
        [](benchmark::State& state, int n) {
            dataset(n);
            TreePanel tree;
            for (auto _ : state) tree.loadTree();
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            QTreeWidget view;
            const QIcon folderIcon = plainIcon(Qt::yellow), keyIcon = plainIcon(Qt::darkYellow);
            for (auto _ : state) floor::fillTree(view, floor::readTree(d), folderIcon, keyIcon);
        });
    registerDifference("tree load: widget part", "tree load: whole", "tree load: store part");

    // Both sides are shown and lay out and paint what they list.
    registerPair(
        "credential list: whole",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            ListHost host;
            host.panel().setCurrentKeyId(d.listedKeyId);
            for (auto _ : state) {
                host.panel().listKeyFile(d.listedKeyId);
                QApplication::processEvents();
            }
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            BareTable table;
            for (auto _ : state) table.show(floor::readCredentials(d, d.listedKeyId));
        });
    registerDifference("credential list: view part", "credential list: whole", "credential list: store part");

    // The view part measured alone rather than as a difference of two
    // larger times: each side is handed a copy of the same rows, already
    // read, and resets, lays out and paints.
    registerPair(
        "credential list: view alone",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            const std::vector<credentials::CredentialRow> rows = listRows(floor::readCredentials(d, d.listedKeyId));
            ModelTable table;
            for (auto _ : state) table.show(rows);
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            const std::vector<store::Credential> rows = floor::readCredentials(d, d.listedKeyId);
            BareTable table;
            for (auto _ : state) table.show(rows);
        });

    // What the list cost when it made an item per row: the same rows in a
    // bare QTreeWidget, beside the bare table view of the new floor.
    registerPair(
        "credential list: old QTreeWidget",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            const std::vector<store::Credential> rows = floor::readCredentials(d, d.listedKeyId);
            QTreeWidget view;
            view.setColumnCount(4);
            view.resize(363, 313);
            view.show();
            const QIcon star = plainIcon(Qt::gray);
            for (auto _ : state) {
                floor::fillList(view, rows, star);
                QApplication::processEvents();
            }
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            const std::vector<store::Credential> rows = floor::readCredentials(d, d.listedKeyId);
            BareTable table;
            for (auto _ : state) table.show(rows);
        });
}

}  // namespace bench
