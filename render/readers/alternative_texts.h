// Pictures' alternative texts, which libmspub leaves out: Publisher keeps
// each as a property of the picture's shape in the Escher stream
// (pubformat/escher.h), and a tagged PDF gives it to the picture's Figure.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>
#include <string>

namespace zentrope::render {

/// The alternative text of each shape of escher, the Escher stream, that
/// has one, by the sequence number of the shape's Contents chunk.
std::map<std::uint32_t, std::u16string> readAlternativeTexts(const Bytes& escher);

} // namespace zentrope::render
