#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <optional>

namespace app {

// Where the main window was left, kept in config.ini's section "window" so
// that the next run opens it the same way: the frame's top-left corner on
// the desktop, the client size, the widths of the tree and list panes, and
// the widths of the credential list's columns.
struct WindowPlacement {
    QPoint position;
    QSize size;
    QList<int> paneWidths;
    QList<int> columnWidths;

    // Nothing when the section is missing or any of its values is unreadable.
    static std::optional<WindowPlacement> read();
    // Throws std::runtime_error when config.ini cannot be written.
    void write() const;
};

}  // namespace app
