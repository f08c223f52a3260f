#include "TreeFixture.h"
#include "support/core/TestRegistry.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

using namespace treetest;

// Drags with the mouse, as a person does: the drag runs in the program, so
// the drop events come from Qt itself and carry the drag's source.
namespace {
const QStringList sample{"F 0 -1 0 0 A", "F 1 0 1 5 A1", "K 0 0 K", "F 4 -1 0 0 B", "K 2 -1 R"};

QPoint labelOf(const QTreeWidget* view, const QString& label) {
    const QRect row = view->visualItemRect(findNode(view, label));
    return {row.left() + 24 + view->fontMetrics().horizontalAdvance(label) / 2, row.center().y()};
}

// Presses on `from` in `source` and moves far enough to start a drag; `inDrag`
// runs while the drag is on, then the button is let go over `target` where
// the pointer is. Returns whether a drag ran at all.
bool dragWithMouse(QAbstractItemView* source, const QPoint& from, QAbstractItemView* target,
                   const std::function<QPoint()>& inDrag) {
    bool dragRan = false;
    whenIdle([&] {
        dragRan = source->findChild<QDrag*>() != nullptr;
        const QPoint to = inDrag();
        QTest::mouseRelease(target->viewport(), Qt::LeftButton, {}, to);
    });
    QTest::mousePress(source->viewport(), Qt::LeftButton, {}, from);
    // The view takes the first move as the start of a drag and starts it on
    // the next, which returns once the drag has ended.
    const QPoint away(0, QApplication::startDragDistance() + 4);
    QTest::mouseMove(source->viewport(), from + away / 2);
    QTest::mouseMove(source->viewport(), from + away);
    if (!dragRan) QTest::mouseRelease(source->viewport(), Qt::LeftButton, {}, from);
    return dragRan;
}

QPoint moveTo(QAbstractItemView* view, const QPoint& point) {
    QTest::mouseMove(view->viewport(), point);
    return point;
}

// What another program hands over: no source in this process.
struct ForeignDrop {
    bool entered = false;
    bool dropped = false;
};
ForeignDrop dropFromOutside(QAbstractItemView* view, const QMimeData& data, const QPoint& point) {
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(QPointF(point), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}
}  // namespace

class TreeDragTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

public:
    // The offscreen platform ends every drag at once; the minimal one runs it
    // in the program, events and all.
    static void initMain() { qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts"); }

private slots:
    void init() {
        f = std::make_unique<TreeFixture>();
        f->loadRows(sample);
        HostWindow& host = f->account.host();
        host.move(0, 0);
        host.resize(700, 600);
        f->view()->expandAll();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    void cleanup() { f.reset(); }

    void aNodeDraggedOntoAFolderMoves() {
        const auto ontoA1 = [this] { return moveTo(f->view(), labelOf(f->view(), QStringLiteral("A1"))); };
        QVERIFY(dragWithMouse(f->view(), labelOf(f->view(), QStringLiteral("R")), f->view(), ontoA1));
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(f->node(QStringLiteral("R"))->parent(), f->node(QStringLiteral("A1")));
        QVERIFY(storeRows().contains(QStringLiteral("K 2 1 R")));
    }

    void dropsFromOutsideTheTreeMoveNothing_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << "text/plain";
        QTest::newRow("file") << "text/uri-list";
        // Another copy of the program drags rows in the tree's own format.
        QTest::newRow("rows of another tree") << "application/x-qabstractitemmodeldatalist";
    }
    void dropsFromOutsideTheTreeMoveNothing() {
        QFETCH(QString, format);
        f->select(f->node(QStringLiteral("R")));
        const QStringList tree = f->treeRows(), stored = storeRows();
        QMimeData data;
        if (format == QLatin1String("text/uri-list"))
            data.setUrls({QUrl::fromLocalFile(f->account.folder() + QStringLiteral("notes.txt"))});
        else
            data.setData(format, "A1");
        const ForeignDrop result = dropFromOutside(f->view(), data, labelOf(f->view(), QStringLiteral("A1")));
        QVERIFY(!result.entered);
        QVERIFY(!result.dropped);
        QCOMPARE(f->treeRows(), tree);
        QCOMPARE(storeRows(), stored);
    }

    void rowsDraggedFromAnotherViewMoveNothing() {
        QTreeWidget other;
        other.setDragEnabled(true);
        other.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("elsewhere")}));
        other.setGeometry(750, 0, 200, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        f->select(f->node(QStringLiteral("R")));
        const QStringList tree = f->treeRows(), stored = storeRows();
        const QPoint from = other.visualItemRect(other.topLevelItem(0)).center();
        QVERIFY(dragWithMouse(&other, from, f->view(), [this] { return moveTo(f->view(), labelOf(f->view(), QStringLiteral("A1"))); }));
        QCOMPARE(f->treeRows(), tree);
        QCOMPARE(storeRows(), stored);
    }

    // Holding a dragged node at the lower edge scrolls the tree; letting go
    // stops it.
    void draggingAtTheEdgeScrolls() {
        QStringList rows;
        for (int i = 10; i < 80; ++i) rows << QStringLiteral("F %1 -1 0 0 folder %1").arg(i);
        f->loadRows(rows);
        QScrollBar* bar = f->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        int whileHeld = 0;
        QVERIFY(dragWithMouse(f->view(), labelOf(f->view(), QStringLiteral("A")), f->view(), [&] {
            // Right of every label: letting go there moves nothing.
            const QPoint edge(f->view()->viewport()->width() - 4, f->view()->viewport()->height() - 3);
            moveTo(f->view(), edge);
            waitUntil([&] { return bar->value() > 0; }, 3000);
            whileHeld = bar->value();
            return edge;
        }));
        QVERIFY(whileHeld > 0);
        const int atDrop = bar->value();
        QTest::qWait(400);
        QCOMPARE(bar->value(), atDrop);
        QCOMPARE(f->node(QStringLiteral("A"))->parent(), nullptr);
    }
};

KEYFOLD_TEST_MAIN(TreeDragTest)
#include "TreeDragTest.moc"
