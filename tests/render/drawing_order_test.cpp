// The order in which libmspub draws a document's shapes, read from the file:
// on every document of the corpus, each page's text and table objects and
// stretched pictures are as many as the file's shapes that show them, and
// each text object has the size of the shape it is tied to (less its
// border), and the boxes a story is linked through are numbered as its
// story-frame entry counts them.
#include "render/readers/drawing_order.h"

#include "render/container/compound_file_stream.h"
#include "render/joining/drawing_recorder.h"
#include "render/joining/shape_keys.h"
#include "render/model/property_reading.h"
#include "render/readers/escher_shapes.h"
#include "render/readers/story_frames.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"
#include "pubformat/quill.h"
#include "tests/support/corpus.h"

#include <libmspub/libmspub.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace zentrope::render {
namespace {

Bytes streamOf(librevenge::RVNGInputStream& file, const char* name)
{
    const std::unique_ptr<librevenge::RVNGInputStream> stream(file.getSubStreamByName(name));
    return stream ? wholeStream(*stream) : Bytes{};
}

// The sizes (inches) of the shapes placed on a page by themselves, by their
// Contents sequence numbers.
std::map<std::uint32_t, std::pair<double, double>> anchoredSizes(const Bytes& escher)
{
    namespace anchor = pubformat::escher::anchor;
    std::map<std::uint32_t, std::pair<double, double>> sizes;
    for (const EscherShape& shape : readEscherShapes(escher)) {
        const auto number = shape.clientData.find(pubformat::escher::clientShapeSequenceNumber);
        if (number == shape.clientData.end() || !shape.anchor.count(anchor::left) || !shape.anchor.count(anchor::right)
            || !shape.anchor.count(anchor::top) || !shape.anchor.count(anchor::bottom))
            continue;
        const auto length = [&](std::uint16_t from, std::uint16_t to) {
            return static_cast<std::int32_t>(shape.anchor.at(to) - shape.anchor.at(from)) / pubformat::emuPerInch;
        };
        sizes[number->second] = {length(anchor::left, anchor::right), length(anchor::top, anchor::bottom)};
    }
    return sizes;
}

struct Checked {
    std::size_t documents = 0;
    std::size_t textObjects = 0;
    std::size_t chains = 0;
};

// Every story shown in several boxes numbers them 0, 1, 2... and has as
// many frames in its story-frame entry: the chain the file declares.
void checkChains(const std::string& name, const SpooledDocument& document, const Bytes& contents, const Bytes& quill, Checked& checked)
{
    std::map<std::uint32_t, std::map<std::uint32_t, std::uint32_t>> indexOfShapeByStory;
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (const DrawingCall& call : document.page(page).calls)
            if (const auto story = call.kind == DrawingCallKind::StartTextObject ? storyKeyOf(call) : std::nullopt)
                indexOfShapeByStory[*story][*shapeKeyOf(call)]
                    = static_cast<std::uint32_t>(numberValue(call.properties, chainIndexProperty, 0));
    const auto frameIds = readStoryFrameIds(contents);
    std::map<std::uint32_t, std::size_t> frameCounts;
    for (const StoryFrame& frame : readStoryFrames(quill))
        frameCounts[frame.id] = frame.frameCount;
    for (const auto& [story, indexOfShape] : indexOfShapeByStory) {
        if (indexOfShape.size() < 2)
            continue;
        ++checked.chains;
        std::set<std::uint32_t> indices;
        for (const auto& [shape, index] : indexOfShape)
            indices.insert(index);
        EXPECT_EQ(indices.size(), indexOfShape.size()) << name << " story " << story;
        EXPECT_EQ(*indices.rbegin() + 1, indexOfShape.size()) << name << " story " << story;
        const auto frames = frameIds.find(story);
        ASSERT_NE(frames, frameIds.end()) << name << " story " << story;
        EXPECT_EQ(frameCounts[frames->second], indexOfShape.size()) << name << " story " << story;
    }
}

// Reads the document as the converter does, up to the join, and checks the
// join against it.
void checkDocument(const std::filesystem::path& path, Checked& checked)
{
    const std::string name = path.string();
    auto file = CompoundFileStream::open(name, failure("not a compound file"));
    if (!file || !libmspub::MSPUBDocument::isSupported(file.value().get()))
        return;
    SpooledDocument document;
    DrawingRecorder recorder(document);
    if (!libmspub::MSPUBDocument::parse(file.value().get(), &recorder))
        return;
    const Bytes contents = streamOf(*file.value(), pubformat::contentsStreamName);
    const Bytes escher = streamOf(*file.value(), pubformat::escher::escherStreamName);
    const Bytes quill = streamOf(*file.value(), pubformat::quillStreamName);
    const bool layout2003 = contents.size() >= sizeof pubformat::contentsMark
        && std::memcmp(contents.data(), pubformat::contentsMark, sizeof pubformat::contentsMark) == 0;
    if (quill.empty())
        return;
    const auto order = layout2003 ? readDrawingOrder(contents, escher, quill) : readDrawingOrderOf2000(contents, quill);
    if (!order && document.pageCount() == 0)
        return;
    ASSERT_TRUE(order.has_value()) << name;
    ++checked.documents;
    EXPECT_TRUE(keyDrawingCalls(document, *order).empty()) << name;
    if (!layout2003)
        return;
    checkChains(name, document, contents, quill, checked);
    const auto sizes = anchoredSizes(escher);
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (const DrawingCall& call : document.page(page).calls) {
            const auto shape = startsTextOrTable(call) ? shapeKeyOf(call) : std::nullopt;
            const auto size = shape ? sizes.find(*shape) : sizes.end();
            if (size == sizes.end())
                continue;
            ++checked.textObjects;
            // A box's text area is its rectangle less its border, which is
            // a few points at most.
            constexpr double border = 0.15;
            EXPECT_NEAR(lengthInInches(call.properties, "svg:width", 0), size->second.first, border) << name << " shape " << *shape;
            EXPECT_NEAR(lengthInInches(call.properties, "svg:height", 0), size->second.second, border) << name << " shape " << *shape;
        }
}

TEST(DrawingOrderOnCorpus, TiesEveryCallToTheShapeItDraws)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    Checked checked;
    const std::filesystem::path corpus = test_support::corpusDirectory();
    for (const auto& folder : {corpus / "documents", corpus / "publisher" / "documents"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                checkDocument(entry.path(), checked);
    // Both layouts and the Publisher pairs' text boxes were seen.
    EXPECT_GE(checked.documents, 25U);
    EXPECT_GE(checked.textObjects, 300U);
    // The newsletter's ten chains and a test document's one.
    EXPECT_GE(checked.chains, 11U);
}

} // namespace
} // namespace zentrope::render
