// A complete document whose pages hold nothing converts to blank pages at its
// own page size; libmspub draws no page for it.
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"
#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zentrope::roundtrip {
namespace {

// True only when every pixel is exactly white, so any grey edge or faint mark fails; an image with
// no pixels counts as blank, which is why callers check for a null image first.
bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return false;
    return true;
}

// Checks the page count and the page size to within half a point, then renders each page, numbered
// from 1, and requires it to be blank.
void expectBlankPages(const std::string& pdf, int pages, double widthPoints, double heightPoints)
{
    const auto facts = render::testing::factsOf(pdf);
    EXPECT_EQ(facts.pages, pages);
    EXPECT_NEAR(facts.widthPoints, widthPoints, 0.5);
    EXPECT_NEAR(facts.heightPoints, heightPoints, 0.5);
    for (int page = 1; page <= facts.pages; ++page) {
        const QImage image = renderedPage(pdf, page);
        ASSERT_FALSE(image.isNull()) << "page " << page;
        // The rendered width must equal the page width in points rounded to the nearest pixel, for
        // example 612 pt to 612 pixels, so each page renders at one pixel per point.
        EXPECT_EQ(image.width(), static_cast<int>(widthPoints + 0.5)) << "page " << page;
        EXPECT_TRUE(isBlank(image)) << "page " << page;
    }
}

TEST(BlankPagesOnCorpus, EmptyDocumentConvertsToOneBlankPageOfItsSize)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = render::readPublisherDocument(test_support::corpusDocument("14.0/metadata.pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.path().toStdString() + "/metadata.pdf";
    ASSERT_TRUE(render::writePdf(document.value(), pdf).ok());
    // Letter paper: 8.5 by 11 inches at 72 points an inch.
    expectBlankPages(pdf, 1, 612, 792);
}

// Every page our writer declares is a real page, each blank at the size.
TEST(BlankPages, WrittenDocumentOfEmptyPagesConvertsToBlankPagesOfItsSize)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    mkpub::Document document;
    document.widthInches = 5;
    document.heightInches = 7;
    document.pages = {mkpub::Page{}, mkpub::Page{}};
    const auto pdf = convertToPdf(document, folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;
    // 5 by 7 inches at 72 points an inch give 360 by 504 points, once for each of the two written
    // pages.
    expectBlankPages(pdf.value(), 2, 360, 504);
}

} // namespace
} // namespace zentrope::roundtrip
