#pragma once

#include <QWidget>

class QAbstractButton;
class QEventLoop;

namespace ui {

// How a window shown with Form::runModal was left.
enum class ModalResult { Accepted, Cancelled };

// A top-level window of the program, created once and shown and hidden again
// and again. Subclasses override the hooks named after the window events.
class Form : public QWidget {
    Q_OBJECT
public:
    enum class Border {
        FixedCloseOnly,         // single border, close box only
        FixedCloseMinimise,     // single border, close and minimise boxes
        FixedNoButtons,         // dialog style, no title-bar buttons at all
        Sizeable,               // sizeable with the usual boxes
    };

    Form(const QString& objectName, const QString& caption, Border border, int clientWidth,
         int clientHeight, QWidget* parent = nullptr);
    ~Form() override;

    // Centre on the screen, or over the given window when it is visible.
    void centreOver(const QWidget* owner);

    // Whether this window disables the main window while it is shown.
    void setDisablesMainWindow(bool on) { disablesMain_ = on; }

signals:
    // A new showing or hiding (not a restore from minimised), after the
    // window's own handler has run for a hiding and before it for a showing.
    void formShown();
    void formHidden();

protected:
    virtual void onShown() {}
    virtual void onHidden() {}
    virtual void onResized() {}
    // Return false to refuse a close request by the user.
    virtual bool canClose() { return true; }
    // After a close request was granted, before the window hides.
    virtual void onClosing() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter presses the focused button, or else the main button; Escape
    // presses the cancel button. A window without one ignores that key.
    void keyPressEvent(QKeyEvent* event) override;

    // The buttons Enter and Escape stand for; either may be null.
    void setKeyButtons(QAbstractButton* mainButton, QAbstractButton* cancelButton);

    // Shows the window application-modal and returns once it is hidden,
    // serving events meanwhile; centred over `owner` unless it is null.
    // The result is Accepted only if the window left through accept().
    ModalResult runModal(const QWidget* owner);
    // Hides the window as its main button does: a modal run returns Accepted.
    void accept();

private:
    QEventLoop* modalLoop_ = nullptr;
    ModalResult modalResult_ = ModalResult::Cancelled;
    QAbstractButton* mainButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
    bool disablesMain_ = false;
    bool holdsMain_ = false;
};

// The application's working window (the main window), which windows that
// must be used alone disable while they are shown.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// Rejects every open standard dialog (prompt, chooser, message box), as
// Cancel or Escape would.
void cancelOpenDialogs();

// Centres `child` horizontally in `parentWidth` as the windows do: each half
// rounded toward zero.
int centredLeft(int parentWidth, int childWidth);

}  // namespace ui
