// The spacing and list labels of each paragraph as Publisher sets them. A paragraph's own
// properties leave unset what its style says; libmspub does not read the
// style a paragraph falls back to, and takes single spacing and no space
// around it instead, so the stored paragraphs are read again here and their
// spacing replaces what libmspub reported (joining/apply_paragraph_spacing.h).
#pragma once

#include "render/readers/publisher_records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

struct ParagraphSpacing {
    /// Line spacing: a multiple of the font's single spacing, or points.
    double lineSpacing = 1.0;
    bool lineSpacingInPoints = false;
    double spaceBeforeInches = 0;
    double spaceAfterInches = 0;
};

/// A stored paragraph: its letters and digits, which identify it among
/// libmspub's paragraphs, its spacing, and for a list item its label (a
/// bullet or a number such as "IV."), which libmspub does not report.
struct StoredParagraph {
    QString key;
    ParagraphSpacing spacing;
    QString label = {};
    /// The id of the story the paragraph starts in, when the stream tells.
    std::optional<std::uint32_t> story = {};
};

/// The paragraphs of a Quill stream in text order; empty when the stream
/// lacks its text, runs or styles, or any of them is damaged.
std::vector<StoredParagraph> readStoredParagraphs(const Bytes& quill);

/// The key of a paragraph of text: its letters and digits.
QString paragraphKeyOf(const QString& text);

} // namespace zentrope::render
