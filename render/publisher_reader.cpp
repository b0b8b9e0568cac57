// Opening a Publisher document: checks the file without opening anything that
// could block, opens it as a compound file read on demand, lets libmspub
// draw it into a recorder, and reads its properties.
#include "render/compound_file_stream.h"
#include "render/publisher_records.h"
#include "render/declared_pages.h"
#include "render/document_properties.h"
#include "render/drawing_recorder.h"
#include "render/inline_objects.h"
#include "render/main_language.h"
#include "render/palette.h"
#include "render/paragraph_spacing.h"
#include "render/story_frames.h"
#include "render/story_text.h"
#include "render/whole_compound_file.h"
#include "render/pdf_printer.h"
#include "render/page_number_fields.h"
#include "render/picture_crops.h"
#include "render/print_sheet.h"
#include "render/table_formatting.h"
#include "render/text_wrap.h"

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

// The text stream, whose settings libmspub does not read. Only the
// 2003-and-later layout's settings are known; other layouts, and documents
// without the stream, get none.
std::unique_ptr<librevenge::RVNGInputStream> quillStreamOf(librevenge::RVNGInputStream& stream)
{
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName(pubformat::contentsStreamName));
    unsigned long count = 0;
    const unsigned char* mark = contents ? contents->read(sizeof pubformat::contentsMark, count) : nullptr;
    if (!mark || count != sizeof pubformat::contentsMark || std::memcmp(mark, pubformat::contentsMark, count) != 0)
        return nullptr;
    return std::unique_ptr<librevenge::RVNGInputStream>(stream.getSubStreamByName(pubformat::quillStreamName));
}

// The objects anchored in the stories' text, which libmspub leaves out.
std::vector<InlineStory> inlineStoriesOf(librevenge::RVNGInputStream& stream)
{
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName(pubformat::contentsStreamName));
    std::vector<InlineStory> stories = contents ? readInlineStories(wholeStream(*contents)) : std::vector<InlineStory>{};
    if (stories.empty())
        return stories;
    if (const std::unique_ptr<librevenge::RVNGInputStream> escher(stream.getSubStreamByName(pubformat::escher::escherStreamName)); escher)
        readObjectSides(stories, wholeStream(*escher));
    return stories;
}

// The stories the inline objects' own text boxes show.
std::set<std::uint32_t> storiesOfObjects(const std::vector<InlineStory>& inlineStories)
{
    std::set<std::uint32_t> stories;
    for (const InlineStory& story : inlineStories)
        for (const InlineObject& object : story.objects)
            if (object.story)
                stories.insert(*object.story);
    return stories;
}

// The text of the inline objects' own stories, which libmspub leaves out.
std::map<std::uint32_t, std::vector<DrawingCall>>
inlineStoryCallsOf(librevenge::RVNGInputStream& stream, librevenge::RVNGInputStream& quill, const std::set<std::uint32_t>& stories)
{
    if (stories.empty())
        return {};
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName(pubformat::contentsStreamName));
    const Bytes contentsBytes = contents ? wholeStream(*contents) : Bytes{};
    const auto directory = readDirectory(contentsBytes);
    return readStoryCalls(wholeStream(quill), directory ? readPalette(contentsBytes, *directory) : std::vector<std::uint32_t>{}, stories);
}

// Tables' cell fills and borders, and the shapes text flows around, kept
// where libmspub does not look.
void addTableFormattingAndWrapsOf(librevenge::RVNGInputStream& stream, SpooledDocument& document)
{
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName(pubformat::contentsStreamName));
    const std::unique_ptr<librevenge::RVNGInputStream> escher(stream.getSubStreamByName(pubformat::escher::escherStreamName));
    if (!contents || !escher)
        return;
    const Bytes contentsBytes = wholeStream(*contents), escherBytes = wholeStream(*escher);
    addTableFormatting(contentsBytes, escherBytes, document);
    addTextWraps(readWrappedTextBoxes(contentsBytes, escherBytes), document);
}

// Pages printed on a sheet of another size, as the print setup names it.
void placeOnPrintSheet(librevenge::RVNGInputStream& stream, SpooledDocument& document)
{
    const std::unique_ptr<librevenge::RVNGInputStream> contents(stream.getSubStreamByName(pubformat::contentsStreamName));
    if (!contents)
        return;
    if (const auto sheet = readPrintSheet(wholeStream(*contents)))
        placeOnSheet(document, *sheet);
}

// Pictures' crops, kept where libmspub does not look.
void addPictureCropsOf(librevenge::RVNGInputStream& stream, SpooledDocument& document)
{
    const std::unique_ptr<librevenge::RVNGInputStream> escher(stream.getSubStreamByName(pubformat::escher::escherStreamName));
    const std::unique_ptr<librevenge::RVNGInputStream> delay(stream.getSubStreamByName(pubformat::escher::escherDelayStreamName));
    if (escher && delay)
        addPictureCrops(wholeStream(*escher), wholeStream(*delay), document);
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
    const std::unique_ptr<librevenge::RVNGInputStream> quill = quillStreamOf(*stream);
    std::vector<InlineStory> inlineStories = inlineStoriesOf(*stream);
    const std::set<std::uint32_t> objectStories = storiesOfObjects(inlineStories);
    std::map<std::uint32_t, std::vector<DrawingCall>> inlineStoryCalls
        = quill ? inlineStoryCallsOf(*stream, *quill, objectStories) : std::map<std::uint32_t, std::vector<DrawingCall>>{};
    DrawingRecorder recorder(document, quill ? readStoryFrames(*quill) : std::vector<StoryFrame>{}, std::move(inlineStories),
                             std::move(inlineStoryCalls));
    stream->seek(0, librevenge::RVNG_SEEK_SET);
    if (!libmspub::MSPUBDocument::parse(stream.get(), &recorder))
        return cannotOpen(path, "the Publisher document is damaged and could not be read.", InvalidArgument);
    if (quill)
        applyParagraphSpacing(document, readStoredParagraphs(*quill), objectStories);
    // Publisher 98 keeps its text in the same Quill stream.
    if (const std::unique_ptr<librevenge::RVNGInputStream> text(stream->getSubStreamByName(pubformat::quillStreamName)); text)
        markPageNumbers(document, readPageNumberStories(wholeStream(*text)));
    if (document.pageCount() == 0 && !addBlankPageOfEmptyDocument(*stream, document))
        return cannotOpen(path, "the Publisher document has no page that could be read; it may be damaged or cut short.", InvalidArgument);
    addTableFormattingAndWrapsOf(*stream, document);
    addPictureCropsOf(*stream, document);
    placeOnPrintSheet(*stream, document);
    DocumentProperties properties = readSummaryInformation(stream->streamBytes(pubformat::summaryInformationStream, propertySetLimit));
    properties.language = mainLanguageOf(document);
    document.setProperties(std::move(properties));
    return document;
}

} // namespace zentrope::render
