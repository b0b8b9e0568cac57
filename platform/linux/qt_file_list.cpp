// The file list control.
#include "platform/linux/qt_file_list.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QUrl>

namespace zentrope {

// An id handed out at append; unlike a position, it does not change when earlier rows are removed.
static constexpr int itemIdRole = Qt::UserRole + 1;
// A name's exact bytes: the shown text cannot hold bytes that are not UTF-8,
// and a file must keep the name it has on disk.
static constexpr int itemBytesRole = Qt::UserRole + 2;

// The shown text and the exact bytes are stored together; itemText reads the bytes back, so a name
// that is not UTF-8 keeps its original bytes.
static void setItemBytes(QTreeWidgetItem& item, const std::string& text)
{
    item.setText(0, QString::fromStdString(text));
    item.setData(0, itemBytesRole, QByteArray::fromStdString(text));
}

// 1440 twips make 96 pixels at 96 dpi and 120 at 120 dpi (1440 / 15 * 120 / 96); without a primary
// screen, 96 dpi is assumed.
int twipsToPixels(int twips)
{
    // 15 twips make a pixel at 96 dots per inch.
    double dotsPerInch = 96;
    if (auto* screen = QGuiApplication::primaryScreen())
        dotsPerInch = screen->logicalDotsPerInch();
    return qRound(twips / 15.0 * dotsPerInch / 96.0);
}

// All or nothing: no data, no URLs, any URL that is not a local file, or an empty result gives
// nullopt, so a drop that mixes local and remote items is refused as a whole.
static std::optional<std::vector<std::string>> droppedPaths(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& url : data->urls()) {
        if (!url.isLocalFile())
            return std::nullopt;
        // The encoded path keeps bytes that are not UTF-8; toLocalFile would not.
        if (url.host().isEmpty())
            paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
        else
            paths.push_back(url.toLocalFile().toStdString());
    }
    if (paths.empty())
        return std::nullopt;
    return paths;
}

// The list has no columns until addColumn is called; drops must be enabled on the viewport as
// well, since drag events arrive there.
QtFileList::QtFileList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(0);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setMouseTracking(true);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
}

int QtFileList::count() const
{
    return topLevelItemCount();
}

// Positions are 1-based: position 1 is top-level item 0, and a position out of range yields null,
// which every caller checks.
QTreeWidgetItem* QtFileList::itemAtPosition(int position) const
{
    return topLevelItem(position - 1);
}

std::string QtFileList::itemText(int position) const
{
    auto* item = itemAtPosition(position);
    return item ? item->data(0, itemBytesRole).toByteArray().toStdString() : std::string();
}

void QtFileList::setItemText(int position, const std::string& text)
{
    if (auto* item = itemAtPosition(position))
        setItemBytes(*item, text);
}

void QtFileList::append(const std::string& text)
{
    auto* item = new QTreeWidgetItem(this);
    setItemBytes(*item, text);
    // Ids start at 1, rise with every append and are not reset by clear, so within one list an id
    // is never reused.
    item->setData(0, itemIdRole, QVariant::fromValue<qulonglong>(m_nextItemId++));
}

void QtFileList::remove(int position)
{
    // takeTopLevelItem gives null for a position out of range, and deleting null does nothing.
    delete takeTopLevelItem(position - 1);
}

void QtFileList::clear()
{
    QTreeWidget::clear();
}

// The current item can be unselected; only a selected current item counts.
std::optional<int> QtFileList::selectedPosition() const
{
    auto* item = currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return indexOfTopLevelItem(item) + 1;
}

void QtFileList::select(int position)
{
    if (auto* item = itemAtPosition(position))
        setCurrentItem(item);
}

void QtFileList::ensureVisible(int position)
{
    if (auto* item = itemAtPosition(position))
        scrollToItem(item, QAbstractItemView::EnsureVisible);
}

ItemId QtFileList::itemId(int position) const
{
    auto* item = itemAtPosition(position);
    // An invalid position gives 0, which no item ever has.
    return item ? item->data(0, itemIdRole).toULongLong() : 0;
}

std::optional<int> QtFileList::positionOf(ItemId id) const
{
    // A linear search over the rows; position is index plus one.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->data(0, itemIdRole).toULongLong() == id)
            return i + 1;
    }
    return std::nullopt;
}

// x and y are viewport coordinates, the same ones listMouseMoved reports.
std::optional<int> QtFileList::positionAt(int x, int y) const
{
    auto* item = itemAt(x, y);
    if (!item)
        return std::nullopt;
    return indexOfTopLevelItem(item) + 1;
}

void QtFileList::addColumn(const std::string& header)
{
    auto labels = QStringList();
    // Existing header labels are collected and the new one appended; on the first call columnCount
    // is 0, so the header becomes the only label.
    if (auto* headerItem = this->headerItem(); columnCount() > 0) {
        for (int column = 0; column < columnCount(); ++column)
            labels << headerItem->text(column);
    }
    labels << QString::fromStdString(header);
    setColumnCount(static_cast<int>(labels.size()));
    setHeaderLabels(labels);
}

void QtFileList::setColumnWidth(int column, int twips)
{
    // Columns are 1-based for callers; the width is converted from twips.
    QTreeWidget::setColumnWidth(column - 1, twipsToPixels(twips));
}

Status QtFileList::setDragPointer(const std::string& iconPath)
{
    QPixmap image(QString::fromStdString(iconPath));
    // An unreadable image leaves the viewport's current cursor as it is.
    if (image.isNull())
        return failure("The pointer image \"" + iconPath + "\" cannot be read.");
    viewport()->setCursor(QCursor(image));
    return {};
}

void QtFileList::setArrowPointer()
{
    viewport()->setCursor(Qt::ArrowCursor);
}

void QtFileList::mousePressEvent(QMouseEvent* event)
{
    // listPressed fires before Qt changes the selection, and listItemClicked only after it, and
    // only when the press landed on an item.
    if (m_events)
        m_events->listPressed();
    QTreeWidget::mousePressEvent(event);
    if (m_events && itemAt(event->position().toPoint()))
        m_events->listItemClicked();
}

void QtFileList::mouseMoveEvent(QMouseEvent* event)
{
    // A held button moves the dragged document, not the selection.
    if (event->buttons() == Qt::NoButton)
        QTreeWidget::mouseMoveEvent(event);
    if (m_events) {
        auto point = event->position().toPoint();
        // Moves are reported whether or not a button is held.
        m_events->listMouseMoved(point.x(), point.y());
    }
}

void QtFileList::mouseReleaseEvent(QMouseEvent* event)
{
    // The list's own handling runs first, so the events see the selection after the release or
    // double click.
    QTreeWidget::mouseReleaseEvent(event);
    if (m_events)
        m_events->listReleased();
}

void QtFileList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (m_events)
        m_events->listDoubleClicked();
}

// Delete maps to DeleteKeyCode and Backspace to 8; every key, with 0 for the rest, is still passed
// to listKeyDown.
static int keyCodeOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Delete:
        return DeleteKeyCode;
    case Qt::Key_Backspace:
        return 8;
    default:
        return 0; // no other key means anything to the list
    }
}

void QtFileList::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    if (m_events)
        m_events->listKeyDown(keyCodeOf(*event));
}

void QtFileList::dragEnterEvent(QDragEnterEvent* event)
{
    // Acceptance is asked again on every enter and move, with nullopt when the data holds no
    // usable local paths.
    if (m_events && m_events->acceptsDrop(droppedPaths(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtFileList::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_events && m_events->acceptsDrop(droppedPaths(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtFileList::dropEvent(QDropEvent* event)
{
    // The paths are taken again from the drop's own data; acceptsDrop is not asked a second time.
    auto paths = droppedPaths(event->mimeData());
    if (!m_events || !paths) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_events->dropped(*paths);
}

} // namespace zentrope
