// The file list control: a one-column tree widget that reports presses,
// item clicks, moves, releases, keys and drops to the program's logic.
#pragma once

#include "platform/controls.h"

#include <QTreeWidget>

namespace zentrope {

// Shows the program's file list in a Qt tree widget: callers use 1-based positions and stable item
// ids, and Qt's mouse, key and drag events are passed on to MainWindowEvents.
class QtFileList final : public QTreeWidget, public FileListControl {
public:
    explicit QtFileList(QWidget* parent);

    // The pointer is not owned; while it is null, no event is reported.
    void setEvents(MainWindowEvents* events) { m_events = events; }

    int count() const override;
    std::string itemText(int position) const override;
    void setItemText(int position, const std::string& text) override;
    void append(const std::string& text) override;
    void remove(int position) override;
    void clear() override;
    std::optional<int> selectedPosition() const override;
    void select(int position) override;
    void ensureVisible(int position) override;
    ItemId itemId(int position) const override;
    std::optional<int> positionOf(ItemId item) const override;
    std::optional<int> positionAt(int x, int y) const override;
    void addColumn(const std::string& header) override;
    void setColumnWidth(int column, int twips) override;
    Status setDragPointer(const std::string& iconPath) override;
    void setArrowPointer() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Maps a 1-based position to its item, or to null when out of range.
    QTreeWidgetItem* itemAtPosition(int position) const;

    MainWindowEvents* m_events = nullptr;
    // The next id append hands out; starting at 1 keeps 0 free to mean no item.
    ItemId m_nextItemId = 1;
};

/// Converts twips to device-independent pixels on this screen.
int twipsToPixels(int twips);

} // namespace zentrope
