// A line Qt ends between a separator and a digit ("org/|2017") ends at the
// break before; a line that starts with what may not break keeps Qt's end.
// '|' marks where the text is measured to: the first line is laid out as
// wide as the text up to it, and '^' where the first line must end.
#include "render/text/line_ends.h"
#include "tests/render/text_measure.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextLayout>

namespace zentrope::render {
namespace {

struct LineEndCase {
    const char* name;
    const char* marked;
};

const LineEndCase lineEndCases[] = {
    {"AfterASolidus", "Source: https://^www.example.org/20|17/07/10/4-best"},
    {"AfterAFullStop", "Written ^e.g.20|17 and so on"},
    // Not cut at a hyphenation point inside what moves on.
    {"PastAHyphenationPoint", "Source: ^www.ex\u00ADample.org/20|17/07"},
    {"StartingTheLine", "www.example.org/^20|17/07/10/4-best"},
    // A digit before the separator: Qt keeps the number whole already.
    {"NumberBeforeTheSeparator", "Pages ^1/20|17 and so on"},
    {"NoDigitAfter", "Source: https://www.example.org/^ab|cd/ef"},
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> { };

TEST_P(LineEnds, KeepDigitsWithTheSeparatorBefore)
{
    QString marked = QString::fromUtf8(GetParam().marked);
    const int expectedEnd = static_cast<int>(marked.indexOf('^'));
    marked.remove('^');
    const int measuredTo = static_cast<int>(marked.indexOf('|'));
    const QString text = QString(marked).remove('|');
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    const double width = testing::unwrappedWidth(text.left(measuredTo), font) + 0.5;

    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    keepDigitsWithSeparators(line, text, width);
    EXPECT_EQ(lineEnd(line), expectedEnd) << text.left(lineEnd(line)).toStdString();
    EXPECT_LE(line.naturalTextWidth(), width);
    layout.endLayout();
}

INSTANTIATE_TEST_SUITE_P(Lines, LineEnds, ::testing::ValuesIn(lineEndCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
