// Reading the page table of a Contents stream, whose layout
// pubformat/contents.h describes.
#include "render/readers/declared_pages.h"

#include "pubformat/contents.h"
#include "render/readers/publisher_records.h"

#include <algorithm>

namespace zentrope::render {

using namespace pubformat;

// Reads the document chunk's records at offset. A documentSize container gives width and height,
// each divided by emuPerInch, and a page-list container gives its entries' values in order. A
// nested container that cannot be read fails the whole table.
std::optional<DocumentTable> readDocumentTable(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    DocumentTable table;
    bool listFound = false;
    for (const Record& record : *records) {
        // When there are several size records, a later value replaces an earlier one.
        if (record.id == id::documentSize) {
            const auto sizes = recordsOf(bytes, record);
            if (!sizes)
                return std::nullopt;
            for (const Record& size : *sizes) {
                if (size.id == id::documentWidth && holdsNumber(size))
                    table.widthInches = size.value / emuPerInch;
                else if (size.id == id::documentHeight && holdsNumber(size))
                    table.heightInches = size.value / emuPerInch;
            }
        } else if (record.id == id::documentPageList) {
            const auto entries = recordsOf(bytes, record);
            if (!entries)
                return std::nullopt;
            // Finding a page list, even an empty one, is what counts, so a document that lists no
            // page still gives a table.
            listFound = true;
            for (const Record& entry : *entries)
                if (entry.id == id::pageListEntry && holdsNumber(entry))
                    table.pageSequenceNumbers.push_back(entry.value);
        }
    }
    // The negated test also rejects a size never set (0) and a NaN, which fails both comparisons.
    if (!listFound || !(table.widthInches > 0 && table.heightInches > 0))
        return std::nullopt;
    return table;
}

std::optional<PageTable> readPageTable(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    PageTable page;
    for (const Record& record : *records) {
        // Shapes are picked by record type, not id, so a record of another type in the list is
        // skipped.
        if (record.id == id::pageShapes) {
            const auto shapes = recordsOf(bytes, record);
            if (!shapes)
                return std::nullopt;
            for (const Record& shape : *shapes)
                if (shape.type == ShapeSequenceNumber)
                    page.shapes.push_back(shape.value);
        } else if (record.id == id::pageMasterName && record.type == StringContainer) {
            // A master page carries its own name; an ordinary page an empty one.
            pubformat::ByteCursor name(bytes, record.dataBegin, record.end);
            const auto characters = name.readBytes(name.remaining());
            // Once a non-empty name is seen the page stays a master. A name of only zero bytes, or
            // a name that cannot be read, leaves the flag as it was.
            page.isMaster = page.isMaster
                || (characters && std::any_of(characters->begin(), characters->end(), [](std::uint8_t byte) { return byte != 0; }));
        } else if (record.id == id::pageAppliedMaster && holdsNumber(record)) {
            // A later record of the same id replaces the earlier value.
            page.appliedMaster = record.value;
        } else if (record.id == id::pageBackgroundShape && holdsNumber(record)) {
            page.backgroundShape = record.value;
        }
    }
    return page;
}

// Copies the whole stream, finds the directory and its document chunk, then reads the page chunk
// of each number the list gives, in list order. Any failure along the way gives nothing for the
// whole document.
std::optional<std::vector<DeclaredPage>> readDeclaredPages(librevenge::RVNGInputStream& contents)
{
    const Bytes bytes = wholeStream(contents);
    const auto directory = readDirectory(bytes);
    if (!directory || !directory->documentOffset)
        return std::nullopt;
    const auto document = readDocumentTable(bytes, *directory->documentOffset);
    if (!document)
        return std::nullopt;
    std::vector<DeclaredPage> pages;
    for (std::uint32_t sequenceNumber : document->pageSequenceNumbers) {
        // Publisher lists internal pages too, which libmspub knows by number.
        if (isReservedPage(sequenceNumber))
            continue;
        // A listed number without a chunk is a list the directory does not match.
        const auto found = directory->chunks.find(sequenceNumber);
        // A number the directory lacks fails everything, whereas a reserved number or a chunk that
        // is not a page is only skipped.
        if (found == directory->chunks.end())
            return std::nullopt;
        // Publisher lists some internal pages with chunks of other types;
        // libmspub draws only page chunks.
        if (found->second.type != PageChunk)
            continue;
        const auto page = readPageTable(bytes, found->second.offset);
        if (!page)
            return std::nullopt;
        // A master page is read but not reported, so a damaged master page still fails the whole
        // document.
        if (page->isMaster)
            continue;
        // Every page takes the document's size. shapeCount counts the sequence numbers the page
        // chunk lists, not the shapes that are drawn.
        pages.push_back(DeclaredPage{document->widthInches, document->heightInches, page->shapes.size()});
    }
    return pages;
}

} // namespace zentrope::render
