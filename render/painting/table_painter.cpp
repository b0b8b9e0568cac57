// Tables: cells are placed on the grid the column widths and row heights
// give, spanning as many columns and rows as they say; their text is laid
// out like a text box's.
#include "render/painting/table_painter.h"

#include "render/model/property_reading.h"
#include "render/painting/text_painter.h"

#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {
namespace {

// Publisher's default cell margins: wider at the sides than above and below.
constexpr double defaultCellSidePadding = 0.1;
// Used for fo:padding-top and fo:padding-bottom when a cell gives none, in inches like the side
// padding.
constexpr double defaultCellEndPadding = 0.04;

// A cell's own properties, its zero-based grid place, and the calls between its OpenTableCell and
// CloseTableCell, both left out. content points into paintTable's content, so it is only good
// while that is.
struct Cell {
    librevenge::RVNGPropertyList properties;
    int column = 0;
    int row = 0;
    std::span<const DrawingCall> content;
};

// Grid lines from sizes: one more than there are sizes, each the running sum from start. Sizes {1,
// 2} from 0.5 give {0.5, 1.5, 3.5}, so line i is the near edge of column or row i and the last is
// the far edge.
std::vector<double> offsetsFrom(const std::vector<double>& sizes, double start)
{
    std::vector<double> offsets{start};
    for (double size : sizes)
        offsets.push_back(offsets.back() + size);
    return offsets;
}

// Reads a border shorthand whose parts may come in any order: "#" marks the colour, an "in" or
// "pt" suffix the width, points divided by 72 into inches. "1pt solid #ff0000" gives a red pen
// 1/72 inch wide; any "none" paints nothing.
void paintBorder(QPainter& painter, const QString& border, QPointF from, QPointF to)
{
    // "0.0138in solid #000000"
    const QStringList parts = border.split(' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || border.contains("none"))
        return;
    // With no width part the border is a hairline one device pixel wide, whatever the painter's
    // scale.
    QPen pen(Qt::black);
    pen.setWidthF(0);
    pen.setCosmetic(true);
    for (const QString& part : parts) {
        if (part.startsWith('#'))
            pen.setColor(QColor::fromString(part));
        else if (part.endsWith("in"))
            pen = QPen(pen.color(), part.chopped(2).toDouble());
        else if (part.endsWith("pt"))
            pen = QPen(pen.color(), part.chopped(2).toDouble() / 72.0);
    }
    // The pen is left set on painter; paintTable wraps its border calls in save and restore.
    painter.setPen(pen);
    painter.drawLine(from, to);
}

// Publisher paints a border as a bar of its width along its grid line: centred
// on inner lines, inside the table on its outer edges.
void paintBorderBars(QPainter& painter, const librevenge::RVNGPropertyList& table, const std::vector<double>& xs,
                     const std::vector<double>& ys)
{
    // Bars come from a child list of the table; a table without one paints no bars.
    const librevenge::RVNGPropertyListVector* bars = table.child(tableBordersProperty);
    if (!bars)
        return;
    // Indexes of the last grid lines: xs and ys hold one more entry than there are columns and
    // rows.
    const int lastRowLine = static_cast<int>(ys.size()) - 1, lastColumnLine = static_cast<int>(xs.size()) - 1;
    // The span [from, to] of a bar of this width across grid line `line`.
    auto across = [](const std::vector<double>& offsets, int line, int last, double width) {
        const double at = offsets[line];
        const double from = line == 0 ? at : line == last ? at - width : at - width / 2;
        return std::pair{from, from + width};
    };
    for (unsigned long index = 0; index < bars->count(); ++index) {
        const librevenge::RVNGPropertyList& bar = (*bars)[index];
        const int startRow = static_cast<int>(numberValue(bar, borderStartRowProperty, 0));
        const int startColumn = static_cast<int>(numberValue(bar, borderStartColumnProperty, 0));
        const int endRow = static_cast<int>(numberValue(bar, borderEndRowProperty, 0));
        const int endColumn = static_cast<int>(numberValue(bar, borderEndColumnProperty, 0));
        const double width = lengthInInches(bar, borderWidthProperty, 0);
        // Bars with an index off the grid or no width are skipped, so the grid vectors are never
        // read out of range.
        if (std::min({startRow, startColumn, endRow, endColumn}) < 0 || std::max(startRow, endRow) > lastRowLine
            || std::max(startColumn, endColumn) > lastColumnLine || width <= 0)
            continue;
        QRectF box;
        // A horizontal bar lies on row line startRow from column line startColumn to endColumn,
        // and its endRow is not read; a vertical bar lies on column line startColumn from startRow
        // to endRow.
        if (numberValue(bar, borderHorizontalProperty, 0) != 0) {
            const auto [top, bottom] = across(ys, startRow, lastRowLine, width);
            box = QRectF(QPointF(xs[startColumn], top), QPointF(xs[endColumn], bottom));
        } else {
            const auto [left, right] = across(xs, startColumn, lastColumnLine, width);
            box = QRectF(QPointF(left, ys[startRow]), QPointF(right, ys[endRow]));
        }
        // normalized lets a bar whose end comes before its start still paint; its colour is black
        // when it gives none.
        painter.fillRect(box.normalized(), colorValue(bar, borderColorProperty).value_or(Qt::black));
    }
}

} // namespace

void paintTable(QPainter& painter, const DrawingCall& start, std::span<const DrawingCall> content, ContentTagger* tagger, double rank)
{
    const librevenge::RVNGPropertyList& table = start.properties;
    std::vector<double> columnWidths;
    if (const librevenge::RVNGPropertyListVector* columns = table.child("librevenge:table-columns"))
        for (unsigned long index = 0; index < columns->count(); ++index)
            columnWidths.push_back(lengthInInches((*columns)[index], "style:column-width", 0));

    std::vector<double> rowHeights;
    std::vector<Cell> cells;
    // Starts at -1 so the first OpenTableRow makes row 0; a cell before any row falls back to row
    // 0.
    int row = -1;
    for (std::size_t index = 0; index < content.size(); ++index) {
        const DrawingCall& call = content[index];
        if (call.kind == DrawingCallKind::OpenTableRow) {
            ++row;
            rowHeights.push_back(lengthInInches(call.properties, "librevenge:row-height", 0));
        } else if (call.kind == DrawingCallKind::OpenTableCell) {
            // With no CloseTableCell the cell takes the rest of content.
            std::size_t end = index + 1;
            while (end < content.size() && content[end].kind != DrawingCallKind::CloseTableCell)
                ++end;
            Cell cell;
            cell.properties = call.properties;
            cell.column = static_cast<int>(numberValue(call.properties, "librevenge:column", 0));
            cell.row = static_cast<int>(numberValue(call.properties, "librevenge:row", std::max(row, 0)));
            cell.content = content.subspan(index + 1, end - index - 1);
            cells.push_back(cell);
            // Skips the cell's calls so nothing inside it is read as a row or cell of this table.
            index = end;
        }
    }
    // Without both rows and columns there is no grid, and nothing is painted or tagged.
    if (rowHeights.empty() || columnWidths.empty())
        return;
    // Rows without a height share what the table's height leaves.
    const double tableHeight = lengthInInches(table, "svg:height", 0);
    double knownHeight = 0;
    int unknownRows = 0;
    for (double height : rowHeights) {
        knownHeight += height;
        unknownRows += height <= 0 ? 1 : 0;
    }
    // Table height 2 with rows {0.5, 0, 0}: 0.5 is known, so each of the two unsized rows gets
    // 0.75. Known heights over the table's give the unsized rows zero.
    for (double& height : rowHeights)
        if (height <= 0)
            height = unknownRows > 0 ? std::max(0.0, tableHeight - knownHeight) / unknownRows : 0;

    const std::vector<double> xs = offsetsFrom(columnWidths, lengthInInches(table, "svg:x", 0));
    const std::vector<double> ys = offsetsFrom(rowHeights, lengthInInches(table, "svg:y", 0));
    const int columnCount = static_cast<int>(columnWidths.size()), rowCount = static_cast<int>(rowHeights.size());
    std::optional<StructureTree::Element> tableElement;
    std::map<int, StructureTree::Element> rowElements;
    if (tagger) {
        // The table's box is stored in device coordinates, mapped through the painter's current
        // transform.
        tableElement = tagger->tree().add(tagger->pageElement(), "Table", rank);
        const QRectF bounds(QPointF(xs.front(), ys.front()), QPointF(xs.back(), ys.back()));
        tagger->tree().setBox(*tableElement, tagger->page(), tagger->boxOf(painter.transform().mapRect(bounds)));
    }
    for (const Cell& cell : cells) {
        if (cell.column < 0 || cell.column >= columnCount || cell.row < 0 || cell.row >= rowCount)
            continue;
        const int lastColumn = std::min(
            columnCount, cell.column + std::max(1, static_cast<int>(numberValue(cell.properties, "table:number-columns-spanned", 1))));
        const int lastRow
            = std::min(rowCount, cell.row + std::max(1, static_cast<int>(numberValue(cell.properties, "table:number-rows-spanned", 1))));
        const QRectF box(QPointF(xs[cell.column], ys[cell.row]), QPointF(xs[lastColumn], ys[lastRow]));
        // A cell's fill and borders are tagged as artifacts, apart from its text.
        if (tagger)
            tagger->beginArtifact();
        if (const auto background = colorValue(cell.properties, "fo:background-color"))
            painter.fillRect(box, *background);
        painter.save();
        const QString all = textValue(cell.properties, "fo:border");
        // A side's own property wins; an empty one falls back to fo:border.
        auto side = [&](const char* name) {
            const QString value = textValue(cell.properties, name);
            return value.isEmpty() ? all : value;
        };
        paintBorder(painter, side("fo:border-top"), box.topLeft(), box.topRight());
        paintBorder(painter, side("fo:border-bottom"), box.bottomLeft(), box.bottomRight());
        paintBorder(painter, side("fo:border-left"), box.topLeft(), box.bottomLeft());
        paintBorder(painter, side("fo:border-right"), box.topRight(), box.bottomRight());
        painter.restore();
        if (tagger)
            tagger->end();
        TextFrame frame;
        frame.bounds = box;
        frame.paddingLeft = lengthInInches(cell.properties, "fo:padding-left", defaultCellSidePadding);
        frame.paddingRight = lengthInInches(cell.properties, "fo:padding-right", defaultCellSidePadding);
        frame.paddingTop = lengthInInches(cell.properties, "fo:padding-top", defaultCellEndPadding);
        frame.paddingBottom = lengthInInches(cell.properties, "fo:padding-bottom", defaultCellEndPadding);
        frame.verticalAlignment = textValue(cell.properties, "style:vertical-align");
        // Without a tagger the text is painted with no structure and the loop goes on.
        if (!tagger) {
            paintText(painter, frame, cell.content);
            continue;
        }
        StructureTree& tree = tagger->tree();
        // One TR for each row index, made at the first cell of that row found; cells of one row
        // need not be adjacent.
        auto row = rowElements.find(cell.row);
        if (row == rowElements.end())
            row = rowElements.emplace(cell.row, tree.add(*tableElement, "TR")).first;
        // A fresh map per cell: each TD numbers its paragraphs from zero, and tags refers to the
        // map, so it must outlive paintText.
        std::map<std::size_t, StructureTree::Element> paragraphs;
        const ParagraphTags tags{*tagger, tree.add(row->second, "TD"), paragraphs};
        paintText(painter, frame, cell.content, {}, {}, &tags);
    }
    // Bars are painted last, over every cell's fill, borders and text.
    if (tagger)
        tagger->beginArtifact();
    paintBorderBars(painter, table, xs, ys);
    if (tagger)
        tagger->end();
}

} // namespace zentrope::render
