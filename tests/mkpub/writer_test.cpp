// The writer's checks of a document and its handling of the file system:
// refusals name the problem, and no partial or temporary file is left.
#include "mkpub/writer.h"
#include "tests/mkpub/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrope::mkpub {
namespace {

namespace fs = std::filesystem;

// Builds a document whose single page holds only the given element, so every other field keeps the
// Document defaults and each refusal case differs from a valid document in one place.
Document withElement(Element element)
{
    Document document;
    document.pages.push_back(Page{{std::move(element)}});
    return document;
}

// One parameterised case: name becomes the test's name suffix, and reason is a substring looked up
// in the error's description, not the whole message.
struct RefusalCase {
    const char* name;
    Document document;
    const char* reason; // a phrase the error must contain
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const RefusalCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class WriterRefusals : public ::testing::TestWithParam<RefusalCase> { };

// Every refusal must fail with InvalidArgument, mention its reason, and leave the test's folder
// empty, so neither the target file nor any temporary survives a refused write.
TEST_P(WriterRefusals, RefusesAndWritesNothing)
{
    const RefusalCase& refusal = GetParam();
    testing::TestFolder folder;
    const Status status = writeDocument(refusal.document, folder.file("refused.pub"));

    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().description.find(refusal.reason), std::string::npos) << status.error().description;
    EXPECT_EQ(status.error().number, InvalidArgument);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// A single empty text box carries the page so that only the width or height can be at fault;
// ZeroWidth uses 0 by 11 and NegativeHeight 8.5 by -1.
Document withSize(double width, double height)
{
    Document document = withElement(TextBox{});
    document.widthInches = width;
    document.heightInches = height;
    return document;
}

// One run of the given number of 'x' characters; the case with 33000 of them must be refused as
// too much text.
Document withLongText(std::size_t characters)
{
    Run run;
    run.text = std::string(characters, 'x');
    return withElement(TextBox{{1, 1, 6, 9}, {makeParagraph(run)}});
}

// Turns hyphenation on so that the zone is in effect; both -0.1 and 1e9 are expected to fall
// outside the accepted range.
Document withHyphenationZone(double inches)
{
    TextBox textBox;
    textBox.hyphenate = true;
    textBox.hyphenationZoneInches = inches;
    return withElement(textBox);
}

// Sets the heading level on an otherwise ordinary paragraph; 10 and -1 are refused, and the error
// repeats the level as given.
Document withHeading(int heading)
{
    Paragraph paragraph = makeParagraph(Run{"Heading"});
    paragraph.heading = heading;
    return withElement(TextBox{{1, 1, 3, 1}, {paragraph}});
}

// A link over text holding a page number, in a text box or a table's cell.
Run linkOverPageNumber()
{
    // The run's text embeds the page-number field text and also carries a link, the combination
    // the writer refuses in a text box and in a table cell alike.
    Run run{"Page " + pageNumberFieldText()};
    run.link = "https://example.org/";
    return run;
}

Table tableWithCell(const Paragraph& paragraph)
{
    Table table;
    table.box = {1, 1, 3, 1};
    table.rows = {{{paragraph}}};
    return table;
}

// First row has two cells, second row one, which triggers the "rows of different lengths" refusal.
Table raggedTable()
{
    Table table;
    table.rows = {{{}, {}}, {{}}};
    return table;
}

// The final lambda names each instance after its case's name field, so output reads
// Cases/WriterRefusals.RefusesAndWritesNothing/NoPages instead of an index; names must stay valid
// test-name characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterRefusals,
    ::testing::Values(RefusalCase{"NoPages", Document{}, "no pages"}, RefusalCase{"ZeroWidth", withSize(0, 11), "page size"},
                      RefusalCase{"NegativeHeight", withSize(8.5, -1), "page size"},
                      RefusalCase{"EmptyTable", withElement(Table{}), "table on page 1 has no cells"},
                      RefusalCase{"RaggedTable", withElement(raggedTable()), "rows of different lengths"},
                      RefusalCase{"TwoPointPolygon", withElement(Polygon{{{0, 0}, {1, 1}}, {}}), "fewer than three points"},
                      RefusalCase{"EmptyPicture", withElement(Picture{}), "no image data"},
                      RefusalCase{"NegativeHyphenationZone", withHyphenationZone(-0.1), "hyphenation zone outside"},
                      RefusalCase{"HugeHyphenationZone", withHyphenationZone(1e9), "hyphenation zone outside"},
                      RefusalCase{"TextBeyondReaderLimit", withLongText(33000), "too much text"},
                      RefusalCase{"HeadingTen", withHeading(10), "heading 10"},
                      RefusalCase{"NegativeHeading", withHeading(-1), "heading -1"},
                      RefusalCase{"PageNumberInLink", withElement(TextBox{{1, 1, 3, 1}, {makeParagraph(linkOverPageNumber())}}),
                                  "link on page 1 holds a page number"},
                      RefusalCase{"PageNumberInLinkOfCell", withElement(tableWithCell(makeParagraph(linkOverPageNumber()))),
                                  "link on page 1 holds a page number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes a small document, then one with a 20000-byte picture to the same non-ASCII path; a larger
// final size shows the file was replaced, and a folder holding just that one name shows no
// temporary was left behind.
TEST(Writer, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    testing::TestFolder folder;
    const std::string path = folder.file("Café menu – été.pub");
    ASSERT_TRUE(writeDocument(withElement(TextBox{}), path).ok());
    const auto firstSize = fs::file_size(path);
    Document bigger = withElement(Picture{{1, 1, 1, 1}, PictureFormat::Png, std::vector<std::uint8_t>(20000, 1)});

    ASSERT_TRUE(writeDocument(bigger, path).ok());

    EXPECT_GT(fs::file_size(path), firstSize);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename().string(), "Café menu – été.pub");
    }
    EXPECT_EQ(files, 1u);
}

// The parent folder is never created, so the write must fail, and its description must include the
// file's name.
TEST(Writer, MissingFolderIsAnErrorNamingTheFile)
{
    testing::TestFolder folder;
    const std::string path = folder.file("no such folder/document.pub");

    const Status status = writeDocument(withElement(TextBox{}), path);

    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().description.find("document.pub"), std::string::npos);
}

// With the TruncatedFile fault the write still reports success, but the file is half the sound one
// by integer division, e.g. 1001 bytes gives 500.
TEST(Writer, TruncatedFileIsHalfTheSoundOne)
{
    testing::TestFolder folder;
    const Document document = withElement(TextBox{{1, 1, 2, 2}, {makeParagraph(mkpub::Run{"text"})}});
    ASSERT_TRUE(writeDocument(document, folder.file("sound.pub")).ok());
    ASSERT_TRUE(writeDocument(document, folder.file("cut.pub"), WriteOptions{Fault::TruncatedFile}).ok());

    EXPECT_EQ(fs::file_size(folder.file("cut.pub")), fs::file_size(folder.file("sound.pub")) / 2);
}

} // namespace
} // namespace zentrope::mkpub
