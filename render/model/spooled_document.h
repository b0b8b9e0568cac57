// The drawing calls libmspub made for one document, kept page by page so that
// the pages can be painted later, any number of times, without the file;
// with the document's properties.
#pragma once

#include "render/model/document_properties.h"
#include "render/model/drawing_calls.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zentrope::render {

/// A page: its number (from 1), its size in inches and its calls in drawing
/// order. The size is that of the sheet it is printed on; the calls' origin
/// lies at (originXInches, originYInches) on it.
struct SpooledPage {
    int number = 1;
    double widthInches = 0;
    double heightInches = 0;
    double originXInches = 0;
    double originYInches = 0;
    std::vector<DrawingCall> calls;
};

/// A font the document carries inside it, as libmspub hands it over: the
/// name its text uses and the font file (an EOT for Publisher's documents).
struct EmbeddedFont {
    std::string name;
    std::string mimeType;
    std::string data;
};

/// A whole document as libmspub drew it. A movable value.
class SpooledDocument {
public:
    std::size_t pageCount() const { return m_pages.size(); }
    const SpooledPage& page(std::size_t index) const { return m_pages.at(index); }
    /// The page's width and height in points (1/72 inch).
    double pageWidthPoints(std::size_t index) const { return page(index).widthInches * 72.0; }
    double pageHeightPoints(std::size_t index) const { return page(index).heightInches * 72.0; }

    /// The calls of a page, to add what libmspub left out.
    std::vector<DrawingCall>& callsOfPage(std::size_t index) { return m_pages.at(index).calls; }
    /// Starts a new, empty page; later calls go to it.
    void startPage(double widthInches, double heightInches);
    /// Appends a call to the last page started; ignored before the first page.
    void append(DrawingCall call);
    /// Prints the page at index on a sheet of this size, centred on it.
    void setSheetOfPage(std::size_t index, double widthInches, double heightInches);

    /// The fonts the document embeds, in the order they were defined.
    const std::vector<EmbeddedFont>& embeddedFonts() const { return m_fonts; }
    void addEmbeddedFont(EmbeddedFont font) { m_fonts.push_back(std::move(font)); }

    /// The document's own properties, carried into the PDF.
    const DocumentProperties& properties() const { return m_properties; }
    void setProperties(DocumentProperties properties) { m_properties = std::move(properties); }

private:
    std::vector<SpooledPage> m_pages;
    std::vector<EmbeddedFont> m_fonts;
    DocumentProperties m_properties;
};

} // namespace zentrope::render
