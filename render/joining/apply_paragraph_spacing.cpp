// Matching libmspub's paragraphs with the stored ones by their letters and
// digits, in order, and replacing their spacing.
#include "render/joining/apply_paragraph_spacing.h"

#include <deque>
#include <map>

namespace zentrope::render {

void applyParagraphSpacing(SpooledDocument& document, const std::vector<StoredParagraph>& paragraphs,
                           const std::set<std::uint32_t>& ownStories)
{
    if (paragraphs.empty())
        return;
    std::map<QString, std::deque<const StoredParagraph*>> byKey;
    for (const StoredParagraph& paragraph : paragraphs)
        if (!paragraph.story || !ownStories.count(*paragraph.story))
            byKey[paragraph.key].push_back(&paragraph);
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        // The index of the open paragraph's call; calls.size() when none is open.
        std::size_t open = calls.size();
        QString text;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            DrawingCall& call = calls[index];
            if (call.kind == DrawingCallKind::StartTextObject && call.properties[inlineObjectProperty]) {
                for (int depth = 1; depth > 0 && index + 1 < calls.size();) {
                    const DrawingCallKind kind = calls[++index].kind;
                    depth += kind == DrawingCallKind::StartTextObject ? 1 : kind == DrawingCallKind::EndTextObject ? -1 : 0;
                }
                continue;
            }
            if (call.kind == DrawingCallKind::OpenParagraph || call.kind == DrawingCallKind::OpenListElement) {
                open = index;
                text.clear();
            } else if (call.kind == DrawingCallKind::InsertText && open < calls.size()) {
                text += QString::fromUtf8(call.text.cstr());
            } else if ((call.kind == DrawingCallKind::CloseParagraph || call.kind == DrawingCallKind::CloseListElement)
                       && open < calls.size()) {
                const auto found = byKey.find(paragraphKeyOf(text));
                if (found != byKey.end() && !found->second.empty()) {
                    const ParagraphSpacing& spacing = found->second.front()->spacing;
                    const QString& label = found->second.front()->label;
                    found->second.pop_front();
                    librevenge::RVNGPropertyList& properties = calls[open].properties;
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
                    if (!label.isEmpty())
                        // As a string property: librevenge would read "1." as a number.
                        properties.insert(listLabelProperty, librevenge::RVNGPropertyFactory::newStringProp(label.toUtf8().constData()));
                }
                open = calls.size();
            }
        }
    }
}

} // namespace zentrope::render
