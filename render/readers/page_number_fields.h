// Page numbers in the stories of Publisher 98 and later. The story's text
// holds the '#' Publisher shows where it knows no page number, and a token
// of the story's token chunk marks it as the field; libmspub passes the '#'
// on as text. The text objects that show such a story get the page-number
// field code in its place (joining/mark_page_numbers.h), which the painter
// fills in on each page.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentrope::render {

/// A story that holds page numbers: its id, its text and where they stand
/// in it.
struct PageNumberStory {
    std::uint32_t id = 0;
    std::u16string text;
    std::vector<std::size_t> positions;
};

/// The stories of a Quill stream (its whole bytes) that hold page numbers;
/// none when the stream has no tokens or they cannot be read.
std::vector<PageNumberStory> readPageNumberStories(const Bytes& quill);

} // namespace zentrope::render
