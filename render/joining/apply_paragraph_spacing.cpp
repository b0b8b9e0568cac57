// Giving the paragraphs of each text object that shows a story the spacing
// and labels of the story's stored paragraphs.
#include "render/joining/apply_paragraph_spacing.h"

#include "render/joining/shape_keys.h"

namespace zentrope::render {
namespace {

// Replaces the spacing libmspub reported for a paragraph with the stored
// paragraph's, and gives it the stored label.
void applyTo(librevenge::RVNGPropertyList& properties, const StoredParagraph& stored)
{
    const ParagraphSpacing& spacing = stored.spacing;
    properties.remove("fo:line-height");
    if (spacing.lineSpacingInPoints)
        properties.insert("fo:line-height", spacing.lineSpacing, librevenge::RVNG_POINT);
    else if (spacing.lineSpacing != 1.0)
        properties.insert("fo:line-height", spacing.lineSpacing, librevenge::RVNG_PERCENT);
    properties.remove("fo:margin-top");
    properties.remove("fo:margin-bottom");
    if (spacing.spaceBeforeInches > 0)
        properties.insert("fo:margin-top", spacing.spaceBeforeInches);
    if (spacing.spaceAfterInches > 0)
        properties.insert("fo:margin-bottom", spacing.spaceAfterInches);
    if (!stored.label.isEmpty())
        // As a string property: librevenge would read "1." as a number.
        properties.insert(listLabelProperty, librevenge::RVNGPropertyFactory::newStringProp(stored.label.toUtf8().constData()));
    if (!stored.labelFont.isEmpty())
        properties.insert(listLabelFontProperty, librevenge::RVNGPropertyFactory::newStringProp(stored.labelFont.toUtf8().constData()));
    if (stored.labelSizeInches > 0)
        properties.insert(listLabelSizeProperty, stored.labelSizeInches, librevenge::RVNG_INCH);
    if (stored.heading > 0)
        properties.insert(headingStyleProperty, stored.heading);
}

} // namespace

void applyParagraphSpacing(SpooledDocument& document, const std::map<std::uint32_t, std::vector<StoredParagraph>>& paragraphs)
{
    if (paragraphs.empty())
        return;
    // The objects open around a call (an inline object's text nests in its
    // box's): each its story's stored paragraphs and its own paragraphs'
    // calls so far.
    struct OpenObject {
        const std::vector<StoredParagraph>* story = nullptr;
        std::vector<DrawingCall*> paragraphs;
    };
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<OpenObject> open;
        for (DrawingCall& call : document.callsOfPage(page)) {
            if (call.kind == DrawingCallKind::StartTextObject || call.kind == DrawingCallKind::StartTableObject) {
                const auto key = storyKeyOf(call);
                const auto found = key ? paragraphs.find(*key) : paragraphs.end();
                open.push_back({found == paragraphs.end() ? nullptr : &found->second, {}});
            } else if ((call.kind == DrawingCallKind::OpenParagraph || call.kind == DrawingCallKind::OpenListElement) && !open.empty()) {
                open.back().paragraphs.push_back(&call);
            } else if ((call.kind == DrawingCallKind::EndTextObject || call.kind == DrawingCallKind::EndTableObject) && !open.empty()) {
                // Paragraphs that are not the story's, one for one, are left
                // as libmspub reported them.
                const OpenObject& object = open.back();
                if (object.story && object.story->size() == object.paragraphs.size())
                    for (std::size_t index = 0; index < object.paragraphs.size(); ++index)
                        applyTo(object.paragraphs[index]->properties, (*object.story)[index]);
                open.pop_back();
            }
        }
    }
}

} // namespace zentrope::render
