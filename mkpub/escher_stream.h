// The Escher streams: EscherStm holds every shape's kind, position, fill and
// stroke (an Office drawing), EscherDelayStm holds the pictures' encoded
// images, which EscherStm's picture store points into.
#pragma once

#include "mkpub/document.h"
#include "mkpub/layout.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

struct EscherStreams {
    std::vector<std::uint8_t> drawing; // Escher/EscherStm
    std::vector<std::uint8_t> delay;   // Escher/EscherDelayStm, empty without pictures
};

EscherStreams makeEscherStreams(const Document& document, const Layout& layout);

} // namespace zentrope::mkpub
