#include "ui/Form.h"

#include "ui/Guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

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

void setMainEnabled(bool on) {
    if (QWidget* main = mainWindowSlot()) main->setEnabled(on);
}

}  // namespace

void setMainWindow(QWidget* window) { mainWindowSlot() = window; }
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
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // restored from minimised: not a new showing
    if (disablesMain_) setMainEnabled(false);
    guarded([this] { FormShow(); });
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    if (disablesMain_) setMainEnabled(true);
    guarded([this] { FormHide(); });
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded([this] { FormResize(); });
}

void Form::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

int centredLeft(int parentWidth, int childWidth) { return parentWidth / 2 - childWidth / 2; }

}  // namespace ui
