// Round trips of the print sheet: a document whose print setup names a sheet
// of another size comes out on that sheet, its page centred on it, as
// Publisher prints and exports it; a sheet far smaller than the page (a
// poster printed in tiles) leaves the page at its own size.
#include "tests/render/test_support.h"
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
using TextRun = zentrope::mkpub::Run;

struct SheetCase {
    const char* name;
    double pageWidth, pageHeight; // inches
    Sheet sheet;                  // inches
    double pdfWidth, pdfHeight;   // points
};

void PrintTo(const SheetCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class PrintSheetRoundTrip : public ::testing::TestWithParam<SheetCase> { };

Document documentOfSize(double width, double height)
{
    Document document;
    document.widthInches = width;
    document.heightInches = height;
    document.pages.push_back(Page{{TextBox{{1, 1, 4, 1}, {makeParagraph(TextRun{"Marker", "Arial", 20})}}}});
    return document;
}

PlacedWord markerOf(const Document& document, const std::string& folder, render::testing::PdfFacts& facts)
{
    const Result<std::string> pdf = convertToPdf(document, folder);
    EXPECT_TRUE(pdf.ok()) << pdf.error().description;
    if (!pdf.ok())
        return {};
    facts = render::testing::factsOf(pdf.value());
    return findWord(wordsOf(pdf.value()), "Marker");
}

TEST_P(PrintSheetRoundTrip, PageSitsCentredOnTheSheetItFits)
{
    const SheetCase& c = GetParam();
    QTemporaryDir plainFolder, sheetFolder;
    ASSERT_TRUE(plainFolder.isValid() && sheetFolder.isValid());
    const Document plain = documentOfSize(c.pageWidth, c.pageHeight);
    Document onSheet = plain;
    onSheet.printSheet = c.sheet;

    render::testing::PdfFacts plainFacts, sheetFacts;
    const PlacedWord plainWord = markerOf(plain, plainFolder.path().toStdString(), plainFacts);
    const PlacedWord sheetWord = markerOf(onSheet, sheetFolder.path().toStdString(), sheetFacts);
    ASSERT_EQ(plainWord.text, "Marker");
    ASSERT_EQ(sheetWord.text, "Marker");

    EXPECT_NEAR(sheetFacts.widthPoints, c.pdfWidth, 0.5);
    EXPECT_NEAR(sheetFacts.heightPoints, c.pdfHeight, 0.5);
    // The page moves by half of what the sheet adds (or takes away).
    EXPECT_NEAR(sheetWord.left - plainWord.left, (c.pdfWidth - plainFacts.widthPoints) / 2, 0.3);
    EXPECT_NEAR(sheetWord.top - plainWord.top, (c.pdfHeight - plainFacts.heightPoints) / 2, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Sheets, PrintSheetRoundTrip,
                         ::testing::Values(
                             // A letter brochure set up for A4: wider and a little shorter.
                             SheetCase{"LetterOnA4", 11, 8.5, Sheet{11.69, 8.27}, 841.7, 595.4},
                             // A sheet larger both ways.
                             SheetCase{"LetterOnTabloid", 8.5, 11, Sheet{11, 17}, 792, 1224},
                             // An A1 poster set up for A4 paper keeps its own size.
                             SheetCase{"PosterOnA4", 33.11, 23.39, Sheet{11.69, 8.27}, 2383.9, 1684.1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::roundtrip
