// A librevenge drawing interface that records what a reader draws, page by
// page: shapes with the style in force, text objects, tables and pictures.
// Tests read a document with libmspub into it and compare the recording
// with what was meant to be on the page.
#pragma once

#include <librevenge/librevenge.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zentrope::testing {

/// A property list flattened to text ("1.5in", "#ff0000", "bold").
using Properties = std::map<std::string, std::string>;

/// The number at the start of a property's text (0 when absent).
double numberOf(const Properties& properties, const std::string& name);
/// A property's text, or "" when absent.
std::string textOf(const Properties& properties, const std::string& name);

struct RecordedSpan {
    Properties properties;
    std::string text;
};

struct RecordedParagraph {
    Properties properties;
    std::vector<RecordedSpan> spans;
    /// The paragraph's text, spans joined.
    std::string text() const;
};

struct RecordedTextObject {
    Properties properties;
    std::vector<RecordedParagraph> paragraphs;
};

struct RecordedCell {
    int row = 0;
    int column = 0;
    std::vector<RecordedParagraph> paragraphs;
    /// The cell's text, paragraphs joined with "\n".
    std::string text() const;
};

struct RecordedTable {
    Properties properties;
    std::vector<RecordedCell> cells;
};

struct RecordedPoint {
    double x = 0;
    double y = 0;
};

/// One drawing call: "rectangle", "ellipse", "polygon", "polyline", "path"
/// or "graphic", with the style set before it.
struct RecordedDrawing {
    std::string kind;
    Properties style;
    Properties properties;
    /// Polygon and polyline vertices; for a path, the end point of each step.
    std::vector<RecordedPoint> points;
    /// A graphic object's data, or the decoded fill image of the style.
    std::vector<std::uint8_t> binaryData;
};

struct RecordedPage {
    Properties properties;
    std::vector<RecordedDrawing> drawings;
    std::vector<RecordedTextObject> textObjects;
    std::vector<RecordedTable> tables;
    double widthInches() const { return numberOf(properties, "svg:width"); }
    double heightInches() const { return numberOf(properties, "svg:height"); }
};

class DrawingRecorder : public librevenge::RVNGDrawingInterface {
public:
    std::vector<RecordedPage> pages;
    int documentsStarted = 0;
    int documentsEnded = 0;

    void startDocument(const librevenge::RVNGPropertyList&) override { ++documentsStarted; }
    void endDocument() override { ++documentsEnded; }
    void setDocumentMetaData(const librevenge::RVNGPropertyList&) override { }
    void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override { }
    void startPage(const librevenge::RVNGPropertyList& properties) override;
    void endPage() override { }
    void startMasterPage(const librevenge::RVNGPropertyList&) override { }
    void endMasterPage() override { }
    void setStyle(const librevenge::RVNGPropertyList& properties) override;
    void startLayer(const librevenge::RVNGPropertyList&) override { }
    void endLayer() override { }
    void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override { }
    void endEmbeddedGraphics() override { }
    void openGroup(const librevenge::RVNGPropertyList&) override { }
    void closeGroup() override { }
    void drawRectangle(const librevenge::RVNGPropertyList& properties) override { record("rectangle", properties); }
    void drawEllipse(const librevenge::RVNGPropertyList& properties) override { record("ellipse", properties); }
    void drawPolygon(const librevenge::RVNGPropertyList& properties) override { record("polygon", properties); }
    void drawPolyline(const librevenge::RVNGPropertyList& properties) override { record("polyline", properties); }
    void drawPath(const librevenge::RVNGPropertyList& properties) override { record("path", properties); }
    void drawGraphicObject(const librevenge::RVNGPropertyList& properties) override { record("graphic", properties); }
    void drawConnector(const librevenge::RVNGPropertyList& properties) override { record("connector", properties); }
    void startTextObject(const librevenge::RVNGPropertyList& properties) override;
    void endTextObject() override { m_paragraphs = nullptr; }
    void startTableObject(const librevenge::RVNGPropertyList& properties) override;
    void openTableRow(const librevenge::RVNGPropertyList&) override { }
    void closeTableRow() override { }
    void openTableCell(const librevenge::RVNGPropertyList& properties) override;
    void closeTableCell() override { m_paragraphs = nullptr; }
    void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override { }
    void endTableObject() override { }
    void insertTab() override { appendText("\t"); }
    void insertSpace() override { appendText(" "); }
    void insertText(const librevenge::RVNGString& text) override { appendText(text.cstr()); }
    void insertLineBreak() override { appendText("\n"); }
    void insertField(const librevenge::RVNGPropertyList&) override { }
    void openOrderedListLevel(const librevenge::RVNGPropertyList&) override { }
    void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override { }
    void closeOrderedListLevel() override { }
    void closeUnorderedListLevel() override { }
    void openListElement(const librevenge::RVNGPropertyList& properties) override { openParagraph(properties); }
    void closeListElement() override { }
    void defineParagraphStyle(const librevenge::RVNGPropertyList&) override { }
    void openParagraph(const librevenge::RVNGPropertyList& properties) override;
    void closeParagraph() override { }
    void defineCharacterStyle(const librevenge::RVNGPropertyList&) override { }
    void openSpan(const librevenge::RVNGPropertyList& properties) override;
    void closeSpan() override { }
    void openLink(const librevenge::RVNGPropertyList&) override { }
    void closeLink() override { }

private:
    RecordedPage& currentPage();
    void record(const std::string& kind, const librevenge::RVNGPropertyList& properties);
    void appendText(const std::string& text);

    librevenge::RVNGPropertyList m_style;
    std::vector<RecordedParagraph>* m_paragraphs = nullptr;
};

/// The outcome of reading a file with libmspub: what parse returned, and
/// what was drawn.
struct ReadOutcome {
    bool parsed = false;
    bool supported = false;
    std::vector<RecordedPage> pages;
};

ReadOutcome readWithLibmspub(const std::string& path);

} // namespace zentrope::testing
