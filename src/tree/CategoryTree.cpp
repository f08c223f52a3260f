#include "tree/CategoryTree.h"

#include "tree/TreeNodes.h"
#include "ui/Guard.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Commits a confirmed edit through the owner's handler; Escape never gets here.
class RenameDelegate : public QStyledItemDelegate {
public:
    explicit RenameDelegate(CategoryTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* node = tree_->itemFromIndex(index);
        if (!line || !node) return;
        QString text = line->text();
        bool handled = !tree_->edited;
        if (tree_->edited)
            ui::guarded([&] {
                tree_->edited(node, text);
                handled = true;
            });
        if (handled) node->setText(0, text);
    }

private:
    CategoryTree* tree_;
};

}  // namespace

CategoryTree::CategoryTree(QWidget* parent) : QTreeWidget(parent) {
    setItemDelegate(new RenameDelegate(this));
}

// The view's own clean-up deletes items one call deeper per level.
CategoryTree::~CategoryTree() { tree::deleteAllNodes(this); }

void CategoryTree::reveal(QTreeWidgetItem* node) {
    // From the top down: each folder opens under one already laid out, so
    // the view lays out one level at a time (its own scrolling would open
    // them from the bottom up and lay out the whole path at once).
    std::vector<QTreeWidgetItem*> above;
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) above.push_back(up);
    for (auto folder = above.rbegin(); folder != above.rend(); ++folder) (*folder)->setExpanded(true);
    setCurrentItem(node);
    scrollToItem(node);
}

CategoryTree::HitPart CategoryTree::hitTest(const QPoint& point, QTreeWidgetItem** item) const {
    // The row under the point, also right of the column's end.
    QTreeWidgetItem* node = itemAt(QPoint(0, point.y()));
    if (item) *item = node;
    if (!node) return HitPart::Nowhere;
    const QRect cell = visualItemRect(node);  // starts after the indentation and the button
    if (point.x() < cell.left()) {
        const bool hasButton = node->childCount() > 0 && (node->parent() || rootIsDecorated());
        return hasButton && point.x() >= cell.left() - indentation() ? HitPart::Button : HitPart::Indent;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    option.text = node->text(0);
    option.icon = node->icon(0);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = iconSize().isValid() ? iconSize() : QSize(16, 16);
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    if (point.x() < text.left()) return HitPart::Icon;
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int labelRight = text.left() + fontMetrics().horizontalAdvance(node->text(0)) + 2 * textMargin;
    return point.x() < labelRight ? HitPart::Label : HitPart::RightOfLabel;
}

bool CategoryTree::isOwnNodeDrag(const QDropEvent* event) const {
    if (event->source() != this || !event->mimeData()) return false;
    const QStringList ownFormats = mimeTypes();
    return std::any_of(ownFormats.begin(), ownFormats.end(),
                       [event](const QString& format) { return event->mimeData()->hasFormat(format); });
}

void CategoryTree::acceptOwnNodeDrag(QDropEvent* event) const {
    if (isOwnNodeDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CategoryTree::dragEnterEvent(QDragEnterEvent* event) { acceptOwnNodeDrag(event); }

void CategoryTree::dragMoveEvent(QDragMoveEvent* event) {
    // Scrolls when the pointer nears an edge, as every item view does.
    QTreeWidget::dragMoveEvent(event);
    // Any row may take the drop: the owner decides what it means.
    acceptOwnNodeDrag(event);
}

void CategoryTree::dropEvent(QDropEvent* event) {
    // The view's own drop handling, which ends the scrolling a drag near an
    // edge started, is skipped; a box the owner shows must not watch the
    // tree scroll away.
    stopAutoScroll();
    if (!isOwnNodeDrag(event)) {
        event->ignore();
        return;
    }
    // Reported as a copy so that the view never removes the dragged rows:
    // the owner has moved the node itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QPoint point = event->position().toPoint();
    if (dropped) ui::guarded([&] { dropped(point); });
}

void CategoryTree::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CategoryTree::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != EditingState && enterPressed) {
        bool answered = false;
        ui::guarded([&] { answered = enterPressed(); });
        if (answered) {
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
    if (isNavigationKey(event->key())) selectCurrent();
}

bool CategoryTree::isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

// The view moves the current node without selecting it when it is already
// current (Home on the first node after the tree got the focus) or when a
// folder is opened or closed in place.
void CategoryTree::selectCurrent() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
