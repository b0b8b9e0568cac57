// The stories of the Quill stream as libmspub would draw them: paragraphs of
// runs with the properties it gives text. libmspub reads every story but
// draws only those of shapes on a page, which leaves out the stories of the
// objects anchored in the text.
#pragma once

#include "render/readers/publisher_records.h"
#include "render/model/spooled_document.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace zentrope::render {

/// The calls that draw each story whose id (pubformat/quill.h, SYID) is in
/// storyIds: per paragraph an OpenParagraph, per run an OpenSpan, an
/// InsertText and a CloseSpan, and a CloseParagraph. palette gives the
/// document's scheme colours. Stories not in the stream are left out; all
/// are when the stream lacks a chunk the text needs or one is damaged.
std::map<std::uint32_t, std::vector<DrawingCall>> readStoryCalls(const Bytes& quill, const std::vector<std::uint32_t>& palette,
                                                                 const std::set<std::uint32_t>& storyIds);

} // namespace zentrope::render
