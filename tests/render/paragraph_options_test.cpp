// How a paragraph's lines break: at word boundaries, and anywhere in a text
// that has none, which gives the same lines as breaking at word boundaries
// would (Qt then breaks every line inside the word) without Qt's search for
// the word's end on every line.
#include "render/text/paragraph_options.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextLayout>

#include <vector>

namespace zentrope::render {
namespace {

// Where each line of text starts, laid out 300 units wide with `option`.
std::vector<int> lineStartsOf(const QString& text, const QTextOption& option)
{
    QTextLayout layout(text, QFont(QStringLiteral("Liberation Sans"), 10));
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(300);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

QString letters(int count)
{
    QString text;
    for (int index = 0; index < count; ++index)
        text += QChar(u'a' + index % 26);
    return text;
}

TEST(ParagraphOptions, TextWithoutAWordBoundaryBreaksAnywhere)
{
    const std::pair<QString, QTextOption::WrapMode> cases[] = {
        {letters(5000), QTextOption::WrapAnywhere},
        {QStringLiteral("unbroken"), QTextOption::WrapAnywhere},
        {letters(2000) + QStringLiteral(" ") + letters(2000), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {QStringLiteral("well-known"), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {QString::fromUtf8("\u6587\u5B57\u5217"), QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(wrapModeOf(text), mode) << text.left(20).toStdString();
}

TEST(ParagraphOptions, BreakingAnywhereGivesTheLinesOfWordBoundaries)
{
    const QString text = letters(5000);
    QTextOption atWords;
    atWords.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const std::vector<int> expected = lineStartsOf(text, atWords);
    ASSERT_GT(expected.size(), 10U);
    EXPECT_EQ(lineStartsOf(text, textOptionOf({}, wrapModeOf(text), 0, 4)), expected);
}

} // namespace
} // namespace zentrope::render
