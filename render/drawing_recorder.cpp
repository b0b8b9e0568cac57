// Records libmspub's drawing calls into a SpooledDocument.
#include "render/drawing_recorder.h"

#include "render/property_reading.h"

namespace zentrope::render {

// The page size is read in inches from svg:width and svg:height, with 0 for a missing value, and
// goes straight to the document; unlike record, this call does not check m_masterPageDepth.
void DrawingRecorder::startPage(const librevenge::RVNGPropertyList& properties)
{
    m_document.startPage(lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
}

void DrawingRecorder::startTextObject(const librevenge::RVNGPropertyList& properties)
{
    // A copy is marked, so the zentrope: properties added below never touch the caller's list.
    librevenge::RVNGPropertyList marked(properties);
    const double width = lengthInInches(properties, "svg:width", 0), height = lengthInInches(properties, "svg:height", 0);
    // The text box's width and height are what look up its story frame and its inline stories, so
    // two boxes of the same size get the same answer.
    if (const auto zone = hyphenationZoneOf(m_storyFrames, width, height)) {
        marked.insert("zentrope:hyphenate", true);
        marked.insert("zentrope:hyphenation-zone", *zone, librevenge::RVNG_INCH);
    }
    const std::vector<InlineObjectSize> objects = inlineObjectsOf(m_inlineStories, width, height);
    // The inline-objects list, one svg:width and svg:height entry per object in the order given,
    // is added only when at least one object is found.
    if (!objects.empty()) {
        librevenge::RVNGPropertyListVector sizes;
        for (const InlineObjectSize& object : objects) {
            librevenge::RVNGPropertyList size;
            size.insert("svg:width", object.widthInches);
            size.insert("svg:height", object.heightInches);
            sizes.append(size);
        }
        marked.insert("zentrope:inline-objects", sizes);
    }
    record(DrawingCallKind::StartTextObject, marked);
}

void DrawingRecorder::defineEmbeddedFont(const librevenge::RVNGPropertyList& properties)
{
    const QByteArray data = binaryValue(properties, "office:binary-data");
    m_document.addEmbeddedFont({textValue(properties, "librevenge:name").toStdString(),
                                textValue(properties, "librevenge:mime-type").toStdString(), data.toStdString()});
}

// The text rides in the call's third member with empty properties; like record, it is dropped
// while m_masterPageDepth is above zero.
void DrawingRecorder::insertText(const librevenge::RVNGString& text)
{
    if (m_masterPageDepth > 0)
        return;
    DrawingCall call{DrawingCallKind::InsertText, {}, text};
    m_document.append(std::move(call));
}

// Every property-carrying call passes through here, so nothing is appended at all while inside a
// master page (depth above zero).
void DrawingRecorder::record(DrawingCallKind kind, const librevenge::RVNGPropertyList& properties)
{
    if (m_masterPageDepth > 0)
        return;
    m_document.append(DrawingCall{kind, properties, {}});
}

} // namespace zentrope::render
