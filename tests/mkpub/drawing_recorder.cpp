// Recording the calls of a librevenge drawing interface.
#include "tests/mkpub/drawing_recorder.h"

#include <libmspub/libmspub.h>

#include <cstdlib>

namespace zentrope::testing {

namespace {

// Keeps only the top-level scalar properties, each stored as its string form. Properties that hold
// a child vector, such as svg:points, are skipped here and read by pointsOf instead.
Properties flatten(const librevenge::RVNGPropertyList& list)
{
    Properties properties;
    librevenge::RVNGPropertyList::Iter item(list);
    for (item.rewind(); item.next();) {
        if (item.child())
            continue;
        properties[item.key()] = item()->getStr().cstr();
    }
    return properties;
}

std::vector<std::uint8_t> bytesOf(const librevenge::RVNGBinaryData& data)
{
    const unsigned char* buffer = data.getDataBuffer();
    // Copies data.size() bytes starting at the buffer, so an empty binary gives an empty vector.
    return std::vector<std::uint8_t>(buffer, buffer + data.size());
}

std::vector<RecordedPoint> pointsOf(const librevenge::RVNGPropertyList& properties)
{
    std::vector<RecordedPoint> points;
    // Takes svg:points when present and falls back to svg:d. Without either, the drawing records
    // no points.
    const char* listName = properties.child("svg:points") ? "svg:points" : properties.child("svg:d") ? "svg:d" : nullptr;
    if (!listName)
        return points;
    const librevenge::RVNGPropertyListVector& list = *properties.child(listName);
    for (unsigned long index = 0; index < list.count(); ++index) {
        // Entries lacking either coordinate are skipped, so for a path only steps with an end
        // point are kept.
        if (!list[index]["svg:x"] || !list[index]["svg:y"])
            continue;
        points.push_back({list[index]["svg:x"]->getDouble(), list[index]["svg:y"]->getDouble()});
    }
    return points;
}

} // namespace

double numberOf(const Properties& properties, const std::string& name)
{
    auto found = properties.find(name);
    // strtod reads the leading number and ignores any unit suffix, so "1.5in" gives 1.5. An absent
    // property or text that starts with no number gives 0.
    return found == properties.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
}

std::string textOf(const Properties& properties, const std::string& name)
{
    auto found = properties.find(name);
    return found == properties.end() ? std::string() : found->second;
}

std::string RecordedParagraph::text() const
{
    std::string text;
    for (const auto& span : spans)
        text += span.text;
    return text;
}

std::string RecordedCell::text() const
{
    std::string text;
    for (const auto& paragraph : paragraphs)
        text += (text.empty() ? "" : "\n") + paragraph.text();
    return text;
}

RecordedPage& DrawingRecorder::currentPage()
{
    // Drawing outside a page would be a reader fault; keep it visible as a page.
    if (pages.empty())
        pages.emplace_back();
    return pages.back();
}

void DrawingRecorder::startPage(const librevenge::RVNGPropertyList& properties)
{
    // Opens a new page with no drawings, text or tables. Everything drawn afterwards lands here
    // until the next startPage.
    pages.push_back(RecordedPage{flatten(properties), {}, {}, {}});
}

void DrawingRecorder::setStyle(const librevenge::RVNGPropertyList& properties)
{
    // Kept unflattened so that every later drawing call takes a snapshot of the style in force at
    // that moment.
    m_style = properties;
}

void DrawingRecorder::record(const std::string& kind, const librevenge::RVNGPropertyList& properties)
{
    // The drawing's own office:binary-data takes precedence. Otherwise the data comes from the
    // current style's draw:fill-image, which is how bitmap-filled shapes carry their picture.
    RecordedDrawing drawing{kind, flatten(m_style), flatten(properties), pointsOf(properties), {}};
    if (properties["office:binary-data"])
        drawing.binaryData = bytesOf(librevenge::RVNGBinaryData(properties["office:binary-data"]->getStr()));
    else if (m_style["draw:fill-image"])
        drawing.binaryData = bytesOf(librevenge::RVNGBinaryData(m_style["draw:fill-image"]->getStr()));
    currentPage().drawings.push_back(std::move(drawing));
}

void DrawingRecorder::startTextObject(const librevenge::RVNGPropertyList& properties)
{
    auto& texts = currentPage().textObjects;
    texts.push_back(RecordedTextObject{flatten(properties), {}});
    // Later paragraphs and text go into this object only until endTextObject clears the pointer.
    // Each start or cell open re-points it, so text always reaches the container opened last.
    m_paragraphs = &texts.back().paragraphs;
}

void DrawingRecorder::startTableObject(const librevenge::RVNGPropertyList& properties)
{
    currentPage().tables.push_back(RecordedTable{flatten(properties), {}});
    // Table-level paragraphs have no container; text arriving before the first cell opens is
    // dropped.
    m_paragraphs = nullptr;
}

void DrawingRecorder::openTableCell(const librevenge::RVNGPropertyList& properties)
{
    // Assumes startTableObject already ran on the current page.
    auto& table = currentPage().tables.back();
    RecordedCell cell;
    // A cell missing its row or column index is recorded as -1. The table round-trip test rejects
    // such a cell with ASSERT_GE.
    cell.row = properties["librevenge:row"] ? properties["librevenge:row"]->getInt() : -1;
    cell.column = properties["librevenge:column"] ? properties["librevenge:column"]->getInt() : -1;
    table.cells.push_back(cell);
    m_paragraphs = &table.cells.back().paragraphs;
}

void DrawingRecorder::openParagraph(const librevenge::RVNGPropertyList& properties)
{
    // A paragraph opened while no text object or cell is active is dropped.
    if (!m_paragraphs)
        return;
    m_paragraphs->push_back(RecordedParagraph{flatten(properties), {}});
}

void DrawingRecorder::openSpan(const librevenge::RVNGPropertyList& properties)
{
    if (!m_paragraphs || m_paragraphs->empty())
        return;
    m_paragraphs->back().spans.push_back(RecordedSpan{flatten(properties), {}});
}

void DrawingRecorder::appendText(const std::string& text)
{
    // Text with no open span is dropped rather than attached elsewhere.
    if (!m_paragraphs || m_paragraphs->empty() || m_paragraphs->back().spans.empty())
        return;
    m_paragraphs->back().spans.back().text += text;
}

ReadOutcome readWithLibmspub(const std::string& path)
{
    librevenge::RVNGFileStream input(path.c_str());
    DrawingRecorder recorder;
    ReadOutcome outcome;
    // Both calls read the same stream. isSupported is answered separately from parse, so the
    // faulty-file cases can tell the two apart.
    outcome.supported = libmspub::MSPUBDocument::isSupported(&input);
    outcome.parsed = libmspub::MSPUBDocument::parse(&input, &recorder);
    // Pages are kept even when parse returns false, so whatever was drawn before the failure stays
    // visible.
    outcome.pages = std::move(recorder.pages);
    return outcome;
}

} // namespace zentrope::testing
