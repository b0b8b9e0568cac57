// Documents written with a deliberate fault fail to open with a description
// that names the file and the reason, and no PDF is written for them.
#include "tests/roundtrip/conversion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
// Spelled out, because gtest's Test has a member named Run.
using TextRun = zentrope::mkpub::Run;

struct FaultCase {
    const char* name;
    Fault fault;
    const char* reason;
};

constexpr const char* notPublisher = "it is not a Publisher document, or its version is not supported.";

const FaultCase faultCases[] = {
    {"TruncatedFile", Fault::TruncatedFile, notPublisher},
    {"TruncatedContents", Fault::TruncatedContents, "the Publisher document is damaged and could not be read."},
    {"MissingContents", Fault::MissingContents, notPublisher},
    {"MissingDrawing", Fault::MissingDrawing, notPublisher},
    {"MissingText", Fault::MissingText, notPublisher},
    {"BadSignature", Fault::BadSignature, notPublisher},
    {"NoPageList", Fault::NoPageList, "the Publisher document has no page that could be read; it may be damaged or cut short."},
};

Document twoPages()
{
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 4, 1}, {makeParagraph(TextRun{"First page"})}},
                                   Shape{ShapeKind::Rectangle, {1, 3, 2, 2}, {Color{0, 0x80, 0}, std::nullopt}}}});
    document.pages.push_back(Page{{TextBox{{1, 1, 4, 1}, {makeParagraph(TextRun{"Second page"})}}}});
    return document;
}

void PrintTo(const FaultCase& faultCase, std::ostream* stream)
{
    *stream << faultCase.name;
}

class FaultyDocument : public ::testing::TestWithParam<FaultCase> { };

TEST_P(FaultyDocument, FailsNamingTheFileAndWritesNoPdf)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(twoPages(), folder.path().toStdString(), WriteOptions{GetParam().fault});

    ASSERT_FALSE(pdf.ok()) << "converted to " << pdf.value();
    const std::string publisherPath = folder.path().toStdString() + "/document.pub";
    EXPECT_EQ(pdf.error().description, "\"" + publisherPath + "\" cannot be opened: " + GetParam().reason);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"document.pub"});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultyDocument, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same document without a fault converts: the failures above come from
// the faults, not from the document.
TEST(FaultyDocument, SoundTwinConverts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(twoPages(), folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf.value())));
}

} // namespace
} // namespace zentrope::roundtrip
