// Reordering the list by mouse drag.
#include "filelist/item_reordering.h"

namespace zentrope {

ItemReordering::ItemReordering(MainWindowControl& window, Shell& shell) : m_window(window), m_shell(shell)
{ }

void ItemReordering::ListView1_MouseDown()
{
    DragArmed = true;
}

void ItemReordering::ListView1_ItemClick()
{
    auto& list = m_window.fileList();
    // The drag needs nothing from the pointer image: a missing or unreadable
    // "drag.ico" leaves the list's pointer as it was.
    (void)list.setDragPointer(m_shell.applicationPath() + FileSystem::separator + "drag.ico");
    if (auto selected = list.selectedPosition())
        DraggedItem = list.itemId(*selected);
    else
        DraggedItem.reset();
}

void ItemReordering::ListView1_MouseMove(int x, int y)
{
    // Each move resets the pointer unless the window shows the hourglass, so a busy window keeps
    // its busy pointer.
    if (m_window.pointer() != MousePointer::Hourglass)
        m_window.setPointer(MousePointer::Default);
    if (!DragArmed)
        return;
    auto& list = m_window.fileList();
    const auto HitItem = list.positionAt(x, y);
    // The dragged item's position is looked up again on every move; an item that has left the list
    // gives none, and the move does nothing.
    const auto dragged = DraggedItem ? list.positionOf(*DraggedItem) : std::nullopt;
    if (!HitItem || !dragged)
        return;
    // Equal texts leave nothing to trade, which also covers the pointer resting on the dragged
    // item itself.
    if (list.itemText(*HitItem) == list.itemText(*dragged))
        return;

    const auto kept = list.itemText(*dragged);
    list.setItemText(*dragged, list.itemText(*HitItem));
    list.setItemText(*HitItem, kept);
    list.select(*HitItem);
    // The dragged text now sits in the hit item, so that item is the dragged one on the next move.
    DraggedItem = list.itemId(*HitItem);

    const int n = *HitItem;
    const int screenY = m_window.screenPointerY();
    // Scrolling goes by the pointer's row on the screen, not in the list; the item above is shown
    // only from position 1 up, the item below only while the count reaches n + 1.
    if (screenY < scrollUpAbove) {
        if (n - 1 >= 1)
            list.ensureVisible(n - 1);
    } else if (screenY > scrollDownBelow) {
        if (list.count() >= n + 1)
            list.ensureVisible(n + 1);
    }
}

void ItemReordering::ListView1_MouseUp()
{
    DragArmed = false;
    m_window.fileList().setArrowPointer();
}

} // namespace zentrope
