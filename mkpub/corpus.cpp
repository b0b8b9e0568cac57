// Making benchmark documents from a seed. Each document draws from its own
// random stream (seed and index mixed), so a document does not change when
// the corpus grows, and the generator's own arithmetic keeps the stream the
// same on every platform (the standard distributions are not).
#include "mkpub/corpus.h"

#include "mkpub/artwork.h"
#include "mkpub/writer.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zentrope::mkpub {

namespace {

// SplitMix64: small, fast and fully specified.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t state) : m_state(state) { }

    // Advances the state by a fixed step, then mixes it with shift-xor-multiply rounds. All of
    // this is unsigned 64-bit arithmetic, whose wraparound is defined, so a given seed yields the
    // same sequence everywhere.
    std::uint64_t next()
    {
        std::uint64_t value = (m_state += 0x9E3779B97F4A7C15ull);
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        return value ^ (value >> 31);
    }
    /// A whole number from `low` to `high`, both included.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
    /// A number from `low` to `high`.
    double within(double low, double high) { return low + (high - low) * static_cast<double>(next() >> 11) / 9007199254740992.0; }
    // between(1, 100) gives 1 to 100, so chance(20) is true for 20 of those values. chance(0) is
    // never true and chance(100) is always true.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // Picks an item by the next value modulo the array's size.
    template <typename T, std::size_t size> const T& pick(const std::array<T, size>& items) { return items[next() % size]; }

private:
    std::uint64_t m_state;
};

// Every word is lowercase ASCII, which sentence relies on when it capitalises the first letter.
constexpr std::array<const char*, 48> words
    = {"harbour", "lantern", "meadow",  "copper", "willow", "signal",  "orchard", "parcel", "timber", "violet", "quarry",  "beacon",
       "ribbon",  "saddle",  "thistle", "marble", "kettle", "anchor",  "pepper",  "garnet", "canyon", "fable",  "gallery", "hazel",
       "island",  "jasmine", "kiosk",   "ledger", "mosaic", "nectar",  "olive",   "pebble", "quill",  "rafter", "summit",  "tundra",
       "umber",   "velvet",  "wander",  "yonder", "zephyr", "bramble", "cinder",  "dapple", "ember",  "fjord",  "glacier", "heron"};

// Comfortably below what the writer accepts (the words are plain ASCII, so
// bytes count characters).
constexpr std::size_t maximumTextLength = 28000;

constexpr std::array<const char*, 5> fonts = {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "Arial", "Times New Roman"};

constexpr std::array<Color, 8> palette
    = {Color{0x1F, 0x3A, 0x68}, Color{0x2E, 0x8B, 0x57}, Color{0xF0, 0x6C, 0x5B}, Color{0xFF, 0xC1, 0x25},
       Color{0x7B, 0x1E, 0x3A}, Color{0x22, 0x22, 0x33}, Color{0x6A, 0x5A, 0xCD}, Color{0x40, 0xA0, 0xB0}};

struct PageSize {
    double width;
    double height;
};

// Sizes in inches, width first. The last entry is landscape.
constexpr std::array<PageSize, 6> pageSizes
    = {PageSize{8.5, 11}, PageSize{8.27, 11.69}, PageSize{5.83, 8.27}, PageSize{11, 17}, PageSize{5, 7}, PageSize{11, 8.5}};

// A roll of 1–70 gives 1–2 pages, 71–90 gives 3–12, 91–98 gives 13–40, and 99–100 gives 41–120.
int pageCount(RandomStream& random)
{
    const int roll = random.between(1, 100);
    if (roll <= 70)
        return random.between(1, 2);
    if (roll <= 90)
        return random.between(3, 12);
    if (roll <= 98)
        return random.between(13, 40);
    return random.between(41, 120);
}

// wordCount must be at least 1, because text[0] is read. Shifting from 'a' to 'A' capitalises the
// first word, so "harbour lantern" becomes "Harbour lantern.".
std::string sentence(RandomStream& random, int wordCount)
{
    std::string text;
    for (int word = 0; word < wordCount; ++word) {
        if (word)
            text += ' ';
        text += random.pick(words);
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + '.';
}

// The trailing space separates consecutive runs. 70% of runs take the dark default colour; the
// rest take a palette colour.
Run randomRun(RandomStream& random, int wordCount)
{
    Run run;
    run.text = sentence(random, wordCount) + " ";
    run.font = random.pick(fonts);
    run.sizePoints = random.between(8, 28);
    run.bold = random.chance(20);
    run.italic = random.chance(15);
    run.underline = random.chance(5);
    run.color = random.chance(70) ? Color{0x22, 0x22, 0x33} : random.pick(palette);
    return run;
}

// The width runs from minimum to 80% of the page width, and the height from minimum to 40% of the
// page height. The position keeps a 0.2-inch margin when the box fits, and std::max keeps each
// range valid when it does not. For example, a 6-inch width on an 8.5-inch page places left
// between 0.2 and 2.3.
Box randomBox(RandomStream& random, const PageSize& size, double minimum)
{
    const double width = random.within(minimum, std::max(minimum, size.width * 0.8));
    const double height = random.within(minimum, std::max(minimum, size.height * 0.4));
    return {random.within(0.2, std::max(0.2, size.width - width - 0.2)), random.within(0.2, std::max(0.2, size.height - height - 0.2)),
            width, height};
}

TextBox randomTextBox(RandomStream& random, const PageSize& size)
{
    TextBox box{randomBox(random, size, 1.0), {}};
    const int paragraphs = random.between(1, 8);
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        Paragraph lines;
        lines.alignment = static_cast<Alignment>(random.between(0, 3));
        const int runs = random.between(1, 4);
        for (int run = 0; run < runs; ++run)
            lines.runs.push_back(randomRun(random, random.between(2, 15)));
        box.paragraphs.push_back(std::move(lines));
    }
    return box;
}

// A fill is chosen 80% of the time. A shape without a fill always gets a stroke, so every style
// has at least one of the two; a filled shape gets a stroke half the time.
ShapeStyle randomStyle(RandomStream& random)
{
    ShapeStyle style;
    if (random.chance(80))
        style.fill = random.pick(palette);
    if (!style.fill || random.chance(50))
        style.stroke = Stroke{random.pick(palette), static_cast<double>(random.between(1, 6))};
    return style;
}

// Each cell is empty 10% of the time; otherwise it holds one paragraph of a 1–4 word run.
Table randomTable(RandomStream& random, const PageSize& size)
{
    Table table{randomBox(random, size, 1.5), {}, {}, {}, {}};
    const int rows = random.between(2, 8);
    const int columns = random.between(2, 5);
    for (int row = 0; row < rows; ++row) {
        std::vector<std::vector<Paragraph>> cells;
        for (int column = 0; column < columns; ++column) {
            if (random.chance(10))
                cells.emplace_back();
            else
                cells.push_back({makeParagraph(randomRun(random, random.between(1, 4)))});
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// The picture's pixel size is drawn independently of its box on the page.
Picture randomPicture(RandomStream& random, const PageSize& size)
{
    const PictureFormat format = random.chance(60) ? PictureFormat::Png : PictureFormat::Jpeg;
    const int width = random.between(48, 320);
    const int height = random.between(48, 320);
    Picture picture{randomBox(random, size, 1.0), format, {}};
    picture.bytes = random.chance(30) ? paintLandscape(width, height, format)
                                      : paintRings(width, height, random.pick(palette), random.pick(palette), format);
    return picture;
}

// Counts each run's bytes plus 1 per paragraph, and for tables 1 more per cell. Other elements
// count 0. For example, one paragraph with the run "Ab. " counts 4 + 1 = 5.
std::size_t textLength(const Element& element)
{
    std::size_t length = 0;
    auto addParagraphs = [&](const std::vector<Paragraph>& paragraphs) {
        for (const auto& paragraph : paragraphs) {
            length += 1;
            for (const auto& run : paragraph.runs)
                length += run.text.size();
        }
    };
    if (const auto* box = std::get_if<TextBox>(&element))
        addParagraphs(box->paragraphs);
    if (const auto* table = std::get_if<Table>(&element))
        for (const auto& row : table->rows)
            for (const auto& cell : row)
                addParagraphs(cell), length += 1;
    return length;
}

// Pages take text while the document's budget lasts; later pages of long
// documents hold shapes and pictures only.
Page randomPage(RandomStream& random, const PageSize& size, std::size_t& textBudget)
{
    Page page;
    // An element that does not fit the remaining budget is dropped whole, not shortened. A smaller
    // element drawn later may still fit.
    auto addText = [&](Element element) {
        const std::size_t length = textLength(element);
        if (length > textBudget)
            return;
        textBudget -= length;
        page.elements.push_back(std::move(element));
    };
    const int textBoxes = random.between(1, 3);
    for (int box = 0; box < textBoxes; ++box)
        addText(randomTextBox(random, size));
    const int shapes = random.between(0, 4);
    for (int shape = 0; shape < shapes; ++shape) {
        const ShapeKind kind = random.chance(50) ? ShapeKind::Rectangle : ShapeKind::Ellipse;
        page.elements.push_back(Shape{kind, randomBox(random, size, 0.3), randomStyle(random)});
    }
    if (random.chance(40)) {
        const Box box = randomBox(random, size, 0.3);
        // The line joins two opposite corners of a random box.
        page.elements.push_back(Line{{box.left, box.top},
                                     {box.left + box.width, box.top + box.height},
                                     Stroke{random.pick(palette), static_cast<double>(random.between(1, 5))}});
    }
    if (random.chance(20)) {
        const Box box = randomBox(random, size, 0.5);
        Polygon polygon{{}, randomStyle(random)};
        const int corners = random.between(3, 9);
        for (int corner = 0; corner < corners; ++corner)
            polygon.points.push_back({random.within(box.left, box.left + box.width), random.within(box.top, box.top + box.height)});
        page.elements.push_back(std::move(polygon));
    }
    if (random.chance(25))
        addText(randomTable(random, size));
    if (random.chance(15))
        page.elements.push_back(randomPicture(random, size));
    return page;
}

} // namespace

// For example, index 1234 gives "part-12/group-03/document-1234.pub". Indexes 49, 99, 149 and so
// on get the accented name instead.
std::string corpusPath(std::size_t index)
{
    char folder[64];
    std::snprintf(folder, sizeof folder, "part-%02zu/group-%02zu/", index / 100, index / 10 % 10);
    char name[64];
    if (index % 50 == 49)
        std::snprintf(name, sizeof name, "Réunion d'été %04zu.pub", index);
    else
        std::snprintf(name, sizeof name, "document-%04zu.pub", index);
    return std::string(folder) + name;
}

Document corpusDocument(std::uint64_t seed, std::size_t index)
{
    // Adding 1 to the index keeps document 0's term nonzero, so its stream depends on more than
    // the seed alone.
    RandomStream random(seed * 0x100000001B3ull ^ (index + 1) * 0x9E3779B97F4A7C15ull);
    Document document;
    const PageSize size = random.pick(pageSizes);
    document.widthInches = size.width;
    document.heightInches = size.height;
    const int pages = pageCount(random);
    // A single budget is shared by all of the document's pages, so the first pages use it up.
    std::size_t textBudget = maximumTextLength;
    for (int page = 0; page < pages; ++page)
        document.pages.push_back(randomPage(random, size, textBudget));
    return document;
}

// Stops at the first failure and leaves the documents already written in place. An existing folder
// does not count as an error.
Status writeCorpus(const std::string& folder, const CorpusOptions& options)
{
    namespace fs = std::filesystem;
    for (std::size_t index = 0; index < options.count; ++index) {
        const fs::path path = fs::path(folder) / corpusPath(index);
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error)
            return failure("Cannot create the folder \"" + path.parent_path().string() + "\": " + error.message());
        TRY_STATUS(writeDocument(corpusDocument(options.seed, index), path.string()));
    }
    return {};
}

} // namespace zentrope::mkpub
