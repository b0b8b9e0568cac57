// Documents that are big in one way only.
#include "mkpub/scale.h"

#include "mkpub/writer.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace zentrope::mkpub {

namespace {

// The most text a scale document holds: a story of a few megabytes, whose
// ends the writer gives in 32 bits (WriteOptions::longText).
constexpr std::size_t largestText = 4'000'000;
// Every table row has this many cells, however few of them are filled.
constexpr std::size_t cellsPerRow = 100;
// Longest word of a long-words story; the last word may be shorter.
constexpr std::size_t longWordLength = 1000;

// The alphabet repeated: 28 gives a to z, then ab.
std::string letters(std::size_t count)
{
    std::string text;
    text.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        text += static_cast<char>('a' + index % 26);
    return text;
}

Paragraph wordParagraph(const std::string& text)
{
    return makeParagraph(Run{text, "Liberation Sans", 10});
}

Document textBoxes(std::size_t count)
{
    // A grid of boxes of one size that never overlap (overlapping boxes wrap
    // their text around each other, a cost of its own), on a page as big as
    // the grid needs.
    constexpr double width = 0.4, height = 0.25, margin = 0.5;
    // A nearly square grid: for 10 boxes, columns = ceil(sqrt(10)) = 4 and rows = (10 + 3) / 4 =
    // 3, so box 9 sits in column 1 of row 2 and the page is 1 + 1.6 = 2.6 by 1 + 0.75 = 1.75
    // inches.
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const auto rows = (count + columns - 1) / columns;
    Page page;
    for (std::size_t index = 0; index < count; ++index)
        page.elements.push_back(TextBox{
            {margin + width * static_cast<double>(index % columns), margin + height * static_cast<double>(index / columns), width, height},
            {wordParagraph("w" + std::to_string(index % 10))}});
    Document document;
    document.widthInches = 2 * margin + width * static_cast<double>(columns);
    document.heightInches = 2 * margin + height * static_cast<double>(rows);
    document.pages.push_back(std::move(page));
    return document;
}

Document pages(std::size_t count)
{
    Document document;
    // Each page holds one 6-by-1-inch box at (1, 1) with a two-letter word, p0 to p9 in turn.
    for (std::size_t index = 0; index < count; ++index)
        document.pages.push_back(Page{{TextBox{{1, 1, 6, 1}, {wordParagraph("p" + std::to_string(index % 10))}}}});
    return document;
}

Document tableCells(std::size_t count)
{
    Table table;
    // Rows round up: 250 cells make 3 rows of 100, the last holding 50 letters then 50 empty
    // paragraphs, so every row has the same number of cells.
    const std::size_t rows = (count + cellsPerRow - 1) / cellsPerRow;
    // The table box stays 8 by 10.5 inches at any size.
    table.box = {0.25, 0.25, 8, 10.5};
    for (std::size_t row = 0; row < rows; ++row) {
        std::vector<std::vector<Paragraph>> cells;
        for (std::size_t column = 0; column < cellsPerRow; ++column)
            cells.push_back(
                {wordParagraph(row * cellsPerRow + column < count ? std::string(1, static_cast<char>('a' + column % 26)) : "")});
        table.rows.push_back(std::move(cells));
    }
    Document document;
    document.pages.push_back(Page{{std::move(table)}});
    return document;
}

Document story(std::size_t count, bool inLongWords)
{
    std::string text;
    if (!inLongWords) {
        text = letters(count);
    } else {
        // Words of longWordLength letters joined by single spaces with none in front: 2,500
        // letters become words of 1,000, 1,000 and 500.
        for (std::size_t written = 0; written < count; written += longWordLength)
            text += (written ? " " : "") + letters(std::min(longWordLength, count - written));
    }
    // A box tall enough for the whole story (about 90 letters a line of
    // 7.5 inches at 10 points), so that all of it is laid out.
    const double height = 0.2 * static_cast<double>(count / 90 + 2);
    // For 900 letters the box is 0.2 × (10 + 2) = 2.4 inches tall, and the page adds half an inch
    // above and below it.
    TextBox box{{0.5, 0.5, 7.5, height}, {wordParagraph(text)}};
    // Only the long-words story is hyphenated; the unbroken one stays a single word.
    box.hyphenate = inLongWords;
    Document document;
    document.heightInches = height + 1;
    document.pages.push_back(Page{{std::move(box)}});
    return document;
}

// The characters of text the document of that kind and size holds.
std::size_t textLength(ScaleKind kind, std::size_t size)
{
    switch (kind) {
    case ScaleKind::TextBoxes:
    case ScaleKind::Pages:
        return size * 3;
    case ScaleKind::TableCells:
        return size * 2;
    case ScaleKind::Unbroken:
    case ScaleKind::LongWords:
        // Letters plus one per thousand and one more: 2,500 gives 2,503, at least the 2,502
        // characters of three words and two spaces.
        return size + size / longWordLength + 1;
    }
    // Reached only by a value outside the listed kinds.
    return size;
}

} // namespace

// One static list names the kinds both for scaleKindNamed and for the file names
// writeScaleDocument makes.
const std::vector<std::pair<ScaleKind, std::string_view>>& scaleKinds()
{
    static const std::vector<std::pair<ScaleKind, std::string_view>> kinds{{ScaleKind::TextBoxes, "text-boxes"},
                                                                           {ScaleKind::Pages, "pages"},
                                                                           {ScaleKind::TableCells, "table-cells"},
                                                                           {ScaleKind::Unbroken, "unbroken"},
                                                                           {ScaleKind::LongWords, "long-words"}};
    return kinds;
}

// An exact, case-sensitive match against those names.
std::optional<ScaleKind> scaleKindNamed(std::string_view name)
{
    for (const auto& [kind, kindName] : scaleKinds())
        if (kindName == name)
            return kind;
    return std::nullopt;
}

Result<Document> scaleDocument(ScaleKind kind, std::size_t size)
{
    if (size == 0)
        return failure("A scale document needs a size of at least 1.");
    // Checked before anything is built: TextBoxes of size 1,333,334 estimate 4,000,002 characters
    // and are refused, while 1,333,333 gives 3,999,999 and passes.
    if (textLength(kind, size) > largestText)
        return failure("A scale document of size " + std::to_string(size) + " holds more text than a scale document takes ("
                       + std::to_string(largestText) + " characters).");
    switch (kind) {
    case ScaleKind::TextBoxes:
        return textBoxes(size);
    case ScaleKind::Pages:
        return pages(size);
    case ScaleKind::TableCells:
        return tableCells(size);
    case ScaleKind::Unbroken:
        return story(size, false);
    case ScaleKind::LongWords:
        return story(size, true);
    }
    return failure("Unknown scale document.");
}

Result<std::string> writeScaleDocument(const std::string& folder, ScaleKind kind, std::size_t size)
{
    // The document is built before the folder is made, so a refused size or kind leaves no folder
    // behind.
    const auto document = TRY(scaleDocument(kind, size));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return failure("The folder \"" + folder + "\" cannot be made: " + error.message() + ".");
    std::string name;
    // scaleDocument has already refused any kind missing from scaleKinds, so name is always set
    // here.
    for (const auto& [each, eachName] : scaleKinds())
        if (each == kind)
            name = eachName;
    // Joined with a plain slash, e.g. out/pages-500.pub for folder out, kind pages and size 500.
    const auto path = folder + "/" + name + "-" + std::to_string(size) + ".pub";
    // Long text is asked for at every size, since stories up to largestText run far past 64 KiB.
    TRY_STATUS(writeDocument(document, path, WriteOptions{.longText = true}));
    return path;
}

} // namespace zentrope::mkpub
