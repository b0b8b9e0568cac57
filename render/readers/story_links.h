// Hyperlinks in the stories' text: a token of a story's token chunk
// (pubformat/quill.h) marks the link's text, and the chunk's links table
// holds the addresses. libmspub passes the text on as plain text.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zentrope::render {

/// A link: where its text starts and how many characters it has, counted
/// among the story's characters other than paragraph and line ends (as
/// libmspub passes them on, pubformat::isLineEnd), and the address it leads
/// to ("https://...", "mailto:...").
struct StoryLink {
    std::size_t start = 0;
    std::size_t length = 0;
    std::u16string address;

    bool operator==(const StoryLink&) const = default;
};

/// The links of each story of a Quill stream (its whole bytes) that has
/// any, by the story's id; a story whose token chunk is damaged has none.
std::map<std::uint32_t, std::vector<StoryLink>> readStoryLinks(const Bytes& quill);

} // namespace zentrope::render
