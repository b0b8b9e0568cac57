// Reordering the list by dragging an item with the mouse: the dragged
// document trades places with each item the pointer passes over, and the
// list scrolls when the pointer is high or low on the screen.
#pragma once

#include "platform/platform.h"

#include <optional>

namespace zentrope {

/// Above this screen row (pixels from the top) a swap scrolls the item above
/// into view; below `scrollDownBelow` the item below.
inline constexpr int scrollUpAbove = 305;
inline constexpr int scrollDownBelow = 364;

/// The drag state of the list and its four mouse notifications.
class ItemReordering {
public:
    ItemReordering(MainWindowControl& window, Shell& shell);

    /// A mouse button went down over the list: arms the drag.
    void ListView1_MouseDown();
    /// An item was clicked: shows the drag pointer and takes the selected
    /// item as the dragged one.
    void ListView1_ItemClick();
    /// The pointer moved over the list, at (x, y) in the list's coordinates.
    void ListView1_MouseMove(int x, int y);
    /// The button went up: disarms the drag and shows the arrow.
    void ListView1_MouseUp();

private:
    MainWindowControl& m_window;
    Shell& m_shell;
    bool DragArmed = false;
    /// The item holding the dragged text; an item that has left the list
    /// counts as none.
    std::optional<ItemId> DraggedItem;
};

} // namespace zentrope
