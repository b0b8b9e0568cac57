// Reading the order in which libmspub draws a document's shapes.
#include "render/readers/drawing_order.h"

#include "render/readers/declared_pages.h"
#include "render/readers/escher_shapes.h"
#include "render/readers/quill_chunks.h"

#include "pubformat/contents.h"
#include "pubformat/contents_2000.h"
#include "pubformat/escher.h"

#include <map>
#include <set>

namespace zentrope::render {
namespace {

using namespace pubformat;

// What a shape chunk says of the shape's text.
struct ShapeText {
    // The directory's type of the shape's chunk, which showsStory tests.
    std::uint32_t chunkType = 0;
    // Nothing when the chunk has no story record.
    std::optional<std::uint32_t> storyId;
    std::uint32_t chainIndex = 0;
};

// Fills a ShapeText from the shape chunk's records. When an id repeats, the later record wins.
// Nothing when the chunk's records cannot be read.
std::optional<ShapeText> shapeTextAt(const Bytes& contents, const ChunkReference& chunk)
{
    const auto records = chunkRecords(contents, chunk.offset);
    if (!records)
        return std::nullopt;
    // The braces leave chainIndex at 0, the value for a shape that is the first of its chain or
    // stands alone.
    ShapeText text{chunk.type, {}};
    for (const Record& record : *records) {
        if (record.id == id::shapeStory && holdsNumber(record))
            text.storyId = record.value;
        else if (record.id == id::shapeChainIndex && holdsNumber(record))
            text.chainIndex = record.value;
    }
    return text;
}

bool isShapeChunk(std::uint32_t type)
{
    // Only these chunk types get their text read; any other chunk a shape's number names is passed
    // over.
    return type == ShapeChunk || type == AlternativeShapeChunk || type == TableChunk || type == GroupChunk || type == LogoChunk;
}

// A picture store entry a shape names, when the store holds a picture there.
bool namesStoredPicture(const EscherShape& shape, std::uint16_t property, const std::vector<std::optional<std::uint32_t>>& store)
{
    const auto entry = shape.property(property);
    // Store entries are numbered from 1: an entry of 3 looks at store[2]. An entry of 0, one past
    // the store's end, or a slot holding nothing means no picture.
    return entry && *entry > 0 && *entry <= store.size() && store[*entry - 1];
}

// Whether libmspub fills the shape with a picture stretched over it: the
// shape's own picture, or else a picture fill that is no tiled texture.
bool fillsWithStretchedPicture(const EscherShape& shape, const std::vector<std::optional<std::uint32_t>>& store)
{
    if (namesStoredPicture(shape, escher::PictureIdProperty, store))
        return true;
    // The fill picture counts only when the fill type is pictureFill.
    return shape.property(escher::FillTypeProperty) == escher::pictureFill && namesStoredPicture(shape, escher::FillPictureProperty, store);
}

// Whether libmspub fills the shape with a gradient: it does for every
// gradient fill type, whatever the fill flags say.
bool fillsWithGradient(const EscherShape& shape)
{
    const auto type = shape.property(escher::FillTypeProperty);
    return type && escher::isGradientFill(*type);
}

// A drawn element that stands on a page by itself: a shape of a drawing's
// top group, or a group there with every shape inside it.
struct Element {
    // Nothing for a group whose depth-2 group shape has no number; such an element is placed on no
    // page.
    std::optional<std::uint32_t> sequenceNumber;
    std::vector<const EscherShape*> shapes;
};

std::optional<std::uint32_t> sequenceNumberOf(const EscherShape& shape)
{
    const auto found = shape.clientData.find(escher::clientShapeSequenceNumber);
    // The shape's Contents sequence number, taken from its client data.
    return found == shape.clientData.end() ? std::nullopt : std::optional(found->second);
}

bool standsForGroup(const EscherShape& shape)
{
    return shape.flags & escher::groupShapeFlag;
}

// The elements in stream order. A shape without client data is nothing to
// libmspub; a group takes the number of the shape that stands for it.
std::vector<Element> elementsOf(const std::vector<EscherShape>& shapes)
{
    std::vector<Element> elements;
    std::size_t openGroup = 0;
    for (const EscherShape& shape : shapes) {
        const auto number = sequenceNumberOf(shape);
        if (shape.groupDepth <= 1) {
            openGroup = 0;
            // The top group's own shape stands for no element.
            if (number && !standsForGroup(shape))
                elements.push_back({number, {&shape}});
            continue;
        }
        // Each change of group among deeper shapes starts a new element. Later shapes of the same
        // group join elements.back().
        if (shape.group != openGroup) {
            openGroup = shape.group;
            elements.push_back({});
        }
        Element& group = elements.back();
        if (number && standsForGroup(shape) && shape.groupDepth == 2)
            group.sequenceNumber = number;
        // Shapes without a number are left out of element shapes. This is what lets addShapes,
        // showsStory and addElements dereference sequenceNumberOf without testing it.
        if (number)
            group.shapes.push_back(&shape);
    }
    return elements;
}

class OrderReader {
public:
    // Reads the picture store and the shapes once. m_shapeByNumber points into m_shapes, which is
    // never changed afterwards. When two shapes share a number, emplace keeps the first.
    OrderReader(const Bytes& contents, const ChunkDirectory& directory, const Bytes& escher, const std::vector<QuillStory>& stories)
        : m_contents(contents), m_directory(directory), m_store(readPictureStore(escher)), m_shapes(readEscherShapes(escher))
    {
        for (const QuillStory& story : stories)
            m_stories.insert(story.id);
        for (const EscherShape& shape : m_shapes)
            if (const auto number = sequenceNumberOf(shape))
                m_shapeByNumber.emplace(*number, &shape);
    }

    // Reads the page chunks first, because placing an element needs m_pageOfShape. It then places
    // each element on the page whose list names its number and reads its shapes' texts. Last, it
    // builds the pages in drawing order.
    std::optional<std::vector<DrawnPage>> read(const DocumentTable& document)
    {
        if (!readPages())
            return std::nullopt;
        // m_pages keeps pointers into m_elements, so m_elements must stay unchanged once it is
        // built here.
        m_elements = elementsOf(m_shapes);
        for (const Element& element : m_elements) {
            // An element without a number, or one that no page lists, is not drawn, and its shape
            // texts are not read.
            const auto page = element.sequenceNumber ? m_pageOfShape.find(*element.sequenceNumber) : m_pageOfShape.end();
            if (page == m_pageOfShape.end())
                continue;
            const auto found = m_pages.find(page->second);
            if (found != m_pages.end())
                found->second.elements.push_back(&element);
            // Texts are read even for elements listed only on reserved pages, which m_pages lacks,
            // so their damage still fails the read.
            if (!addShapes(element))
                return std::nullopt;
        }
        // libmspub draws the listed pages; without a list, every page in
        // sequence order.
        std::vector<std::uint32_t> order = document.pageSequenceNumbers;
        if (order.empty())
            for (const auto& [number, page] : m_pages)
                order.push_back(number);
        std::vector<DrawnPage> drawn;
        for (const std::uint32_t number : order) {
            const auto page = m_pages.find(number);
            // Listed numbers that are not drawable pages, master pages, and pages with no element
            // are skipped.
            if (page == m_pages.end() || page->second.table.isMaster || page->second.elements.empty())
                continue;
            drawn.push_back(drawnPage(number, page->second));
        }
        return drawn;
    }

private:
    struct Page {
        PageTable table;
        std::vector<const Element*> elements;
    };

    // Every page chunk but the internal ones, and the page each shape is
    // listed on (a later page's list wins, as libmspub reads them).
    bool readPages()
    {
        // Each page chunk read overwrites earlier entries in m_pageOfShape, so a shape that two
        // pages list goes to whichever is read later.
        for (const auto& [number, chunk] : m_directory.chunks) {
            if (chunk.type != PageChunk)
                continue;
            const auto table = readPageTable(m_contents, chunk.offset);
            if (!table)
                return false;
            for (const std::uint32_t shape : table->shapes)
                m_pageOfShape[shape] = number;
            // Reserved pages still claim their shapes, which keeps those shapes off other pages,
            // but they are never drawn.
            if (!isReservedPage(number))
                m_pages.emplace(number, Page{*table, {}});
        }
        return true;
    }

    // Reads what the shapes of a drawn element show; false when a shape
    // chunk is damaged.
    bool addShapes(const Element& element)
    {
        for (const EscherShape* shape : element.shapes) {
            const std::uint32_t number = *sequenceNumberOf(*shape);
            const auto chunk = m_directory.chunks.find(number);
            // A number that names no shape chunk is skipped, not failed; drawnShape then gives it
            // no story.
            if (chunk == m_directory.chunks.end() || !isShapeChunk(chunk->second.type))
                continue;
            const auto text = shapeTextAt(m_contents, chunk->second);
            if (!text)
                return false;
            // emplace leaves the first text read for a number.
            m_textOfShape.emplace(number, *text);
        }
        return true;
    }

    const Page* masterOf(const Page& page) const
    {
        if (!page.table.appliedMaster)
            return nullptr;
        const auto master = m_pages.find(*page.table.appliedMaster);
        // An applied master that is missing, or that is not a master page, gives none.
        return master != m_pages.end() && master->second.table.isMaster ? &master->second : nullptr;
    }

    DrawnShape drawnShape(std::uint32_t number) const
    {
        const auto text = m_textOfShape.find(number);
        // A shape whose text was never read gets no story and chain index 0.
        if (text == m_textOfShape.end())
            return {number, std::nullopt};
        return {number, text->second.storyId, text->second.chainIndex};
    }

    // Whether libmspub starts a text or table object for the shape: a
    // shape, not a group, whose story the Quill stream holds.
    bool showsStory(const EscherShape& shape) const
    {
        if (standsForGroup(shape))
            return false;
        const auto text = m_textOfShape.find(*sequenceNumberOf(shape));
        if (text == m_textOfShape.end() || !text->second.storyId)
            return false;
        const std::uint32_t type = text->second.chunkType;
        // Group and logo chunks start no text object even when they name a story. The story must
        // also appear in the Quill story table.
        return type != GroupChunk && type != LogoChunk && m_stories.count(*text->second.storyId);
    }

    // Needs pictureShapes and gradientShapes to be set, as drawnPage sets them. One background
    // shape may land in both lists.
    void addBackground(const Page& page, DrawnPage& drawn) const
    {
        if (!page.table.backgroundShape)
            return;
        const auto shape = m_shapeByNumber.find(*page.table.backgroundShape);
        if (shape == m_shapeByNumber.end())
            return;
        if (fillsWithStretchedPicture(*shape->second, m_store))
            drawn.pictureShapes->push_back(drawnShape(*page.table.backgroundShape));
        if (fillsWithGradient(*shape->second))
            drawn.gradientShapes->push_back(drawnShape(*page.table.backgroundShape));
    }

    void addElements(const Page& page, DrawnPage& drawn) const
    {
        for (const Element* element : page.elements)
            for (const EscherShape* shape : element->shapes) {
                const std::uint32_t number = *sequenceNumberOf(*shape);
                drawn.shapeOrder.push_back(number);
                if (showsStory(*shape))
                    drawn.textShapes.push_back(drawnShape(number));
                if (!standsForGroup(*shape) && fillsWithStretchedPicture(*shape, m_store))
                    drawn.pictureShapes->push_back(drawnShape(number));
                if (!standsForGroup(*shape) && fillsWithGradient(*shape))
                    drawn.gradientShapes->push_back(drawnShape(number));
            }
    }

    DrawnPage drawnPage(std::uint32_t number, const Page& page) const
    {
        // Both fill lists start as empty vectors rather than nothing, so addBackground and
        // addElements can push through them.
        DrawnPage drawn{number, {}, std::vector<DrawnShape>{}, std::vector<DrawnShape>{}};
        // The order below is fixed: master background, own background, master elements, then own
        // elements. libmspub's n-th call maps to the n-th listed shape only in that order.
        const Page* master = masterOf(page);
        if (master)
            addBackground(*master, drawn);
        addBackground(page, drawn);
        if (master)
            addElements(*master, drawn);
        addElements(page, drawn);
        return drawn;
    }

    const Bytes& m_contents;
    const ChunkDirectory& m_directory;
    // The picture store, indexed by entry number minus 1; an empty slot holds no picture.
    std::vector<std::optional<std::uint32_t>> m_store;
    std::vector<EscherShape> m_shapes;
    std::vector<Element> m_elements;
    std::set<std::uint32_t> m_stories;
    std::map<std::uint32_t, const EscherShape*> m_shapeByNumber;
    // Shape number to the page whose list names it.
    std::map<std::uint32_t, std::uint32_t> m_pageOfShape;
    std::map<std::uint32_t, Page> m_pages;
    // Only shapes of placed elements that have a shape chunk appear here.
    std::map<std::uint32_t, ShapeText> m_textOfShape;
};

// A chunk of the 2000 layout as its trailer lists it.
struct Chunk2000 {
    // The chunk's own id, which parent values and page ids refer to.
    std::uint16_t id = 0;
    std::uint16_t parent = 0;
    // Where the chunk starts in the stream; its type is read there.
    std::uint32_t offset = 0;
    std::uint16_t type = 0;
};

// Reads the 2000-layout trailer: its offset is stored at trailerOffsetPosition, and it holds a
// 16-bit count followed by that many fixed-size entries. Any read out of bounds gives nothing.
std::optional<std::vector<Chunk2000>> readChunks2000(const Bytes& contents)
{
    namespace layout = contents2000;
    const pubformat::ByteCursor stream(contents);
    const auto trailer = stream.readU32At(layout::trailerOffsetPosition);
    if (!trailer)
        return std::nullopt;
    pubformat::ByteCursor entries(contents, 0, contents.size());
    // A trailer offset that cannot be reached gives no count, and so nothing.
    const auto count = entries.seek(*trailer) ? entries.readU16() : std::nullopt;
    if (!count)
        return std::nullopt;
    std::vector<Chunk2000> chunks;
    for (std::size_t index = 0; index < *count; ++index) {
        const auto entry = entries.readPart(layout::trailerEntrySize);
        if (!entry)
            return std::nullopt;
        // Fields are read at positions relative to the entry's own start.
        const auto id = entry->readU16At(entry->position() + layout::entryIdPosition);
        const auto parent = entry->readU16At(entry->position() + layout::entryParentPosition);
        const auto offset = entry->readU32At(entry->position() + layout::entryOffsetPosition);
        // The chunk's type is the first 16-bit value at its offset in the whole stream. A missing
        // offset leaves the type empty, which fails the read.
        const auto type = offset ? stream.readU16At(*offset) : std::nullopt;
        if (!id || !parent || !type)
            return std::nullopt;
        chunks.push_back({*id, *parent, *offset, *type});
    }
    return chunks;
}

class OrderReader2000 {
public:
    // m_chunks is filled before the constructor body runs and is never changed afterwards, so
    // m_children can point into it. Children keep trailer order.
    OrderReader2000(const Bytes& contents, std::vector<Chunk2000> chunks, const std::vector<QuillStory>& stories)
        : m_contents(contents), m_chunks(std::move(chunks))
    {
        for (const QuillStory& story : stories)
            m_stories.insert(story.id);
        for (const Chunk2000& chunk : m_chunks) {
            m_children[chunk.parent].push_back(&chunk);
            if (chunk.type == contents2000::PageChunk)
                m_pageIds.insert(chunk.id);
        }
    }

    // Starts only from chunks whose parent is a page that is not reserved; nested members are
    // reached through addShape. The std::map keyed by page id gives ascending id order, and a page
    // appears only if some chunk stands on it.
    std::vector<DrawnPage> read()
    {
        std::map<std::uint16_t, DrawnPage> pages;
        for (const Chunk2000& chunk : m_chunks) {
            // A shape stands on a page by itself when its parent is one.
            const bool drawn = contents2000::isShapeChunk(chunk.type) || chunk.type == contents2000::GroupChunk;
            if (!drawn || !m_pageIds.count(chunk.parent) || contents2000::isReservedPage(chunk.parent))
                continue;
            DrawnPage& page = pages[chunk.parent];
            // The page's number is its chunk id, set each time a chunk lands on it.
            page.sequenceNumber = chunk.parent;
            addShape(chunk, page, 0);
        }
        std::vector<DrawnPage> drawn;
        for (auto& [id, page] : pages)
            drawn.push_back(std::move(page));
        return drawn;
    }

private:
    // Groups nest no deeper than this in any document; deeper is damage.
    static constexpr int deepestNesting = 16;

    void addShape(const Chunk2000& chunk, DrawnPage& page, int depth)
    {
        if (chunk.type == contents2000::GroupChunk) {
            // The depth cap also ends recursion when a group is its own descendant. A group past
            // the cap adds nothing.
            if (depth >= deepestNesting)
                return;
            const auto members = m_children.find(chunk.id);
            if (members != m_children.end())
                for (const Chunk2000* member : members->second)
                    if (contents2000::isShapeChunk(member->type) || member->type == contents2000::GroupChunk)
                        addShape(*member, page, depth + 1);
            return;
        }
        // Only text boxes add anything; other shapes, and shapeOrder, stay empty in this layout.
        if (chunk.type != contents2000::TextBoxChunk)
            return;
        // The story id is a 16-bit value at a fixed place in the text box chunk. An out-of-bounds
        // read gives nothing, and the box is skipped.
        const auto story = pubformat::ByteCursor(m_contents).readU16At(chunk.offset + contents2000::textBoxStoryPosition);
        if (story && m_stories.count(*story))
            page.textShapes.push_back({chunk.id, *story});
    }

    const Bytes& m_contents;
    std::vector<Chunk2000> m_chunks;
    std::set<std::uint32_t> m_stories;
    std::set<std::uint16_t> m_pageIds;
    std::map<std::uint16_t, std::vector<const Chunk2000*>> m_children;
};

} // namespace

// Unlike readDrawingOrder, this fails when the Quill stories cannot be read.
std::optional<std::vector<DrawnPage>> readDrawingOrderOf2000(const Bytes& contents, const Bytes& quill)
{
    auto chunks = readChunks2000(contents);
    const auto stories = readQuillStories(quill);
    if (!chunks || !stories)
        return std::nullopt;
    return OrderReader2000(contents, std::move(*chunks), *stories).read();
}

std::optional<std::vector<DrawnPage>> readDrawingOrder(const Bytes& contents, const Bytes& escher, const Bytes& quill)
{
    const auto directory = readDirectory(contents);
    // An empty Escher stream fails, since every element comes from its shapes.
    if (!directory || !directory->documentOffset || escher.empty())
        return std::nullopt;
    const auto document = readDocumentTable(contents, *directory->documentOffset);
    if (!document)
        return std::nullopt;
    // An unreadable Quill stream does not fail the read; it only leaves every shape without a
    // story, so no text shapes are listed.
    const std::vector<QuillStory> stories = readQuillStories(quill).value_or(std::vector<QuillStory>{});
    OrderReader reader(contents, *directory, escher, stories);
    return reader.read(*document);
}

} // namespace zentrope::render
