// What a tagged PDF takes from the Publisher pairs' own files, read in
// place: the links of their stories with the addresses they lead to, the
// alternative texts of their pictures and the heading styles of their
// paragraphs.
#include "render/container/compound_file_stream.h"
#include "render/readers/alternative_texts.h"
#include "render/readers/paragraph_spacing.h"
#include "render/readers/quill_chunks.h"
#include "render/readers/story_links.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"

#include "pubformat/escher.h"
#include "pubformat/quill.h"
#include "pubformat/text.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zentrope::render {
namespace {

std::string pairDocument(const std::string& name)
{
    return test_support::corpusDirectory() + "/publisher/documents/" + name + ".pub";
}

Bytes streamOf(const std::string& name, const char* stream)
{
    auto file = CompoundFileStream::open(pairDocument(name), failure("not a compound file"));
    EXPECT_TRUE(file.ok());
    if (!file.ok())
        return {};
    const std::string bytes = file.value()->streamBytes(stream, 1 << 26);
    return Bytes(bytes.begin(), bytes.end());
}

std::string utf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// The text of a story, without its paragraph and line ends (the positions
// links are counted in).
std::u16string withoutLineEnds(const std::u16string& text)
{
    std::u16string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char16_t character) { return !pubformat::isLineEnd(character); });
    return kept;
}

TEST(TaggedPdfOnCorpus, ReadsEachLinkOverItsTextWithItsAddress)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    // The poster shows its links' addresses as their text.
    const Bytes quill = streamOf("dataa-poster", pubformat::quillStreamName);
    const auto links = readStoryLinks(quill);
    std::map<std::uint32_t, std::u16string> texts;
    for (const QuillStoryText& story : readQuillStoryTexts(quill))
        texts[story.id] = withoutLineEnds(story.text);
    std::vector<std::string> addresses;
    for (const auto& [story, ofStory] : links)
        for (const StoryLink& link : ofStory) {
            addresses.push_back(utf8(link.address));
            ASSERT_LE(link.start + link.length, texts[story].size());
            EXPECT_EQ(utf8(texts[story].substr(link.start, link.length)), utf8(link.address));
        }
    EXPECT_EQ(addresses,
              (std::vector<std::string>{"https://www.instituteforgovernment.org.uk/sites/default/files/timeline-lockdown-web.pdf",
                                        "https://data.police.uk/data/", "https://data.police.uk/data/"}));

    // A newsletter's links, some whose text is their address and some whose
    // text is not: a story's links table lists the addresses in an order of
    // its own, and a link whose text is an address leads there.
    const Bytes newsletter = streamOf("ict4d-newsletter-pub2007", pubformat::quillStreamName);
    std::map<std::uint32_t, std::u16string> newsletterTexts;
    for (const QuillStoryText& story : readQuillStoryTexts(newsletter))
        newsletterTexts[story.id] = withoutLineEnds(story.text);
    std::size_t newsletterLinks = 0, shownAddresses = 0;
    for (const auto& [story, ofStory] : readStoryLinks(newsletter))
        for (const StoryLink& link : ofStory) {
            ++newsletterLinks;
            EXPECT_EQ(utf8(link.address).rfind("http", 0), 0u) << utf8(link.address);
            const std::string text = utf8(newsletterTexts[story].substr(link.start, link.length));
            if (text.rfind("http", 0) == 0) {
                ++shownAddresses;
                EXPECT_EQ(text, utf8(link.address));
            }
        }
    EXPECT_GE(newsletterLinks, 11u);
    EXPECT_GE(shownAddresses, 2u);
}

TEST(TaggedPdfOnCorpus, ReadsPicturesAlternativeTexts)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const struct {
        const char* document;
        const char* text;
    } cases[] = {{"dissertation-poster-final", "Image result for heriot watt logo"}, {"adoo-triptico", "Related image"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        std::vector<std::string> texts;
        for (const auto& [shape, text] : readAlternativeTexts(streamOf(c.document, pubformat::escher::escherStreamName)))
            texts.push_back(utf8(text));
        EXPECT_EQ(texts, std::vector<std::string>{c.text});
    }
    EXPECT_TRUE(readAlternativeTexts(streamOf("resume", pubformat::escher::escherStreamName)).empty());
}

TEST(TaggedPdfOnCorpus, ReadsTheHeadingStylesOfParagraphs)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const struct {
        const char* document;
        std::map<std::string, int> headings; // a paragraph's text: its heading style
    } cases[] = {
        {"uob-digital-citizenship-newsletter",
         {{"Digital Citizenship", 1}, {"The impact of the internet", 2}, {"Personal data: how secure is it on the internet?", 2}}},
        // Heading 4 and heading 1, which Publisher tags H1 and H2 by their order.
        {"it-sac-brochure", {{"Tel: (03) 6666-6666", 4}, {"Products", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const Bytes quill = streamOf(c.document, pubformat::quillStreamName);
        const auto paragraphs = readStoredParagraphs(quill);
        std::map<std::string, int> found;
        for (const QuillStoryText& story : readQuillStoryTexts(quill)) {
            const auto stored = paragraphs.find(story.id);
            if (stored == paragraphs.end())
                continue;
            const QStringList texts = QString::fromStdU16String(story.text).split(u'\r');
            for (qsizetype index = 0; index < texts.size() && index < static_cast<qsizetype>(stored->second.size()); ++index)
                if (stored->second[index].heading > 0)
                    found[texts[index].trimmed().toStdString()] = stored->second[index].heading;
        }
        EXPECT_EQ(found, c.headings);
    }
}

} // namespace
} // namespace zentrope::render
