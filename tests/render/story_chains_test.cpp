// A story linked through several boxes, across pages: each box goes on where
// the one before it stopped, every line of the story is shown once and only
// once, boxes after the story's end stay empty, and a line that does not fit
// the box it would fall in is left to the next box rather than drawn below
// it.
#include "render/joining/publisher_reader.h"
#include "render/model/object_calls.h"
#include "render/painting/story_chains.h"
#include "render/text/text_layout.h"

#include "mkpub/document.h"
#include "mkpub/writer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace zentrope::render {
namespace {

using mkpub::Box;
using mkpub::Document;
using mkpub::TextBox;

constexpr int dotsPerInch = 1200;

QImage device()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return image;
}

SpooledDocument readWritten(const Document& written)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const std::string path = folder.filePath("chain.pub").toStdString();
    const Status wrote = mkpub::writeDocument(written, path);
    EXPECT_TRUE(wrote.ok()) << wrote.error().description;
    Result<SpooledDocument> read = readPublisherDocument(path);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().description);
    return read.ok() ? std::move(read.value()) : SpooledDocument{};
}

std::vector<mkpub::Paragraph> numberedParagraphs(int count)
{
    std::vector<mkpub::Paragraph> paragraphs;
    for (int number = 1; number <= count; ++number)
        paragraphs.push_back(mkpub::makeParagraph(mkpub::Run{"Paragraph " + std::to_string(number), "Arial", 12}));
    return paragraphs;
}

TextBox linkedBox(double left, double height)
{
    TextBox box{Box{left, 1, 2.5, height}, {}};
    box.continuesPrevious = true;
    return box;
}

struct DrawnBox {
    const SpooledPage* page = nullptr;
    std::size_t start = 0;
};

// The text objects of the document, in page order.
std::vector<DrawnBox> textBoxesOf(const SpooledDocument& document)
{
    std::vector<DrawnBox> boxes;
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        const SpooledPage& page = document.page(index);
        for (std::size_t call = 0; call < page.calls.size(); ++call)
            if (page.calls[call].kind == DrawingCallKind::StartTextObject)
                boxes.push_back({&page, call});
    }
    return boxes;
}

// The shown lines of each box, laid out as the painter lays them out.
std::vector<std::vector<std::string>> shownLinesOf(const SpooledDocument& document, QImage& image)
{
    const ChainStarts starts = chainStartsOf(document, image);
    std::vector<std::vector<std::string>> shown;
    for (const DrawnBox& box : textBoxesOf(document)) {
        const DrawingCall& call = box.page->calls[box.start];
        const auto start = starts.find(&call);
        EXPECT_NE(start, starts.end()) << "every box of the chain has a start";
        if (start == starts.end())
            return {};
        const LaidOutText laidOut = layOutText(chainedFrameOf(call), objectContent(box.page->calls, box.start), image,
                                               PageFields{box.page->number}, start->second);
        std::vector<std::string> lines;
        for (const LineBox& line : lineBoxesOf(laidOut))
            if (line.shown)
                lines.push_back(line.text.trimmed().toStdString());
        shown.push_back(lines);
    }
    return shown;
}

TEST(StoryChains, EachBoxGoesOnWhereTheLastStoppedAcrossPages)
{
    Document written;
    TextBox head{Box{1, 1, 2.5, 1}, numberedParagraphs(12)};
    written.pages.push_back({{head, linkedBox(4, 1)}});
    written.pages.push_back({{linkedBox(1, 6)}});
    const SpooledDocument document = readWritten(written);
    ASSERT_EQ(textBoxesOf(document).size(), 3u);

    QImage image = device();
    const auto shown = shownLinesOf(document, image);
    ASSERT_EQ(shown.size(), 3u);
    // Each of the two short boxes is filled and passes the rest on.
    EXPECT_GE(shown[0].size(), 3u);
    EXPECT_EQ(shown[0].size(), shown[1].size());
    // All of the story, in order, each paragraph once.
    std::vector<std::string> whole;
    for (const auto& lines : shown)
        whole.insert(whole.end(), lines.begin(), lines.end());
    std::vector<std::string> expected;
    for (int number = 1; number <= 12; ++number)
        expected.push_back("Paragraph " + std::to_string(number));
    EXPECT_EQ(whole, expected);
}

TEST(StoryChains, BoxesAfterTheStoryEndsStayEmpty)
{
    Document written;
    TextBox head{Box{1, 1, 2.5, 3}, numberedParagraphs(2)};
    written.pages.push_back({{head, linkedBox(4, 3)}});
    const SpooledDocument document = readWritten(written);

    QImage image = device();
    const auto shown = shownLinesOf(document, image);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Paragraph 1", "Paragraph 2"}));
    EXPECT_TRUE(shown[1].empty());
}

TEST(StoryChains, AParagraphSplitBetweenBoxesContinuesMidParagraph)
{
    std::string words;
    for (int number = 1; number <= 60; ++number)
        words += "word" + std::to_string(number) + " ";
    Document written;
    TextBox head{Box{1, 1, 2.5, 0.75}, {mkpub::makeParagraph(mkpub::Run{words, "Arial", 12})}};
    written.pages.push_back({{head, linkedBox(4, 4)}});
    const SpooledDocument document = readWritten(written);

    QImage image = device();
    const auto shown = shownLinesOf(document, image);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_FALSE(shown[0].empty());
    ASSERT_FALSE(shown[1].empty());
    std::string joined;
    for (const auto& lines : shown)
        for (const std::string& line : lines)
            joined += line + " ";
    EXPECT_EQ(joined, words);
    // The second box begins with the word after the first box's last.
    const std::string lastOfFirst = shown[0].back().substr(shown[0].back().rfind(' ') + 1);
    const std::string firstOfSecond = shown[1].front().substr(0, shown[1].front().find(' '));
    EXPECT_EQ(std::stoi(firstOfSecond.substr(4)), std::stoi(lastOfFirst.substr(4)) + 1);
}

TEST(StoryChains, ABoxThatHoldsItsStoryAloneIsNoChain)
{
    Document written;
    written.pages.push_back({{TextBox{Box{1, 1, 2.5, 0.5}, numberedParagraphs(6)}}});
    const SpooledDocument document = readWritten(written);
    QImage image = device();
    EXPECT_TRUE(chainStartsOf(document, image).empty());
}

} // namespace
} // namespace zentrope::render
