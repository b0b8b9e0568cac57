// What libmspub does with damaged files. The program's reader treats "parse
// returned false" and "no page drawn" alike as a failed document, so each
// fault must end in one of them, and a sound file in neither.
#include "mkpub/writer.h"
#include "tests/mkpub/drawing_recorder.h"
#include "tests/mkpub/test_folder.h"

#include <gtest/gtest.h>

namespace zentrope::mkpub {
namespace {

// Spelled out, because gtest's Test has a member named Run.
using TextRun = zentrope::mkpub::Run;

Document sampleDocument()
{
    Document document;
    document.pages.push_back(Page{{
        TextBox{{1, 1, 4, 1}, {makeParagraph(TextRun{"Some text", "Arial", 20, true})}},
        Shape{ShapeKind::Rectangle, {1, 3, 2, 2}, {Color{0, 0x80, 0}, std::nullopt}},
        Picture{{4, 3, 2, 2}, PictureFormat::Png, std::vector<std::uint8_t>(400, 0x5A)},
    }});
    document.pages.push_back(Page{{TextBox{{1, 1, 4, 1}, {makeParagraph(TextRun{"Page two"})}}}});
    return document;
}

struct FaultCase {
    const char* name;
    Fault fault;
    bool supported; // what MSPUBDocument::isSupported answers
    bool parsed;    // what MSPUBDocument::parse answers
    std::size_t pages;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const FaultCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class FaultyFiles : public ::testing::TestWithParam<FaultCase> { };

TEST_P(FaultyFiles, ReaderReportsWhatWeExpect)
{
    const FaultCase& faultCase = GetParam();
    testing::TestFolder folder;
    const std::string path = folder.file("faulty.pub");
    ASSERT_TRUE(writeDocument(sampleDocument(), path, WriteOptions{faultCase.fault}).ok());

    const testing::ReadOutcome outcome = testing::readWithLibmspub(path);

    EXPECT_EQ(outcome.supported, faultCase.supported);
    EXPECT_EQ(outcome.parsed, faultCase.parsed);
    EXPECT_EQ(outcome.pages.size(), faultCase.pages);
    const bool readerFails = !outcome.parsed || outcome.pages.empty();
    EXPECT_EQ(readerFails, faultCase.fault != Fault::None);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultyFiles,
                         ::testing::Values(FaultCase{"Sound", Fault::None, true, true, 2},
                                           FaultCase{"TruncatedFile", Fault::TruncatedFile, false, false, 0},
                                           FaultCase{"TruncatedContents", Fault::TruncatedContents, true, false, 0},
                                           FaultCase{"MissingContents", Fault::MissingContents, false, false, 0},
                                           FaultCase{"MissingDrawing", Fault::MissingDrawing, false, false, 0},
                                           FaultCase{"MissingText", Fault::MissingText, false, false, 0},
                                           FaultCase{"BadSignature", Fault::BadSignature, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::mkpub
