#pragma once

#include <QWidget>

// A plain window standing in for the main window around the panel or window
// under test: the panel is placed in it, and windows that must be used alone
// disable it as they would disable the main window.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    HostWindow();
    ~HostWindow() override;

    // Fills the window with `content` and shows the window.
    void place(QWidget* content);
};
