// What each paragraph of each story sets for itself, and the Normal style
// that fills in what it does not, from the Quill stream. libmspub applies a
// style only to a paragraph that names one; Publisher gives every other
// paragraph the Normal style's spacing (cprog-booklet: 14 pt text at the
// Normal style's 1.19 lines and 6 pt after, lines 26.35 pt apart).
#pragma once

#include "render/publisher_records.h"
#include "render/story_boxes.h"

#include <librevenge/librevenge.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

/// Which of the spacings the Normal style fills in a paragraph sets itself.
struct ParagraphSettings {
    bool namesStyle = false;
    bool setsLineSpacing = false;
    bool setsSpaceBefore = false;
    bool setsSpaceAfter = false;
};

/// The Normal style's spacing. A line spacing is a multiple of single
/// spacing or a fixed height in points; absent: single spacing.
struct NormalSpacing {
    std::optional<double> lineSpacingFactor;
    std::optional<double> lineSpacingPoints;
    double spaceBeforeInches = 0;
    double spaceAfterInches = 0;
};

struct ParagraphStyles {
    NormalSpacing normal;
    /// By story id: the story's paragraphs as libmspub reports them (those
    /// holding text), in order.
    std::map<std::uint32_t, std::vector<ParagraphSettings>> stories;
};

/// The paragraph styles of a Quill stream; nothing when a chunk they need is
/// missing or damaged.
std::optional<ParagraphStyles> readParagraphStyles(const Bytes& quill);

/// The paragraphs of the story shown in the box of this size, when the
/// stories of boxes tie exactly one story to the size; otherwise null.
const std::vector<ParagraphSettings>* paragraphsOfBox(const ParagraphStyles& styles, const std::map<std::uint32_t, BoxSize>& boxes,
                                                      double widthInches, double heightInches);

/// Gives paragraph (libmspub's properties of a paragraph with settings) the
/// Normal style's spacings it neither sets nor takes from a named style.
void addNormalSpacing(librevenge::RVNGPropertyList& paragraph, const ParagraphSettings& settings, const NormalSpacing& normal);

} // namespace zentrope::render
