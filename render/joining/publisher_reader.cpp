// Opening a Publisher document: checks the file without opening anything that
// could block, opens it as a compound file read on demand, lets libmspub
// draw it into a recorder, and reads its properties.
#include "render/joining/publisher_reader.h"

#include "render/container/compound_file_stream.h"
#include "render/container/whole_compound_file.h"
#include "render/joining/add_alternative_texts.h"
#include "render/joining/add_gradient_focus.h"
#include "render/joining/add_picture_adjustments.h"
#include "render/joining/add_picture_crops.h"
#include "render/joining/add_table_formatting.h"
#include "render/joining/add_text_wraps.h"
#include "render/joining/apply_paragraph_spacing.h"
#include "render/joining/drawing_recorder.h"
#include "render/joining/insert_inline_objects.h"
#include "render/joining/insert_word_art.h"
#include "render/joining/main_language.h"
#include "render/joining/mark_header_lines.h"
#include "render/joining/mark_hyphenation.h"
#include "render/joining/mark_links.h"
#include "render/joining/mark_page_numbers.h"
#include "render/joining/place_on_sheet.h"
#include "render/joining/recover_short_stories.h"
#include "render/joining/shape_keys.h"
#include "render/joining/story_text.h"
#include "render/model/document_properties.h"
#include "render/readers/alternative_texts.h"
#include "render/readers/declared_pages.h"
#include "render/readers/drawing_order.h"
#include "render/readers/gradient_focus.h"
#include "render/readers/palette.h"
#include "render/readers/print_sheet.h"
#include "render/readers/story_frames.h"
#include "render/readers/summary_information.h"
#include "render/readers/word_art.h"

#include "pubformat/compound_file.h"
#include "pubformat/contents.h"
#include "pubformat/escher.h"
#include "pubformat/quill.h"

#include <libmspub/libmspub.h>
#include <librevenge-stream/librevenge-stream.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope::render {
namespace {

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

Error cannotOpen(const std::string& path, const std::string& reason, int number = 0)
{
    return failure(quoted(path) + " cannot be opened: " + reason, number);
}

Status checkIsRegularFile(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return cannotOpen(path, "the file does not exist.", PathNotFound);
        if (errno == EACCES)
            return cannotOpen(path, "permission to reach it is denied.", PermissionDenied);
        return cannotOpen(path, std::string(std::strerror(errno)) + ".");
    }
    if (S_ISDIR(status.st_mode))
        return cannotOpen(path, "it is a folder, not a file.", InvalidArgument);
    if (!S_ISREG(status.st_mode))
        return cannotOpen(path, "it is not a regular file (a device, pipe or socket).", InvalidArgument);
    return {};
}

// A property set larger than this is no real one; it is left unread.
constexpr std::size_t propertySetLimit = 1 << 20;

// libmspub reports only pages that hold shapes, and it also reports success
// for some cut-short files while drawing nothing. When nothing was drawn, the
// document's own page table tells the two apart: in a file that holds every
// sector it uses (a file cut after its Contents stream still parses), a
// table that checks out whole and lists pages without shapes means a
// complete, empty document. It becomes one blank page at the document's page
// size: the table also lists the program's internal pages, which look just
// like empty ones (in every document we have, the entries past the real
// pages are such internal pages), so its length is no page count. Only the
// 2003-and-later layout's table is read: documents of the older layouts
// (2.0/3.0, 97/98, 2000) that draw nothing stay refused.
bool addBlankPageOfEmptyDocument(librevenge::RVNGInputStream& stream, SpooledDocument& document)
{
    if (!holdsEverySector(stream))
        return false;
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName(pubformat::contentsStreamName));
    if (!contents)
        return false;
    const auto pages = readDeclaredPages(*contents);
    if (!pages || pages->empty())
        return false;
    // Shapes that libmspub did not draw are a damaged document, not empty pages.
    for (const DeclaredPage& page : *pages)
        if (page.shapeCount > 0)
            return false;
    document.startPage(pages->front().widthInches, pages->front().heightInches);
    return true;
}

// The streams our own readers take beside libmspub, each read once: empty
// where the document lacks one.
struct SideStreams {
    Bytes contents;
    Bytes escher;
    Bytes quill;
    // The text settings are known only in the 2003-and-later layout, whose
    // Contents stream starts with its mark.
    bool textSettingsKnown = false;
};

Bytes streamBytes(librevenge::RVNGInputStream& stream, const char* name)
{
    const std::unique_ptr<librevenge::RVNGInputStream> sub(stream.getSubStreamByName(name));
    return sub ? wholeStream(*sub) : Bytes{};
}

SideStreams readSideStreams(librevenge::RVNGInputStream& stream)
{
    SideStreams streams{streamBytes(stream, pubformat::contentsStreamName), streamBytes(stream, pubformat::escher::escherStreamName),
                        streamBytes(stream, pubformat::quillStreamName)};
    streams.textSettingsKnown = hasContentsMark(streams.contents) && !streams.quill.empty();
    return streams;
}

// The document's palette; empty when its Contents stream has none.
std::vector<std::uint32_t> paletteOf(const SideStreams& streams)
{
    const auto directory = readDirectory(streams.contents);
    return directory ? readPalette(streams.contents, *directory) : std::vector<std::uint32_t>{};
}

// The objects anchored in the stories' text, which libmspub leaves out.
InlineStories inlineStoriesOf(const SideStreams& streams)
{
    InlineStories stories = readInlineStories(streams.contents);
    if (!stories.empty() && !streams.escher.empty())
        readObjectSides(stories, streams.escher);
    return stories;
}

// The stories the inline objects' own text boxes show.
std::set<std::uint32_t> storiesOfObjects(const InlineStories& inlineStories)
{
    std::set<std::uint32_t> stories;
    for (const auto& [story, objects] : inlineStories)
        for (const InlineObject& object : objects)
            if (object.story)
                stories.insert(*object.story);
    return stories;
}

// The calls that draw the inline objects' own text, in the document's colours.
std::map<std::uint32_t, std::vector<DrawingCall>> inlineStoryCallsOf(const SideStreams& streams, const std::set<std::uint32_t>& stories)
{
    if (stories.empty())
        return {};
    return readStoryCalls(streams.quill, paletteOf(streams), stories);
}

// The stories libmspub read short, from our own reading.
void recoverShortStoriesOf(const SideStreams& streams, SpooledDocument& document)
{
    recoverShortStories(document, readStoryCalls(streams.quill, paletteOf(streams), storiesShownIn(document)));
}

// What our readers find of the stories that libmspub leaves out, joined to
// its text objects by the stories they show.
void addStorySettings(const SideStreams& streams, SpooledDocument& document)
{
    recoverShortStoriesOf(streams, document);
    markHyphenation(document, readStoryFrames(streams.quill), readStoryFrameIds(streams.contents));
    if (readLayoutVersion(streams.contents) == pubformat::headerLinesLayoutVersion)
        markLinesByHeader(document);
    applyParagraphSpacing(document, readStoredParagraphs(streams.quill));
    markPageNumbers(document, readPageNumberStories(streams.quill));
    markLinks(document, readStoryLinks(streams.quill));
    const InlineStories inlineStories = inlineStoriesOf(streams);
    insertInlineObjects(document, inlineStories, inlineStoryCallsOf(streams, storiesOfObjects(inlineStories)));
}

// Tables' cell fills and borders, and the shapes text flows around, kept
// where libmspub does not look.
void addTableFormattingAndWraps(const SideStreams& streams, SpooledDocument& document)
{
    if (streams.contents.empty() || streams.escher.empty())
        return;
    if (const auto tables = readDocumentTables(streams.contents, streams.escher))
        addTableFormatting(*tables, document);
    addTextWraps(readTextWraps(streams.contents, streams.escher), document);
}

// Pages printed on a sheet of another size, as the print setup names it.
void placeOnPrintSheet(const SideStreams& streams, SpooledDocument& document)
{
    if (const auto sheet = readPrintSheet(streams.contents))
        placeOnSheet(document, *sheet);
}

// Pictures' crops and adjustments and gradients' focus, kept where libmspub
// does not look.
void addFillSettingsOf(const SideStreams& streams, SpooledDocument& document)
{
    if (streams.escher.empty())
        return;
    addPictureCrops(readPictureCrops(streams.escher), document);
    addAlternativeTexts(readAlternativeTexts(streams.escher), document);
    addGradientFocus(readGradientFocus(streams.escher), document);
    addPictureAdjustments(readPictureAdjustments(streams.escher), paletteOf(streams), document);
}

} // namespace

Result<SpooledDocument> readPublisherDocument(const std::string& path)
{
    TRY_STATUS(checkIsRegularFile(path));
    const Error unsupported = cannotOpen(path, "it is not a Publisher document, or its version is not supported.", InvalidArgument);
    const std::unique_ptr<CompoundFileStream> stream = TRY(CompoundFileStream::open(path, unsupported));
    if (!libmspub::MSPUBDocument::isSupported(stream.get()))
        return unsupported;

    SpooledDocument document;
    const SideStreams streams = readSideStreams(*stream);
    DrawingRecorder recorder(document);
    stream->seek(0, librevenge::RVNG_SEEK_SET);
    if (!libmspub::MSPUBDocument::parse(stream.get(), &recorder))
        return cannotOpen(path, "the Publisher document is damaged and could not be read.", InvalidArgument);
    if (streams.textSettingsKnown) {
        if (const auto order = readDrawingOrder(streams.contents, streams.escher, streams.quill)) {
            keyDrawingCalls(document, *order);
            insertWordArt(document, *order, readWordArt(streams.escher, paletteOf(streams)));
            addStorySettings(streams, document);
        }
    } else if (!streams.quill.empty()) {
        // Publisher 98 and 2000 keep their text in a Quill stream too.
        if (const auto order = readDrawingOrderOf2000(streams.contents, streams.quill)) {
            keyDrawingCalls(document, *order);
            markPageNumbers(document, readPageNumberStories(streams.quill));
        }
    }
    if (document.pageCount() == 0 && !addBlankPageOfEmptyDocument(*stream, document))
        return cannotOpen(path, "the Publisher document has no page that could be read; it may be damaged or cut short.", InvalidArgument);
    addTableFormattingAndWraps(streams, document);
    addFillSettingsOf(streams, document);
    placeOnPrintSheet(streams, document);
    document.setProperties(DocumentProperties{
        readSummaryInformation(stream->streamBytes(pubformat::summaryInformationStream, propertySetLimit)), mainLanguageOf(document)});
    return document;
}

} // namespace zentrope::render
