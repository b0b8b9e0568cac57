// A complete document whose pages hold nothing converts to blank pages at its
// own page size; libmspub draws no page for it.
#include "render/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zentrope::roundtrip {
namespace {

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return false;
    return true;
}

TEST(BlankPages, EmptyDocumentConvertsToOneBlankPageOfItsSize)
{
    const auto document = render::readPublisherDocument(render::testing::corpusDocument("14.0/metadata.pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.path().toStdString() + "/metadata.pdf";
    ASSERT_TRUE(render::writePdf(document.value(), pdf).ok());

    const auto facts = render::testing::factsOf(pdf);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_NEAR(facts.widthPoints, 612, 0.5);
    EXPECT_NEAR(facts.heightPoints, 792, 0.5);
    for (int page = 1; page <= facts.pages; ++page) {
        const QImage image = renderedPage(pdf, page);
        ASSERT_FALSE(image.isNull()) << "page " << page;
        EXPECT_EQ(image.width(), 612) << "page " << page;
        EXPECT_TRUE(isBlank(image)) << "page " << page;
    }
}

} // namespace
} // namespace zentrope::roundtrip
