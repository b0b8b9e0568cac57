// Records libmspub's drawing calls into a SpooledDocument.
#include "render/joining/drawing_recorder.h"

#include "render/model/property_reading.h"

#include <string>

namespace zentrope::render {
namespace {

// Four lengths in inches under prefix ("fo:margin", "fo:padding") and the side.
void insertSides(librevenge::RVNGPropertyList& properties, const std::string& prefix, const Sides& sides)
{
    properties.insert((prefix + "-left").c_str(), sides.left);
    properties.insert((prefix + "-top").c_str(), sides.top);
    properties.insert((prefix + "-right").c_str(), sides.right);
    properties.insert((prefix + "-bottom").c_str(), sides.bottom);
}

} // namespace

void DrawingRecorder::startPage(const librevenge::RVNGPropertyList& properties)
{
    m_document.startPage(lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
}

void DrawingRecorder::startTextObject(const librevenge::RVNGPropertyList& properties)
{
    librevenge::RVNGPropertyList marked(properties);
    const double width = lengthInInches(properties, "svg:width", 0), height = lengthInInches(properties, "svg:height", 0);
    if (const auto zone = hyphenationZoneOf(m_storyFrames, width, height)) {
        marked.insert(hyphenateProperty, true);
        marked.insert(hyphenationZoneProperty, *zone, librevenge::RVNG_INCH);
    }
    m_openObjects = inlineObjectsOf(m_inlineStories, width, height);
    if (!m_openObjects.empty()) {
        librevenge::RVNGPropertyListVector rooms;
        for (const InlineObject& object : m_openObjects) {
            librevenge::RVNGPropertyList room;
            room.insert("svg:width", object.widthInches);
            room.insert("svg:height", object.heightInches);
            insertSides(room, "fo:margin", object.distances);
            rooms.append(room);
        }
        marked.insert(inlineObjectsProperty, rooms);
    }
    record(DrawingCallKind::StartTextObject, marked);
}

void DrawingRecorder::endTextObject()
{
    for (std::size_t index = 0; index < m_openObjects.size(); ++index) {
        const InlineObject& object = m_openObjects[index];
        const auto text = object.story ? m_storyCalls.find(*object.story) : m_storyCalls.end();
        if (text == m_storyCalls.end())
            continue;
        librevenge::RVNGPropertyList frame;
        frame.insert("svg:width", object.widthInches);
        frame.insert("svg:height", object.heightInches);
        insertSides(frame, "fo:padding", object.insets);
        frame.insert(inlineObjectProperty, static_cast<int>(index));
        record(DrawingCallKind::StartTextObject, frame);
        for (const DrawingCall& call : text->second)
            if (m_masterPageDepth == 0)
                m_document.append(call);
        record(DrawingCallKind::EndTextObject);
    }
    m_openObjects.clear();
    record(DrawingCallKind::EndTextObject);
}

void DrawingRecorder::defineEmbeddedFont(const librevenge::RVNGPropertyList& properties)
{
    const QByteArray data = binaryValue(properties, "office:binary-data");
    m_document.addEmbeddedFont({textValue(properties, "librevenge:name").toStdString(),
                                textValue(properties, "librevenge:mime-type").toStdString(), data.toStdString()});
}

void DrawingRecorder::insertText(const librevenge::RVNGString& text)
{
    if (m_masterPageDepth > 0)
        return;
    DrawingCall call{DrawingCallKind::InsertText, {}, text};
    m_document.append(std::move(call));
}

void DrawingRecorder::record(DrawingCallKind kind, const librevenge::RVNGPropertyList& properties)
{
    if (m_masterPageDepth > 0)
        return;
    m_document.append(DrawingCall{kind, properties, {}});
}

} // namespace zentrope::render
