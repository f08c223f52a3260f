#include "WidgetBenchmarks.h"

#include "BenchData.h"
#include "Floors.h"
#include "Pairs.h"

#include "credentials/CredentialPanel.h"
#include "tree/TreePanel.h"

#include <QPixmap>
#include <QWidget>

namespace bench {

namespace {

QIcon plainIcon(Qt::GlobalColor colour) {
    QPixmap picture(16, 16);
    picture.fill(colour);
    return QIcon(picture);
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

    registerPair(
        "credential list: whole",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            QWidget window;
            CredentialPanel list(&window);
            list.setCurrentKeyId(d.listedKeyId);
            for (auto _ : state) list.listKeyFile(d.listedKeyId);
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            QTreeWidget view;
            view.setColumnCount(4);
            const QIcon star = plainIcon(Qt::gray);
            for (auto _ : state) floor::fillList(view, floor::readCredentials(d, d.listedKeyId), star);
        });
    registerDifference("credential list: widget part", "credential list: whole",
                       "credential list: store part");
}

}  // namespace bench
