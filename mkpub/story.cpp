// Turning text boxes and tables into stories.
#include "mkpub/story.h"

namespace zentrope::mkpub {

// Copies the box's paragraphs; an empty box gets the one empty paragraph the story needs.
Story storyOfTextBox(const TextBox& textBox)
{
    Story story;
    story.paragraphs = textBox.paragraphs;
    if (story.paragraphs.empty())
        story.paragraphs.emplace_back();
    return story;
}

Story storyOfTable(const Table& table)
{
    Story story;
    for (const auto& row : table.rows) {
        for (const auto& cell : row) {
            // An empty cell still takes one paragraph, so cells of 2, 0 and 3 paragraphs give 6
            // paragraphs in all.
            if (cell.empty())
                story.paragraphs.emplace_back();
            else
                story.paragraphs.insert(story.paragraphs.end(), cell.begin(), cell.end());
            // Records what was just appended, so the counts sum to paragraphs.size(). The cells
            // above give {2, 1, 3}.
            story.cellParagraphCounts.push_back(cell.empty() ? 1 : cell.size());
        }
    }
    return story;
}

} // namespace zentrope::mkpub
