// A Publisher pair's links coming out of writePdf as annotations over the
// links' lines, each tied to a Link element of the paragraph that holds it.
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zentrope::render {
namespace {

// Builds the path of a named document in the corpus's Publisher folder; the name is given without
// its ".pub" ending.
std::string pairDocument(const std::string& name)
{
    return test_support::corpusDirectory() + "/publisher/documents/" + name + ".pub";
}

TEST(TaggedPdfOnCorpus, LinksAreAnnotationsTiedToLinkElementsOfTheirParagraphs)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    // The written PDF lives in this temporary folder, which is removed with its contents when the
    // test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("links.pdf").toStdString();
    const auto document = readPublisherDocument(pairDocument("dataa-poster"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    ASSERT_TRUE(writePdf(document.value(), pdf).ok());
    // qpdf --check exits with 0 only when it finds no fault in the file's structure.
    EXPECT_EQ(testing::runCommand("qpdf", {"--check", pdf}).exitCode, 0);

    QPDF written;
    written.processFile(pdf.c_str());
    QPDFObjectHandle page = written.getAllPages().front();
    // The ParentTree's Nums array is flat: keys at even indexes, each followed by its value, e.g.
    // [0, owners, 1, link].
    std::vector<QPDFObjectHandle> numbers
        = written.getRoot().getKey("/StructTreeRoot").getKey("/ParentTree").getKey("/Nums").getArrayAsVector();
    // A multiset, since the same address is linked twice and both are counted below.
    std::multiset<std::string> addresses;
    for (QPDFObjectHandle annotation : page.getKey("/Annots").getArrayAsVector()) {
        ASSERT_EQ(annotation.getKey("/Subtype").getName(), "/Link");
        const std::string address = annotation.getKey("/A").getKey("/URI").getStringValue();
        addresses.insert(address);
        // The annotation's key leads to a Link element that lists it, in a
        // paragraph.
        const long long key = annotation.getKey("/StructParent").getIntValue();
        QPDFObjectHandle link;
        // Steps two at a time over key-value pairs; entry + 1 < size keeps a trailing lone key
        // from being read as a pair.
        for (std::size_t entry = 0; entry + 1 < numbers.size(); entry += 2)
            if (numbers[entry].getIntValue() == key)
                link = numbers[entry + 1];
        ASSERT_TRUE(link.isDictionary()) << address;
        EXPECT_EQ(link.getKey("/S").getName(), "/Link");
        EXPECT_EQ(link.getKey("/P").getKey("/S").getName(), "/P");
        bool listed = false, holdsText = false;
        for (QPDFObjectHandle kid : link.getKey("/K").getArrayAsVector()) {
            // An annotation is listed through a dictionary kid whose Obj is this same annotation
            // object, not just one equal to it.
            listed = listed || (kid.isDictionary() && kid.getKey("/Obj").isSameObjectAs(annotation));
            // An integer kid is a marked-content id, so the Link holds some of the page's text.
            holdsText = holdsText || kid.isInteger();
        }
        EXPECT_TRUE(listed) << address;
        EXPECT_TRUE(holdsText) << "the link's text is marked as the Link's: " << address;
        // Over the line's text: on the page, a line tall.
        std::vector<QPDFObjectHandle> rect = annotation.getKey("/Rect").getArrayAsVector();
        ASSERT_EQ(rect.size(), 4u);
        // Rect is [x1 y1 x2 y2] in points; 10 to 40 points of height is taken as one line of text.
        const double height = rect[3].getNumericValue() - rect[1].getNumericValue();
        EXPECT_GT(height, 10);
        EXPECT_LT(height, 40);
        EXPECT_GT(rect[2].getNumericValue(), rect[0].getNumericValue());
    }
    EXPECT_EQ(addresses.count("https://data.police.uk/data/"), 2u);
    // The poster's links show their addresses: each Link holds that text and
    // no other (the hyphens a line break adds aside).
    const auto withoutHyphens = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
        return text;
    };
    std::set<std::string> shown;
    for (const std::string& address : addresses)
        shown.insert(withoutHyphens(address));
    const std::string structure = testing::runCommand("pdfinfo", {"-struct-text", pdf}).output;
    std::size_t links = 0;
    // Searching again from at + 1 moves past the match just handled, so each Link is counted once.
    for (std::size_t at = structure.find("Link (inline)"); at != std::string::npos; at = structure.find("Link (inline)", at + 1)) {
        const std::size_t quote = structure.find('"', at);
        // The Link's text is what stands between the first quote after its line and the next
        // quote.
        const std::string text = structure.substr(quote + 1, structure.find('"', quote + 1) - quote - 1);
        EXPECT_EQ(shown.count(withoutHyphens(text)), 1u) << text;
        ++links;
    }
    // Three Links, one for each annotation: two to the police data and one to the lockdown
    // timeline.
    EXPECT_EQ(links, 3u);
    EXPECT_GE(addresses.count("https://www.instituteforgovernment.org.uk/sites/default/files/timeline-lockdown-web.pdf"), 1u);
}

} // namespace
} // namespace zentrope::render
