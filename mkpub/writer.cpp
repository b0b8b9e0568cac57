// writeDocument: check, number the parts, build the streams, store them.
#include "mkpub/writer.h"

#include "mkpub/compound_file.h"
#include "mkpub/contents_stream.h"
#include "mkpub/escher_stream.h"
#include "mkpub/layout.h"
#include "mkpub/property_sets.h"
#include "mkpub/quill_stream.h"
#include "mkpub/text_encoding.h"
#include "pubformat/compound_file.h"
#include "pubformat/contents.h"
#include "pubformat/escher.h"
#include "pubformat/quill.h"

#include <algorithm>
#include <filesystem>

namespace zentrope::mkpub {

namespace {

// A zone is written in 32-bit EMU; no page is wider than this.
constexpr double maxHyphenationZoneInches = 100;

// A link's address is stored with a 16-bit length.
constexpr std::size_t longestLinkAddress = 0xFFFF;

// Returns the first problem found; `where` is a text such as " on page 3".
Status checkParagraphs(const std::vector<Paragraph>& paragraphs, const std::string& where)
{
    for (const Paragraph& paragraph : paragraphs) {
        // Heading 0 passes as well as 1 up to deepestWordHeading.
        if (paragraph.heading < 0 || paragraph.heading > pubformat::deepestWordHeading)
            return Error::invalidArgument("A paragraph" + where + " has heading " + std::to_string(paragraph.heading)
                                          + ", where Word's headings run from 1 to " + std::to_string(pubformat::deepestWordHeading) + ".");
        for (const Run& run : paragraph.runs) {
            if (run.link.empty())
                continue;
            // A page number is a token of its own; tokens do not overlap.
            if (run.text.find(pageNumberFieldText()) != std::string::npos)
                return Error::invalidArgument("A link" + where + " holds a page number.");
            // Measured in UTF-16 units, the units the 16-bit length counts, not in UTF-8 bytes.
            if (toUtf16(run.link).size() > longestLinkAddress)
                return Error::invalidArgument("A link" + where + " has an address longer than 65535 characters.");
        }
    }
    return {};
}

// pageNumber is 1-based; it serves only the messages.
Status checkElement(const Element& element, std::size_t pageNumber)
{
    const std::string where = " on page " + std::to_string(pageNumber);
    if (const auto* table = std::get_if<Table>(&element)) {
        // Later rows must match the first row's length, so once this passes no row is empty.
        if (table->rows.empty() || table->rows.front().empty())
            return Error::invalidArgument("A table" + where + " has no cells.");
        const auto columns = table->rows.front().size();
        if (std::any_of(table->rows.begin(), table->rows.end(), [&](const auto& row) { return row.size() != columns; }))
            return Error::invalidArgument("A table" + where + " has rows of different lengths.");
        for (const auto& row : table->rows)
            for (const auto& cell : row)
                TRY_STATUS(checkParagraphs(cell, where));
    } else if (const auto* textBox = std::get_if<TextBox>(&element)) {
        // Written as a negated range test so that a NaN zone is refused too.
        if (!(textBox->hyphenationZoneInches >= 0 && textBox->hyphenationZoneInches < maxHyphenationZoneInches))
            return Error::invalidArgument("A text box" + where + " has a hyphenation zone outside 0 to 100 inches.");
        TRY_STATUS(checkParagraphs(textBox->paragraphs, where));
        for (const InlineObject& object : textBox->inlineObjects)
            TRY_STATUS(checkParagraphs(object.paragraphs, where));
    } else if (const auto* polygon = std::get_if<Polygon>(&element)) {
        if (polygon->points.size() < 3)
            return Error::invalidArgument("A polygon" + where + " has fewer than three points.");
    } else if (const auto* picture = std::get_if<Picture>(&element)) {
        if (picture->bytes.empty())
            return Error::invalidArgument("A picture" + where + " has no image data.");
    }
    return {};
}

// Builds every stream from the valid document first, then applies the one requested fault. Streams
// are added in this order: text, drawing, delay, Contents, property sets.
Result<std::vector<StreamData>> makeStreams(const Document& document, const WriteOptions& options)
{
    const Fault fault = options.fault;
    // One layout feeds both the text and the drawing streams. Contents gets a copy, so the
    // NoPageList fault leaves the other two whole.
    const Layout layout = layOut(document);
    // Too long a text fails here, before any other stream is built.
    std::vector<std::uint8_t> text = TRY(makeQuillStream(layout, options.longText));
    // Without pages in Contents, the shapes belong to no page: a document that
    // is whole but has nothing to show.
    Layout contentsLayout = layout;
    if (fault == Fault::NoPageList) {
        contentsLayout.pageSequenceNumbers.clear();
        contentsLayout.pageList.clear();
    }
    std::vector<std::uint8_t> contents = makeContentsStream(document, contentsLayout);
    EscherStreams escher = makeEscherStreams(document, layout);
    // Each fault changes only the finished bytes, so Contents keeps the same content apart from
    // that one change.
    if (fault == Fault::TruncatedContents)
        contents.resize(contents.size() / 2);
    if (fault == Fault::BadSignature)
        contents[2] = 0x2D;

    std::vector<StreamData> streams;
    // A missing-stream fault leaves that stream out and keeps the rest.
    if (fault != Fault::MissingText)
        streams.push_back({pubformat::quillStreamName, std::move(text)});
    if (fault != Fault::MissingDrawing)
        streams.push_back({pubformat::escher::escherStreamName, std::move(escher.drawing)});
    // The delay stream is stored only when the drawing put data in it.
    if (!escher.delay.empty())
        streams.push_back({pubformat::escher::escherDelayStreamName, std::move(escher.delay)});
    if (fault != Fault::MissingContents)
        streams.push_back({pubformat::contentsStreamName, std::move(contents)});
    if (document.properties) {
        // Property sets go after Contents, in the order makePropertySetStreams returns them.
        std::vector<StreamData> propertySets = TRY(makePropertySetStreams(*document.properties));
        // The set's header and section offset stay; its properties are gone.
        if (fault == Fault::DamagedProperties)
            propertySets.front().bytes.resize(pubformat::propertySetHeaderSize);
        for (StreamData& stream : propertySets)
            streams.push_back(std::move(stream));
    }
    return streams;
}

} // namespace

Status checkDocument(const Document& document)
{
    if (document.pages.empty())
        return Error::invalidArgument("The document has no pages.");
    // The negated test refuses NaN sizes as well as zero or negative ones.
    if (!(document.widthInches > 0 && document.heightInches > 0))
        return Error::invalidArgument("The page size must be positive.");
    for (std::size_t page = 0; page < document.pages.size(); ++page)
        for (const Element& element : document.pages[page].elements)
            TRY_STATUS(checkElement(element, page + 1));
    // An empty order skips this check. Otherwise the order must be a permutation of 0 to pages−1.
    // With 3 pages, {2,0,1} passes; {0,0,2} fails at place 1; {0,1} fails on its size.
    if (!document.pageOrder.empty()) {
        std::vector<std::size_t> sorted = document.pageOrder;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t place = 0; place < sorted.size(); ++place)
            if (sorted.size() != document.pages.size() || sorted[place] != place)
                return Error::invalidArgument("The page order does not list each page once.");
    }
    return {};
}

Status writeDocument(const Document& document, const std::string& path, const WriteOptions& options)
{
    // Checking first means an invalid document writes nothing.
    TRY_STATUS(checkDocument(document));
    const std::vector<StreamData> streams = TRY(makeStreams(document, options));
    if (options.fault != Fault::TruncatedFile)
        return writeCompoundFile(streams, path);
    // The full size is known only once written: write, measure, write again.
    TRY_STATUS(writeCompoundFile(streams, path));
    std::error_code error;
    // The error_code overload turns a failure into a Status rather than an exception.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return failure("Cannot measure \"" + path + "\": " + error.message());
    return writeCompoundFile(streams, path, size / 2);
}

} // namespace zentrope::mkpub
