// Numbering a document's parts for the stream writers.
#include "mkpub/layout.h"

#include "pubformat/contents.h"

#include <algorithm>

namespace zentrope::mkpub {

namespace {

// Hands out sequence numbers one by one from 0, skipping any number the reader treats as a
// reserved page.
class SequenceNumbers {
public:
    std::uint32_t next()
    {
        // The reader takes pages with these numbers for internal ones and
        // never draws them, so nothing is given them.
        while (pubformat::isReservedPage(m_next))
            ++m_next;
        return m_next++;
    }
    // Counts the skipped reserved numbers too, so it is one past the highest number handed out.
    std::uint32_t count() const { return m_next; }

private:
    std::uint32_t m_next = 0;
};

} // namespace

// The numbering order is the document, then each page, then the shapes page by page with their own
// chunks interleaved, then page backgrounds, print setup, stories and fonts. Reordering any step
// shifts every later number.
Layout layOut(const Document& document)
{
    Layout layout;
    layout.defaultSpacing = document.defaultSpacing;
    SequenceNumbers numbers;
    std::optional<PlacedShape> lastTextBox;
    layout.documentSequenceNumber = numbers.next();
    for (std::size_t page = 0; page < document.pages.size(); ++page)
        layout.pageSequenceNumbers.push_back(numbers.next());
    // pageList starts in page order and pageOrder overrides it position by position. With
    // pageOrder {2,0,1}, pageList becomes {seq[2], seq[0], seq[1]}, and any positions past
    // pageOrder's length keep their own page's number.
    layout.pageList = layout.pageSequenceNumbers;
    for (std::size_t place = 0; place < document.pageOrder.size() && place < layout.pageList.size(); ++place)
        layout.pageList[place] = layout.pageSequenceNumbers.at(document.pageOrder[place]);

    for (std::size_t page = 0; page < document.pages.size(); ++page) {
        const auto& elements = document.pages[page].elements;
        if (elements.empty()) {
            layout.shapes.push_back(PlacedShape{nullptr, page, numbers.next(), {}, {}, {}});
            continue;
        }
        for (const auto& element : elements) {
            PlacedShape shape{&element, page, numbers.next(), {}, {}, {}};
            // A continuing box joins the story of the last text box placed, even one on an earlier
            // page, and takes the next chain index, so boxes A, B and C, where B and C continue,
            // get 0, 1 and 2. A continuing box with no earlier text box starts a story of its own.
            if (const auto* textBox = std::get_if<TextBox>(&element); textBox && textBox->continuesPrevious && lastTextBox) {
                shape.storyIndex = lastTextBox->storyIndex;
                shape.chainIndex = lastTextBox->chainIndex + 1;
            } else if (textBox) {
                shape.storyIndex = layout.stories.size();
                layout.stories.push_back(storyOfTextBox(*textBox));
                // The list chunk gets its number before the objects' numbers. An object without
                // paragraphs keeps a null story index, so the story indexes still line up with the
                // object numbers.
                if (!textBox->inlineObjects.empty()) {
                    shape.inlineObjectsSequenceNumber = numbers.next();
                    for (const InlineObject& object : textBox->inlineObjects) {
                        shape.inlineObjectSequenceNumbers.push_back(numbers.next());
                        shape.inlineObjectStoryIndexes.push_back(std::nullopt);
                        if (object.paragraphs.empty())
                            continue;
                        shape.inlineObjectStoryIndexes.back() = layout.stories.size();
                        layout.stories.push_back(Story{object.paragraphs, {}});
                    }
                }
            } else if (const auto* table = std::get_if<Table>(&element)) {
                shape.storyIndex = layout.stories.size();
                layout.stories.push_back(storyOfTable(*table));
                shape.cellsSequenceNumber = numbers.next();
            } else if (const auto* picture = std::get_if<Picture>(&element)) {
                // Publisher keeps one copy of a picture that several shapes show.
                const auto same = std::find_if(layout.pictures.begin(), layout.pictures.end(), [&](const Picture* stored) {
                    return stored->format == picture->format && stored->bytes == picture->bytes;
                });
                // The index is that of an equal picture seen before, or the size before the push
                // for a new one, so pictures A, B, A get 0, 1, 0.
                shape.pictureIndex = static_cast<std::size_t>(same - layout.pictures.begin());
                if (same == layout.pictures.end())
                    layout.pictures.push_back(picture);
            }
            layout.shapes.push_back(shape);
            // Only text boxes update lastTextBox, so a table or picture between two boxes does not
            // break their chain.
            if (std::holds_alternative<TextBox>(element))
                lastTextBox = layout.shapes.back();
        }
    }
    for (const Page& page : document.pages)
        layout.pageBackgroundSequenceNumbers.push_back(page.background ? std::optional(numbers.next()) : std::nullopt);
    if (document.printSheet)
        layout.printSetupSequenceNumber = numbers.next();
    // The stories chunk counts only text boxes that begin stories, so a document whose only
    // story-bearing elements are tables gets no stories chunk.
    if (!textBoxShapes(layout).empty())
        layout.storiesSequenceNumber = numbers.next();
    if (!document.embeddedFonts.empty())
        layout.fontsSequenceNumber = numbers.next();
    layout.sequenceNumberCount = numbers.count();
    return layout;
}

std::vector<std::size_t> storyStreamOrder(const Layout& layout)
{
    // Reverses the layout order: three stories give {2, 1, 0}.
    std::vector<std::size_t> order(layout.stories.size());
    for (std::size_t position = 0; position < order.size(); ++position)
        order[position] = order.size() - 1 - position;
    return order;
}

std::vector<const PlacedShape*> textBoxShapes(const Layout& layout)
{
    std::vector<const PlacedShape*> boxes;
    for (const PlacedShape& shape : layout.shapes)
        if (shape.element && std::holds_alternative<TextBox>(*shape.element) && shape.chainIndex == 0)
            boxes.push_back(&shape);
    return boxes;
}

std::vector<const PlacedShape*> chainOf(const Layout& layout, const PlacedShape& head)
{
    std::vector<const PlacedShape*> chain;
    // All boxes share the head's story index. They come in layout order, and continuations are
    // placed after the box they continue, so the head comes first.
    for (const PlacedShape& shape : layout.shapes)
        if (shape.element && std::holds_alternative<TextBox>(*shape.element) && shape.storyIndex == head.storyIndex)
            chain.push_back(&shape);
    return chain;
}

} // namespace zentrope::mkpub
