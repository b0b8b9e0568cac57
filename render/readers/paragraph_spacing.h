// The spacing and list labels of each paragraph as Publisher sets them. A
// paragraph's own properties leave unset what its style says; libmspub does
// not read the style a paragraph falls back to, and takes single spacing and
// no space around it instead, so the stored paragraphs are read again here,
// story by story, and their spacing replaces what libmspub reported for the
// paragraph of the same place in the same story
// (joining/apply_paragraph_spacing.h).
#pragma once

#include "render/readers/publisher_records.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

struct ParagraphSpacing {
    /// Line spacing: a multiple of the font's single spacing, or points.
    double lineSpacing = 1.0;
    bool lineSpacingInPoints = false;
    double spaceBeforeInches = 0;
    double spaceAfterInches = 0;
};

/// A stored paragraph: its spacing, and for a list item its label (a bullet
/// or a number such as "IV."), which libmspub does not report. A bullet is
/// the character as stored, a code of labelFont.
struct StoredParagraph {
    ParagraphSpacing spacing;
    QString label = {};
    QString labelFont = {};
    /// A bullet's own size; 0: the size of the paragraph's first run.
    double labelSizeInches = 0;
    /// The heading its style is (1 for heading 1), 0 for body text.
    int heading = 0;
};

/// The paragraphs of each story of a Quill stream, by the story's id, cut
/// where libmspub cuts them: at each paragraph run's end and at the story's
/// end. Empty when the stream lacks its text, runs, styles or story tables,
/// or any of them is damaged.
std::map<std::uint32_t, std::vector<StoredParagraph>> readStoredParagraphs(const Bytes& quill);

} // namespace zentrope::render
