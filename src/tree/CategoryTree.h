#pragma once

#include <QTreeWidget>
#include <functional>

// The tree view `treecat`: tells which part of a row a point falls on, hands
// drops of its own nodes and confirmed in-place edits to its owner instead of
// moving or renaming items itself, and leaves the selection alone on a
// right-click. Enter goes to its owner first. The keys that move through the
// tree select the node they reach, so that Enter and the menu key act on the
// node shown highlighted.
class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    enum class HitPart { Nowhere, Indent, Button, Icon, Label, RightOfLabel };

    explicit CategoryTree(QWidget* parent = nullptr);
    ~CategoryTree() override;

    // Expands the folders above the node, selects it, makes it current and
    // scrolls it into view.
    void reveal(QTreeWidgetItem* node);

    // `point` in viewport coordinates; the item under it, if any.
    HitPart hitTest(const QPoint& point, QTreeWidgetItem** item = nullptr) const;

    // The owner's handlers. `edited` may replace the text to refuse the edit;
    // the label takes the text as it is left unless the handler throws.
    std::function<void(const QPoint&)> dropped;
    std::function<void(QTreeWidgetItem*, QString&)> edited;
    // Enter or Return outside an edit; returns whether it was answered.
    std::function<bool()> enterPressed;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Only a drag that started on a node of this tree may move one: a file
    // or text from another program, or rows of another view, move nothing.
    bool isOwnNodeDrag(const QDropEvent* event) const;
    void acceptOwnNodeDrag(QDropEvent* event) const;
    static bool isNavigationKey(int key);
    void selectCurrent();
};
