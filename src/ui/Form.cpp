#include "ui/Form.h"

#include "ui/Guard.h"
#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <algorithm>

namespace ui {
namespace {

QPointer<QWidget>& mainWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

Qt::WindowFlags flagsFor(Form::Border border) {
    const Qt::WindowFlags fixed = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (border) {
    case Form::Border::FixedCloseOnly: return fixed | Qt::WindowCloseButtonHint;
    case Form::Border::FixedCloseMinimise:
        return fixed | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    case Form::Border::FixedNoButtons:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case Form::Border::Sizeable: return Qt::Window;
    }
    return Qt::Window;
}

// Several windows may disable the main window at once (the account window,
// then the progress of the change it started): it is enabled again when the
// last of them hides.
int& mainDisablers() {
    static int count = 0;
    return count;
}

// Disabling a window moves its focus away from the disabled controls; the
// control the person was on gets it back, so a keyboard user keeps their place.
void holdMainDisabled(bool hold) {
    static QPointer<QWidget> focusBefore;
    int& count = mainDisablers();
    QWidget* main = mainWindowSlot();
    if (hold && count == 0 && main) focusBefore = main->focusWidget();
    count = hold ? count + 1 : std::max(0, count - 1);
    if (!main) return;
    main->setEnabled(count == 0);
    if (count == 0 && focusBefore && focusBefore->window() == main) focusBefore->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void setMainWindow(QWidget* window) {
    mainWindowSlot() = window;
    mainDisablers() = 0;
}
QWidget* mainWindow() { return mainWindowSlot(); }

Form::Form(const QString& objectName, const QString& caption, Border border, int clientWidth,
           int clientHeight, QWidget* parent)
    : QWidget(parent, flagsFor(border)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    if (border == Border::Sizeable)
        resize(clientWidth, clientHeight);
    else
        setFixedSize(clientWidth, clientHeight);
}

void Form::centreOver(const QWidget* owner) {
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid()) return;
    // Over an owner near the screen's edge it stays on the screen.
    const QRect centred(area.center() - QPoint(width() / 2, height() / 2), size());
    const QRect screen = availableAreaAround(centred);
    move(screen.isValid() ? fittedInto(centred, screen).topLeft() : centred.topLeft());
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // restored from minimised: not a new showing
    if (disablesMain_ && !holdsMain_) {
        holdsMain_ = true;
        holdMainDisabled(true);
    }
    emit formShown();
    guarded([this] { onShown(); });
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    if (holdsMain_) {
        holdsMain_ = false;
        holdMainDisabled(false);
    }
    guarded([this] { onHidden(); });
    if (modalLoop_) modalLoop_->quit();
    emit formHidden();
}

ModalResult Form::runModal(const QWidget* owner) {
    modalResult_ = ModalResult::Cancelled;
    setWindowModality(Qt::ApplicationModal);
    if (owner) centreOver(owner);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    QScopedValueRollback<QEventLoop*> current(modalLoop_, &loop);
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    return modalResult_;
}

void Form::accept() {
    modalResult_ = ModalResult::Accepted;
    hide();
}

void Form::setKeyButtons(QAbstractButton* mainButton, QAbstractButton* cancelButton) {
    mainButton_ = mainButton;
    cancelButton_ = cancelButton;
}

void Form::keyPressEvent(QKeyEvent* event) {
    QAbstractButton* target = nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Edits, lists and check boxes pass Enter on; a button with the focus
        // answers it itself, as a focused button does in any dialog.
        target = qobject_cast<QAbstractButton*>(focusWidget());
        if (!target || target->isCheckable()) target = mainButton_;
        break;
    case Qt::Key_Escape: target = cancelButton_; break;
    default: break;
    }
    if (!target) return QWidget::keyPressEvent(event);
    event->accept();
    if (target->isVisible() && target->isEnabled()) target->click();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded([this] { onResized(); });
}

void Form::closeEvent(QCloseEvent* event) {
    if (!canClose()) {
        event->ignore();
        return;
    }
    onClosing();
    event->accept();
}

Form::~Form() {
    if (holdsMain_) holdMainDisabled(false);
}

void cancelOpenDialogs() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
}

int centredLeft(int parentWidth, int childWidth) { return parentWidth / 2 - childWidth / 2; }

}  // namespace ui
