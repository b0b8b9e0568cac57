// A table's rows are as high as the file says; a row whose height the file
// does not give shares what the table's height leaves.
#include "render/painting/table_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <optional>

namespace zentrope::render {
namespace {

constexpr int dotsPerInch = 50;

struct RowHeightCase {
    const char* name;
    std::optional<double> secondRowHeight; // inches; nothing: not given
    double expectedBottom;                 // of the second row, in inches
};

const RowHeightCase rowHeightCases[] = {
    {"GivenByTheFile", 1.0, 2.5},
    {"AbsentSharesTheRest", std::nullopt, 3.0},
};

class TableRowHeights : public ::testing::TestWithParam<RowHeightCase> { };

// A 2 x 2 inch table at (1, 1), one column, its first row 0.5 in high and
// its second row's cell filled black.
TEST_P(TableRowHeights, FollowTheFileOrShareTheRest)
{
    librevenge::RVNGPropertyList table;
    table.insert("svg:x", 1.0);
    table.insert("svg:y", 1.0);
    table.insert("svg:width", 2.0);
    table.insert("svg:height", 2.0);
    librevenge::RVNGPropertyList column;
    column.insert("style:column-width", 2.0);
    librevenge::RVNGPropertyListVector columns;
    columns.append(column);
    table.insert("librevenge:table-columns", columns);
    librevenge::RVNGPropertyList firstRow, secondRow, firstCell, secondCell;
    firstRow.insert("librevenge:row-height", 0.5);
    if (GetParam().secondRowHeight)
        secondRow.insert("librevenge:row-height", *GetParam().secondRowHeight);
    firstCell.insert("librevenge:row", 0);
    firstCell.insert("librevenge:column", 0);
    secondCell.insert("librevenge:row", 1);
    secondCell.insert("librevenge:column", 0);
    secondCell.insert("fo:background-color", "#000000");
    const std::vector<DrawingCall> content = {
        {DrawingCallKind::OpenTableRow, firstRow, {}},  {DrawingCallKind::OpenTableCell, firstCell, {}},
        {DrawingCallKind::CloseTableCell, {}, {}},      {DrawingCallKind::CloseTableRow, {}, {}},
        {DrawingCallKind::OpenTableRow, secondRow, {}}, {DrawingCallKind::OpenTableCell, secondCell, {}},
        {DrawingCallKind::CloseTableCell, {}, {}},      {DrawingCallKind::CloseTableRow, {}, {}},
    };

    QImage image(4 * dotsPerInch, 4 * dotsPerInch, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dotsPerInch, dotsPerInch);
    paintTable(painter, {DrawingCallKind::StartTableObject, table, {}}, content);
    painter.end();

    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(2 * dotsPerInch, y)) < 128) {
            top = top < 0 ? y : top;
            bottom = y + 1;
        }
    EXPECT_NEAR(top / double(dotsPerInch), 1.5, 0.05);
    EXPECT_NEAR(bottom / double(dotsPerInch), GetParam().expectedBottom, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Rows, TableRowHeights, ::testing::ValuesIn(rowHeightCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
