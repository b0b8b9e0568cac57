// The paragraphs of a text box's calls as Qt's text layout takes them: each
// paragraph's text, with the fields filled in, its hyphenation points marked
// and the objects anchored in it standing as spaces of their width, and the
// formats of its spans; the text of the inline objects nested in the calls
// is set aside.
#pragma once

#include "render/model/drawing_calls.h"
#include "render/text/text_fields.h"
#include "render/text/text_frame.h"

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <span>
#include <vector>

namespace zentrope::render {

/// An object anchored in the text takes a no-break space stretched to the
/// object's width and distances; its height and distances set the line's.
struct AnchoredObject {
    int position = 0;
    InlineObjectRoom room;
    std::size_t index = 0; // among the frame's inline objects
};

/// The text of an inline object: a text object nested in the box's calls.
struct NestedText {
    std::size_t index = 0;
    TextFrame frame;
    std::span<const DrawingCall> content;
};

/// A paragraph: its properties, its text and the formats of its runs, the
/// font of its last run, and the objects anchored in it.
struct TextParagraph {
    librevenge::RVNGPropertyList properties;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont lastFont;
    std::vector<AnchoredObject> objects;
    /// The original face of lastFont, for a paragraph without text.
    QTextCharFormat lastFace;
};

/// The paragraphs of content (the calls of a text object, between its start
/// and its end), with fields filled in from fields and, when hyphenate,
/// hyphenation points marked. objects are the frame's inline objects, in the
/// order of their anchors; device gives the metrics they are sized with.
/// The text objects nested in content are left out of the paragraphs; those
/// that hold an inline object's text are added to nested.
std::vector<TextParagraph> paragraphsOf(std::span<const DrawingCall> content, const PageFields& fields, bool hyphenate,
                                        std::span<const InlineObjectRoom> objects, QPaintDevice* device, std::vector<NestedText>& nested);

/// Drops the text before offset (a position in its text) from paragraph:
/// what stays is the rest of a paragraph begun in an earlier box, which
/// starts its first line without the paragraph's first-line indent, space
/// above or list label, and keeps the objects anchored in it.
void dropTextBefore(TextParagraph& paragraph, int offset);

} // namespace zentrope::render
