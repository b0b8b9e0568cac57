// Where painted items can be marked for a tagged PDF: a painter that knows
// what it draws (a paragraph, a figure, page furniture) opens a section
// before drawing it and closes it after, and puts live links over the text
// that links, on an output that implements this (the PDF document,
// pdf/pdf_document.h); other outputs have none.
#pragma once

#include <QRectF>

#include <cstddef>
#include <string_view>

namespace zentrope::render {

/// Told by an output, as it draws text that links somewhere, where that
/// text begins and ends (where the text drawn after it links elsewhere or
/// nowhere; text drawn last ends with the marker), so that it can be marked
/// apart from the text around it.
class LinkTextMarker {
public:
    virtual ~LinkTextMarker() = default;
    virtual void beginLinkText(std::string_view address) = 0;
    virtual void endLinkText() = 0;
};

class MarkedContentSink {
public:
    virtual ~MarkedContentSink() = default;

    /// Opens a section of the structure element type (a PDF name without
    /// its slash: "P", "Figure") with its marked-content id on the page.
    virtual void beginTaggedContent(std::string_view type, int markedContentId) = 0;
    /// Opens a section of page furniture, which a reader skips.
    virtual void beginArtifact() = 0;
    /// Closes the section opened last.
    virtual void endMarkedContent() = 0;
    /// Adds a live link to address over rectangle (device units) on the
    /// page being painted: its index among the page's annotations.
    virtual std::size_t addLinkAnnotation(const QRectF& rectangle, std::string_view address) = 0;
    /// The marker told of the linking text drawn from now on (the text of a
    /// format with an anchor's address); null: none.
    virtual void setLinkTextMarker(LinkTextMarker* marker) = 0;
};

} // namespace zentrope::render
