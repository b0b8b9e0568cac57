// The bundled samples and the benchmark corpus, read back with libmspub: the
// samples carry what the program's users are promised (a table, a picture,
// a card-sized page, an accented file name), and corpus documents come back
// page for page and are the same for the same seed.
#include "mkpub/corpus.h"
#include "mkpub/samples.h"
#include "mkpub/scale.h"
#include "mkpub/writer.h"
#include "tests/mkpub/drawing_recorder.h"
#include "tests/mkpub/test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace zentrope::mkpub {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty vector, which the
// corpus test then rejects with ASSERT_FALSE(first.empty()).
std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// Adds up the tables recorded on every page of the outcome.
std::size_t countTables(const testing::ReadOutcome& outcome)
{
    std::size_t tables = 0;
    for (const auto& page : outcome.pages)
        tables += page.tables.size();
    return tables;
}

std::size_t countPictures(const testing::ReadOutcome& outcome, const std::string& mimeType)
{
    std::size_t pictures = 0;
    for (const auto& page : outcome.pages)
        for (const auto& drawing : page.drawings)
            pictures += testing::textOf(drawing.style, "librevenge:mime-type") == mimeType;
    return pictures;
}

TEST(Samples, EverySampleReadsBackWithItsPagesAndContent)
{
    struct Expected {
        const char* fileName;
        std::size_t pages;
        double width;
        double height;
        std::size_t tables;
        std::size_t pictures;
    };
    // Each row holds the file name, page count, page width and height in inches, table count and
    // PNG picture count. The file names must match what writeSamples produces, including the
    // accented one.
    const Expected expected[] = {
        {"Spring fair flyer.pub", 1, 8.5, 11, 0, 0},
        {"Neighbourhood newsletter.pub", 2, 8.5, 11, 1, 1},
        {"Birthday greeting card.pub", 1, 5, 7, 0, 0},
        {"Café menu – été.pub", 1, 8.27, 11.69, 0, 0},
    };
    testing::TestFolder folder;
    ASSERT_TRUE(writeSamples(folder.file("Samples")).ok());

    std::size_t files = 0;
    // directory_iterator is not recursive and counts every entry, so this catches an extra file or
    // folder in Samples as well as a missing one.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.file("Samples")))
        ++files;
    EXPECT_EQ(files, std::size(expected));
    for (const Expected& sample : expected) {
        SCOPED_TRACE(sample.fileName);
        const testing::ReadOutcome outcome = testing::readWithLibmspub(folder.file("Samples/" + std::string(sample.fileName)));
        ASSERT_TRUE(outcome.parsed);
        ASSERT_EQ(outcome.pages.size(), sample.pages);
        for (const auto& page : outcome.pages) {
            // The 0.001-inch slack allows for rounding; 8.27 by 11.69, for example, must come back
            // within a thousandth of an inch.
            EXPECT_NEAR(page.widthInches(), sample.width, 0.001);
            EXPECT_NEAR(page.heightInches(), sample.height, 0.001);
            // A page passes with text in either a text object or a table, because the newsletter's
            // table page may have no free text box.
            EXPECT_FALSE(page.textObjects.empty() && page.tables.empty());
            EXPECT_FALSE(page.drawings.empty());
        }
        EXPECT_EQ(countTables(outcome), sample.tables);
        // Counts PNG pictures by their style's MIME type. A picture in any other format would not
        // count toward this figure.
        EXPECT_EQ(countPictures(outcome, "image/png"), sample.pictures);
    }
}

TEST(Samples, NewsletterPictureIsARealPng)
{
    testing::TestFolder folder;
    // Unlike the test above, the samples are written straight into the folder's root, so the
    // newsletter is found without a "Samples/" prefix.
    ASSERT_TRUE(writeSamples(folder.path().string()).ok());
    const testing::ReadOutcome outcome = testing::readWithLibmspub(folder.file("Neighbourhood newsletter.pub"));

    ASSERT_FALSE(outcome.pages.empty());
    const testing::RecordedDrawing* picture = nullptr;
    // No break here, so if several page-one drawings are bitmap-filled, the last one is the one
    // checked.
    for (const auto& drawing : outcome.pages[0].drawings)
        if (testing::textOf(drawing.style, "draw:fill") == "bitmap")
            picture = &drawing;
    ASSERT_NE(picture, nullptr);
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A size floor of 1000 bytes ensures the data is more than a bare signature. The size check
    // also comes before std::equal reads eight bytes from the buffer.
    ASSERT_GT(picture->binaryData.size(), 1000u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), picture->binaryData.begin()));
}

TEST(Corpus, PathsSpreadOverNestedFoldersWithoutClashing)
{
    std::set<std::string> paths;
    std::set<std::string> folders;
    // The expected values imply ten documents per group folder and ten groups per part. Index 431,
    // for example, lands in part-04/group-03, so 1000 indices fill 100 distinct folders.
    for (std::size_t index = 0; index < 1000; ++index) {
        const std::string path = corpusPath(index);
        paths.insert(path);
        folders.insert(fs::path(path).parent_path().string());
    }
    // Every path must be distinct; a duplicate would shrink the set below 1000.
    EXPECT_EQ(paths.size(), 1000u);
    EXPECT_EQ(folders.size(), 100u);
    EXPECT_EQ(corpusPath(0), "part-00/group-00/document-0000.pub");
    EXPECT_EQ(corpusPath(431), "part-04/group-03/document-0431.pub");
    EXPECT_EQ(corpusPath(49), "part-00/group-04/Réunion d'été 0049.pub");
}

TEST(Corpus, SameSeedGivesTheSameFilesAndAnotherSeedOthers)
{
    testing::TestFolder folder;
    // Two writes with identical options must match byte for byte. The third write changes only the
    // second option, from 5 to 6.
    ASSERT_TRUE(writeCorpus(folder.file("first"), CorpusOptions{12, 5}).ok());
    ASSERT_TRUE(writeCorpus(folder.file("again"), CorpusOptions{12, 5}).ok());
    ASSERT_TRUE(writeCorpus(folder.file("other"), CorpusOptions{12, 6}).ok());

    std::size_t differing = 0;
    for (std::size_t index = 0; index < 12; ++index) {
        const auto first = fileBytes(folder.file("first/" + corpusPath(index)));
        ASSERT_FALSE(first.empty()) << corpusPath(index);
        EXPECT_EQ(first, fileBytes(folder.file("again/" + corpusPath(index)))) << corpusPath(index);
        // The inequality adds 1 for each file whose bytes differ from the other run's copy.
        differing += first != fileBytes(folder.file("other/" + corpusPath(index)));
    }
    // Every one of the twelve files must differ, not merely some of them.
    EXPECT_EQ(differing, 12u);
}

TEST(Corpus, DocumentsReadBackPageForPageWithTheirText)
{
    std::size_t pagesSeen = 0;
    std::set<std::size_t> pageCounts;
    for (std::size_t index = 0; index < 40; ++index) {
        SCOPED_TRACE(index);
        // Each document is rebuilt in memory with the same first argument. It is written to its
        // own temporary folder, which is dropped at the end of each iteration.
        const Document document = corpusDocument(3, index);
        testing::TestFolder folder;
        ASSERT_TRUE(writeDocument(document, folder.file("document.pub")).ok());
        const testing::ReadOutcome outcome = testing::readWithLibmspub(folder.file("document.pub"));
        ASSERT_TRUE(outcome.parsed);
        ASSERT_EQ(outcome.pages.size(), document.pages.size());
        pageCounts.insert(document.pages.size());
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            std::size_t textBoxes = 0;
            for (const auto& element : document.pages[page].elements)
                textBoxes += std::holds_alternative<TextBox>(element);
            // Only TextBox elements count toward the expected text objects; shapes, pictures and
            // tables do not.
            ASSERT_EQ(outcome.pages[page].textObjects.size(), textBoxes);
            if (textBoxes == 0)
                continue;
            // The first text box's first run comes back word for word.
            const auto& firstBox = std::get<TextBox>(document.pages[page].elements.front());
            std::string firstRun = outcome.pages[page].textObjects[0].paragraphs.at(0).spans.at(0).text;
            // When the first paragraph has a single run, the reader's first span also carries the
            // paragraph mark, so one character is dropped. With more runs, the first span ends
            // before the mark.
            if (firstBox.paragraphs[0].runs.size() == 1)
                firstRun.pop_back(); // the paragraph mark
            EXPECT_EQ(firstRun, firstBox.paragraphs[0].runs[0].text);
            ++pagesSeen;
        }
    }
    // Forty documents must give more than forty pages with text, so on average documents have more
    // than one text page.
    EXPECT_GT(pagesSeen, 40u);
    // At least three distinct page counts must appear among the forty documents.
    EXPECT_GT(pageCounts.size(), 2u); // sizes are mixed
}

// Each scale document is big in its own way, and comes back so.
TEST(ScaleDocuments, EachKindReadsBackWithItsSize)
{
    testing::TestFolder folder;
    // Every write goes to the same "scale" path in one folder. Each read finishes before the next
    // write replaces the file.
    auto read = [&](ScaleKind kind, std::size_t size) {
        auto written = writeScaleDocument(folder.file("scale"), kind, size);
        EXPECT_TRUE(written.ok()) << written.error().description;
        // On a failed write this reads the path "", which yields parsed false, rather than calling
        // value() on an error.
        const auto outcome = testing::readWithLibmspub(written.ok() ? written.value() : "");
        EXPECT_TRUE(outcome.parsed);
        return outcome;
    };
    auto storyOf = [](const testing::ReadOutcome& outcome) {
        std::string text;
        // Joins only the paragraphs of the first text object on the first page. It throws via at()
        // if the reader drew no page or no text object.
        for (const auto& paragraph : outcome.pages.at(0).textObjects.at(0).paragraphs)
            text += paragraph.text();
        return text;
    };

    const auto boxes = read(ScaleKind::TextBoxes, 150);
    ASSERT_EQ(boxes.pages.size(), 1u);
    // A TextBoxes document of size 150 must put all 150 boxes on a single page.
    EXPECT_EQ(boxes.pages[0].textObjects.size(), 150u);

    EXPECT_EQ(read(ScaleKind::Pages, 40).pages.size(), 40u);

    const auto table = read(ScaleKind::TableCells, 250);
    ASSERT_EQ(countTables(table), 1u);
    EXPECT_EQ(table.pages[0].tables[0].cells.size(), 300u); // three rows of 100, the last 50 empty

    const auto unbroken = storyOf(read(ScaleKind::Unbroken, 5000));
    EXPECT_EQ(unbroken.find(' '), std::string::npos);
    EXPECT_GE(unbroken.size(), 5000u);
    EXPECT_LE(unbroken.size(), 5001u); // the paragraph mark

    const auto longWords = storyOf(read(ScaleKind::LongWords, 2500));
    // The first 1001 characters must be a 1000-character word followed by a space.
    EXPECT_EQ(longWords.substr(0, 1001), std::string(longWords.substr(0, 1000)) + " ");
    // With exactly two spaces in the whole story, the size-2500 document holds three words.
    EXPECT_EQ(std::count(longWords.begin(), longWords.end(), ' '), 2);
}

TEST(ScaleDocuments, ASizeBeyondTheLargestStoryIsRefused)
{
    // One million is still accepted for an unbroken story, while five million is refused.
    EXPECT_TRUE(scaleDocument(ScaleKind::Unbroken, 1'000'000).ok());
    const auto refused = scaleDocument(ScaleKind::Unbroken, 5'000'000);
    ASSERT_FALSE(refused.ok());
    // The refusal's description must quote the requested size as written, without separators.
    EXPECT_NE(refused.error().description.find("5000000"), std::string::npos) << refused.error().description;
    // A size of zero is refused as well, shown here for the Pages kind.
    EXPECT_FALSE(scaleDocument(ScaleKind::Pages, 0).ok());
    EXPECT_EQ(scaleKindNamed("long-words"), ScaleKind::LongWords);
    // A name that is not a kind gives a result that tests false.
    EXPECT_FALSE(scaleKindNamed("words"));
}

} // namespace
} // namespace zentrope::mkpub
