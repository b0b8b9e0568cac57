// WordArt: shapes of the Escher stream (pubformat/escher.h) that draw a
// text of their own along a path. libmspub draws nothing for them; this
// reads what Publisher draws them with, as plain values.
#pragma once

#include "render/readers/escher_shapes.h"
#include "render/readers/publisher_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrope::render {

/// A WordArt shape's outline of its letters.
struct WordArtStroke {
    std::string color; ///< "#rrggbb"
    double widthPoints = 0;

    bool operator==(const WordArtStroke&) const = default;
};

/// A WordArt shape's shadow: its letters again, offset and in one colour.
struct WordArtShadow {
    std::string color; ///< "#rrggbb"
    double opacity = 1;
    double offsetXPoints = 0;
    double offsetYPoints = 0;

    bool operator==(const WordArtShadow&) const = default;
};

struct WordArt {
    /// The sequence number of the shape's Contents chunk.
    std::uint32_t sequenceNumber = 0;
    /// The shape's kind: pubformat::escher::PlainTextKind or another
    /// text-path kind.
    std::uint16_t kind = 0;
    /// Where it stands on the page, in EMUs from the page's centre.
    EscherRect placement;
    /// Its text's lines (wordArtLinesOf; some letters among them), and the
    /// font family they are set in.
    std::vector<std::u16string> lines;
    std::u16string fontFamily;
    bool bold = false;
    bool italic = false;
    /// The letters' fill colour ("#rrggbb"), outline and shadow; nothing
    /// where they have none.
    std::optional<std::string> fillColor;
    std::optional<WordArtStroke> line;
    std::optional<WordArtShadow> shadow;
};

/// Every WordArt shape of escher, the Escher stream, in stream order, its
/// colours named with palette (readers/palette.h); a shape without text,
/// without client data or without a placement is left out.
std::vector<WordArt> readWordArt(const Bytes& escher, const std::vector<std::uint32_t>& palette);

/// The lines of a WordArt text (UTF-16LE), split at CR LF, a lone CR or a
/// lone LF; a closing 0 and the one break that closes the text are left
/// out. Further empty lines at the end keep their share of the box:
/// Publisher draws samplecard-reorder's "Coolant\r\n\r\n" in the top
/// half of its box.
std::vector<std::u16string> wordArtLinesOf(const Bytes& text);

} // namespace zentrope::render
