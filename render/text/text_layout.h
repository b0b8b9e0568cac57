// Laying out the text of a text box or table cell: paragraphs of styled
// spans broken into lines that fill the frame's columns, keep out of the
// shapes laid over the box, and sit where the vertical alignment puts them.
// The result is a value, which painting (painting/text_painter.h) draws as
// it stands and a test can read without drawing.
#pragma once

#include "render/model/drawing_calls.h"
#include "render/text/text_fields.h"
#include "render/text/text_frame.h"

#include <QPaintDevice>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zentrope::render {

/// A paragraph broken into lines.
struct LaidOutParagraph {
    /// The paragraph's lines, each placed in device units from the top-left
    /// corner of the frame's inner area (before the vertical alignment's
    /// offset), with their formats.
    std::unique_ptr<QTextLayout> layout;
    /// The lines that overflow the last column, which are not shown.
    std::vector<int> hiddenLines;
    /// A list item's bullet or number, on the baseline of its first line;
    /// null for other paragraphs.
    std::unique_ptr<QTextLayout> label;
    /// The heading style the paragraph's style is (headingStyleProperty), 0
    /// for body text.
    int headingStyle = 0;
    /// Whether the paragraph is a list item (it has a label of its own).
    bool listItem = false;
};

struct AnchoredText;

/// A place in a story's text: a paragraph, counted from the story's first,
/// and a character in the paragraph's laid-out text.
struct StoryPosition {
    std::size_t paragraph = 0;
    int offset = 0;

    bool operator==(const StoryPosition&) const = default;
};

/// The text of a frame, laid out.
struct LaidOutText {
    TextFrame frame;
    /// Device units an inch: the device's, whose metrics the text is laid
    /// out with.
    double dotsPerInch = 0;
    /// How far the vertical alignment moves every line down, in device
    /// units.
    double top = 0;
    std::vector<LaidOutParagraph> paragraphs;
    /// Which paragraph of the whole story the first of paragraphs is.
    std::size_t firstParagraph = 0;
    /// The text of each object anchored in a shown line that has a text of
    /// its own, in the order of the paragraphs and of their anchors.
    std::vector<AnchoredText> anchoredTexts;
    /// Where the text the frame cannot show begins, in the whole story: the
    /// next box of a chain goes on from there. Nothing when all of it shows.
    std::optional<StoryPosition> overflow;
};

/// An inline object's own text, laid out in the object's box, and where
/// that box's top-left corner stands: in device units from the top-left
/// corner of the frame's inner area, the alignment's offset included.
struct AnchoredText {
    QPointF topLeft;
    LaidOutText text;
    /// The paragraph of the frame's text its anchor stands in, counted in
    /// the whole story.
    std::size_t paragraph = 0;
};

/// Lays out content (the calls between opening the frame and closing it:
/// paragraphs, spans, text, tabs, spaces and line breaks, and the text
/// objects of inline objects) in frame, with the metrics of device. fields
/// gives the values of the field codes in the text. The frame shows the
/// story from start on: a box of a chain shows what the boxes before it
/// could not.
LaidOutText layOutText(const TextFrame& frame, std::span<const DrawingCall> content, QPaintDevice& device, const PageFields& fields = {},
                       StoryPosition start = {});

/// A laid-out line as plain values, in inches from the top-left corner of
/// the frame's inner area (the frame's turn left out): where its text starts
/// and ends, its baseline, its characters, and whether it is shown.
struct LineBox {
    std::size_t paragraph = 0;
    QString text;
    double left = 0;
    double right = 0;
    double baseline = 0;
    bool shown = true;
};

/// Every line of text, in the order of its paragraphs.
std::vector<LineBox> lineBoxesOf(const LaidOutText& text);

} // namespace zentrope::render
