#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <optional>

class QSettings;

namespace core {

// Where the main window was left, kept in config.ini's section "window" so
// that the next run opens it the same way: the frame's top-left corner on
// the desktop, the client size, the widths of the tree and list panes, and
// the widths of the credential list's columns.
struct WindowPlacement {
    // Window systems place windows within 16-bit coordinates; anything beyond
    // is no place a window was ever left.
    static constexpr int farthest = 32767;

    QPoint position;
    QSize size;
    QList<int> paneWidths;
    QList<int> columnWidths;

    // Nothing when the section is missing or any of its values is unreadable
    // or out of range: the window then opens centred, at its own size.
    static std::optional<WindowPlacement> from(const QSettings& settings);
    void writeTo(QSettings& settings) const;
};

}  // namespace core
