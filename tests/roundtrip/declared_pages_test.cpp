// The page-table reader on Contents streams our writer makes, on a corpus
// document, and on streams damaged so that the table no longer checks out.
#include "mkpub/contents_stream.h"
#include "mkpub/layout.h"
#include "pubformat/byte_cursor.h"
#include "pubformat/contents.h"
#include "render/readers/declared_pages.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace zentrope::render {
namespace {

using namespace zentrope::mkpub;
using Bytes = std::vector<std::uint8_t>;
using TextRun = zentrope::mkpub::Run;

Document documentOf(double widthInches, double heightInches, std::size_t pageCount)
{
    Document document;
    document.widthInches = widthInches;
    document.heightInches = heightInches;
    for (std::size_t page = 0; page < pageCount; ++page)
        document.pages.push_back(Page{{TextBox{{1, 1, 3, 1}, {makeParagraph(TextRun{"Page"})}}}});
    return document;
}

Bytes contentsOf(const Document& document)
{
    return makeContentsStream(document, layOut(document));
}

std::optional<std::vector<DeclaredPage>> declaredPagesOf(const Bytes& contents)
{
    librevenge::RVNGStringStream stream(contents.data(), static_cast<unsigned int>(contents.size()));
    return readDeclaredPages(stream);
}

std::uint32_t u32At(const Bytes& bytes, std::size_t position)
{
    return pubformat::ByteCursor(bytes).readU32At(position).value_or(0);
}

void setU32At(Bytes& bytes, std::size_t position, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes[position++] = static_cast<std::uint8_t>(value >> shift);
}

using namespace pubformat;

// Where the writer puts the trailer and, in it, the directory's length: the
// trailer's length, two empty records, then the directory's id and type.
std::size_t trailerOf(const Bytes& contents)
{
    return u32At(contents, trailerOffsetPosition);
}
std::size_t directoryLengthOf(const Bytes& contents)
{
    return trailerOf(contents) + lengthFieldSize + 2 * recordHeaderSize + recordHeaderSize;
}

// The document chunk comes first: its length, the page size container (a
// container's header and length, then two 32-bit records), then the page
// list's header and length, then its entries.
constexpr std::size_t u32RecordSize = recordHeaderSize + 4;
constexpr std::size_t pageSizeContainerSize = recordHeaderSize + lengthFieldSize + 2 * u32RecordSize;
constexpr std::size_t pageListLengthPosition = firstChunkPosition + lengthFieldSize + pageSizeContainerSize + recordHeaderSize;
constexpr std::size_t firstPageEntryPosition = pageListLengthPosition + lengthFieldSize + recordHeaderSize;

struct SoundCase {
    const char* name;
    Document document;
    std::size_t pages;
    double widthInches;
    double heightInches;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const SoundCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class ReadsDeclaredPages : public ::testing::TestWithParam<SoundCase> { };

TEST_P(ReadsDeclaredPages, ListsEveryPageAtTheDocumentSize)
{
    const SoundCase& expected = GetParam();
    const auto pages = declaredPagesOf(contentsOf(expected.document));
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), expected.pages);
    for (const DeclaredPage& page : *pages) {
        EXPECT_NEAR(page.widthInches, expected.widthInches, 0.001);
        EXPECT_NEAR(page.heightInches, expected.heightInches, 0.001);
        EXPECT_EQ(page.shapeCount, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Written, ReadsDeclaredPages,
                         ::testing::Values(SoundCase{"OneLetterPage", documentOf(8.5, 11, 1), 1, 8.5, 11},
                                           SoundCase{"ThreeA5Pages", documentOf(148 / 25.4, 210 / 25.4, 3), 3, 148 / 25.4, 210 / 25.4},
                                           SoundCase{"FiveBySevenCard", documentOf(5, 7, 1), 1, 5, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// metadata.pub, saved by Publisher 2010, lists its master page, internal
// pages libmspub knows by number, one chunk that is not a page, and three
// page chunks without shapes, on Letter paper.
TEST(ReadDeclaredPagesOnCorpus, ReadsAPublisherDocumentWithEmptyPages)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const std::string file = testing::readFile(test_support::corpusDocument("14.0/metadata.pub"));
    ASSERT_FALSE(file.empty());
    librevenge::RVNGStringStream stream(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned int>(file.size()));
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName("Contents"));
    ASSERT_TRUE(contents);
    const auto pages = readDeclaredPages(*contents);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 3u);
    for (const DeclaredPage& page : *pages) {
        EXPECT_NEAR(page.widthInches, 8.5, 0.001);
        EXPECT_NEAR(page.heightInches, 11, 0.001);
        EXPECT_EQ(page.shapeCount, 0u);
    }
}

struct DamagedCase {
    const char* name;
    std::function<void(Bytes&)> damage;
};

void PrintTo(const DamagedCase& c, std::ostream* stream)
{
    *stream << c.name;
}

const DamagedCase damagedCases[] = {
    {"TrailerCutShort", [](Bytes& contents) { contents.resize(contents.size() - 3); }},
    {"TrailerOffsetPastTheEnd",
     [](Bytes& contents) { setU32At(contents, trailerOffsetPosition, static_cast<std::uint32_t>(contents.size())); }},
    {"DirectoryOutOfBounds",
     [](Bytes& contents) {
         const std::size_t length = directoryLengthOf(contents);
         setU32At(contents, length, u32At(contents, length) + 16);
     }},
    {"DocumentChunkMissing",
     [](Bytes& contents) {
         // The document chunk is the first directory entry; its type record follows the entry's length.
         const std::size_t entryType
             = directoryLengthOf(contents) + lengthFieldSize + recordHeaderSize + lengthFieldSize + recordHeaderSize;
         ASSERT_EQ(u32At(contents, entryType), std::uint32_t(DocumentChunk));
         setU32At(contents, entryType, DocumentChunk + 1);
     }},
    {"PageListCutShort",
     [](Bytes& contents) { setU32At(contents, pageListLengthPosition, u32At(contents, pageListLengthPosition) + u32RecordSize); }},
    {"ListedPageWithoutChunk", [](Bytes& contents) { setU32At(contents, firstPageEntryPosition, 0x5000); }},
    {"WrongMark", [](Bytes& contents) { contents[2] = contentsMark[2] + 1; }},
};

class RefusesDamagedTable : public ::testing::TestWithParam<DamagedCase> { };

TEST_P(RefusesDamagedTable, ReadsNothing)
{
    Bytes contents = contentsOf(documentOf(8.5, 11, 2));
    ASSERT_TRUE(declaredPagesOf(contents).has_value()) << "the undamaged stream must read";
    GetParam().damage(contents);
    EXPECT_FALSE(declaredPagesOf(contents).has_value());
}

INSTANTIATE_TEST_SUITE_P(Damaged, RefusesDamagedTable, ::testing::ValuesIn(damagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDeclaredPages, AnEmptyPageListReadsAsNoPage)
{
    const Document document = documentOf(8.5, 11, 1);
    Layout layout = layOut(document);
    layout.pageSequenceNumbers.clear();
    layout.pageList.clear();
    const auto pages = declaredPagesOf(makeContentsStream(document, layout));
    ASSERT_TRUE(pages.has_value());
    EXPECT_TRUE(pages->empty());
}

} // namespace
} // namespace zentrope::render
