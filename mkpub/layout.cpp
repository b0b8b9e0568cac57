// Numbering a document's parts for the stream writers.
#include "mkpub/layout.h"

#include "pubformat/contents.h"

namespace zentrope::mkpub {

namespace {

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
    std::uint32_t count() const { return m_next; }

private:
    std::uint32_t m_next = 0;
};

} // namespace

Layout layOut(const Document& document)
{
    Layout layout;
    layout.defaultSpacing = document.defaultSpacing;
    SequenceNumbers numbers;
    layout.documentSequenceNumber = numbers.next();
    for (std::size_t page = 0; page < document.pages.size(); ++page)
        layout.pageSequenceNumbers.push_back(numbers.next());

    for (std::size_t page = 0; page < document.pages.size(); ++page) {
        const auto& elements = document.pages[page].elements;
        if (elements.empty()) {
            layout.shapes.push_back(PlacedShape{nullptr, page, numbers.next(), {}, {}, {}});
            continue;
        }
        for (const auto& element : elements) {
            PlacedShape shape{&element, page, numbers.next(), {}, {}, {}};
            if (const auto* textBox = std::get_if<TextBox>(&element)) {
                shape.storyIndex = layout.stories.size();
                layout.stories.push_back(storyOfTextBox(*textBox));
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
                shape.pictureIndex = layout.pictures.size();
                layout.pictures.push_back(picture);
            }
            layout.shapes.push_back(shape);
        }
    }
    if (document.printSheet)
        layout.printSetupSequenceNumber = numbers.next();
    layout.sequenceNumberCount = numbers.count();
    return layout;
}

} // namespace zentrope::mkpub
