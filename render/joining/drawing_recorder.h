// A librevenge drawing interface that records what libmspub draws into a
// SpooledDocument instead of drawing it.
#pragma once

#include "render/model/spooled_document.h"

#include <librevenge/librevenge.h>

namespace zentrope::render {

/// Receives libmspub's drawing calls and keeps copies of those that paint
/// something, page by page. Master pages are not recorded: libmspub repeats
/// their content on each page that uses them.
class DrawingRecorder final : public librevenge::RVNGDrawingInterface {
public:
    // Holds a reference only, so the document must outlive the recorder.
    explicit DrawingRecorder(SpooledDocument& document) : m_document(document) { }

    // Document, page-end, layer and embedded-graphics calls paint nothing, so they are dropped
    // without a trace.
    void startDocument(const librevenge::RVNGPropertyList&) override { }
    void endDocument() override { }
    void setDocumentMetaData(const librevenge::RVNGPropertyList&) override { }
    void defineEmbeddedFont(const librevenge::RVNGPropertyList& properties) override;
    void startPage(const librevenge::RVNGPropertyList& properties) override;
    void endPage() override { }
    // The depth is a counter rather than a flag, so nested start and end pairs still balance;
    // while it is above zero, record and insertText discard what arrives.
    void startMasterPage(const librevenge::RVNGPropertyList&) override { ++m_masterPageDepth; }
    void endMasterPage() override { --m_masterPageDepth; }
    // The style is recorded as a call of its own, in order, so it stays ahead of the shape calls
    // that follow it.
    void setStyle(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::SetStyle, properties); }
    void startLayer(const librevenge::RVNGPropertyList&) override { }
    void endLayer() override { }
    void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override { }
    void endEmbeddedGraphics() override { }
    // Group opens and closes are both recorded, so the nesting of the calls survives.
    void openGroup(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::OpenGroup, properties); }
    void closeGroup() override { record(DrawingCallKind::CloseGroup); }
    void drawRectangle(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::DrawRectangle, properties); }
    void drawEllipse(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::DrawEllipse, properties); }
    void drawPolygon(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::DrawPolygon, properties); }
    void drawPolyline(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::DrawPolyline, properties); }
    void drawPath(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::DrawPath, properties); }
    void drawGraphicObject(const librevenge::RVNGPropertyList& properties) override
    {
        record(DrawingCallKind::DrawGraphicObject, properties);
    }
    void drawConnector(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::DrawConnector, properties); }
    // Later passes find a text object by scanning from this call to the next EndTextObject, so
    // both ends must be recorded.
    void startTextObject(const librevenge::RVNGPropertyList& properties) override
    {
        record(DrawingCallKind::StartTextObject, properties);
    }
    void endTextObject() override { record(DrawingCallKind::EndTextObject); }
    // A table's row and cell calls are recorded in between its start and end, keeping the grid's
    // order.
    void startTableObject(const librevenge::RVNGPropertyList& properties) override
    {
        record(DrawingCallKind::StartTableObject, properties);
    }
    void openTableRow(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::OpenTableRow, properties); }
    void closeTableRow() override { record(DrawingCallKind::CloseTableRow); }
    void openTableCell(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::OpenTableCell, properties); }
    void closeTableCell() override { record(DrawingCallKind::CloseTableCell); }
    // Covered cells are kept so that the cells after a merged one keep their column.
    void insertCoveredTableCell(const librevenge::RVNGPropertyList& properties) override
    {
        record(DrawingCallKind::InsertCoveredTableCell, properties);
    }
    void endTableObject() override { record(DrawingCallKind::EndTableObject); }
    void insertTab() override { record(DrawingCallKind::InsertTab); }
    void insertSpace() override { record(DrawingCallKind::InsertSpace); }
    void insertText(const librevenge::RVNGString& text) override;
    void insertLineBreak() override { record(DrawingCallKind::InsertLineBreak); }
    // Fields are dropped, so their text does not reach the document.
    void insertField(const librevenge::RVNGPropertyList&) override { }
    // List levels are not recorded; only list elements are, so the depth of a list is lost.
    void openOrderedListLevel(const librevenge::RVNGPropertyList&) override { }
    void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override { }
    void closeOrderedListLevel() override { }
    void closeUnorderedListLevel() override { }
    void openListElement(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::OpenListElement, properties); }
    void closeListElement() override { record(DrawingCallKind::CloseListElement); }
    // Style definitions are dropped: paragraphs and spans carry their own properties in their open
    // calls.
    void defineParagraphStyle(const librevenge::RVNGPropertyList&) override { }
    void openParagraph(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::OpenParagraph, properties); }
    void closeParagraph() override { record(DrawingCallKind::CloseParagraph); }
    void defineCharacterStyle(const librevenge::RVNGPropertyList&) override { }
    void openSpan(const librevenge::RVNGPropertyList& properties) override { record(DrawingCallKind::OpenSpan, properties); }
    void closeSpan() override { record(DrawingCallKind::CloseSpan); }
    // Links are dropped here; markLinks puts them back from the stories' stored links.
    void openLink(const librevenge::RVNGPropertyList&) override { }
    void closeLink() override { }

private:
    // Calls without properties, such as closes, get an empty list by default.
    void record(DrawingCallKind kind, const librevenge::RVNGPropertyList& properties = {});

    SpooledDocument& m_document;
    // Number of master pages currently open; recording resumes only when it is back at zero.
    int m_masterPageDepth = 0;
};

} // namespace zentrope::render
