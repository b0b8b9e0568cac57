// Records libmspub's drawing calls into a SpooledDocument.
#include "render/joining/drawing_recorder.h"

#include "render/model/property_reading.h"

namespace zentrope::render {

void DrawingRecorder::startPage(const librevenge::RVNGPropertyList& properties)
{
    // The page size comes from svg:width and svg:height in inches, passed with 0 as the third
    // argument. Page starts are not gated by m_masterPageDepth, unlike the calls that go through
    // record.
    m_document.startPage(lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
}

void DrawingRecorder::defineEmbeddedFont(const librevenge::RVNGPropertyList& properties)
{
    // Embedded fonts are kept even inside a master page, since this path skips the depth check.
    const QByteArray data = binaryValue(properties, "office:binary-data");
    m_document.addEmbeddedFont({textValue(properties, "librevenge:name").toStdString(),
                                textValue(properties, "librevenge:mime-type").toStdString(), data.toStdString()});
}

// Text is stored in the call's text field with an empty property list, which is why it does not go
// through record.
void DrawingRecorder::insertText(const librevenge::RVNGString& text)
{
    if (m_masterPageDepth > 0)
        return;
    DrawingCall call{DrawingCallKind::InsertText, {}, text};
    m_document.append(std::move(call));
}

// Drops every call while a master page is open; otherwise appends the kind and a copy of the
// properties with empty text.
void DrawingRecorder::record(DrawingCallKind kind, const librevenge::RVNGPropertyList& properties)
{
    if (m_masterPageDepth > 0)
        return;
    m_document.append(DrawingCall{kind, properties, {}});
}

} // namespace zentrope::render
