// The spacing and list labels of each paragraph as Publisher sets them. A paragraph's own
// properties leave unset what its style says; libmspub does not read the
// style a paragraph falls back to, and takes single spacing and no space
// around it instead, so the stored paragraphs are read again here and their
// spacing replaces what libmspub reported.
#pragma once

#include "render/model/spooled_document.h"

#include "render/readers/publisher_records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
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

/// Gives each paragraph of document the spacing (and the label, as
/// listLabelProperty) of the stored paragraph of the same letters and
/// digits, taken in order; paragraphs without one keep theirs. The text of
/// inline objects, read from the stream as it is, is left as it is, and the
/// stored paragraphs of its stories (ownStories) match no other.
void applyParagraphSpacing(SpooledDocument& document, const std::vector<StoredParagraph>& paragraphs,
                           const std::set<std::uint32_t>& ownStories = {});

} // namespace zentrope::render
