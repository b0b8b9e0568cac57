// Counting the text of each language the spans name.
#include "render/joining/main_language.h"

#include <map>

namespace zentrope::render {

std::string mainLanguageOf(const SpooledDocument& document)
{
    std::map<std::string, std::size_t> textPerLanguage;
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        // The language is reset for each page, so a span left open at a page's end does not count
        // for the next.
        std::string language;
        for (const DrawingCall& call : document.page(index).calls) {
            if (call.kind == DrawingCallKind::OpenSpan) {
                const librevenge::RVNGProperty* name = call.properties["fo:language"];
                const librevenge::RVNGProperty* country = call.properties["fo:country"];
                // The country is added only to a non-empty language: "en" and "US" give "en-US",
                // while a country alone gives nothing.
                language = name ? name->getStr().cstr() : "";
                if (!language.empty() && country && !country->getStr().empty())
                    language += std::string("-") + country->getStr().cstr();
            } else if (call.kind == DrawingCallKind::CloseSpan) {
                // Text outside any span, or in a span without a language, is not counted.
                language.clear();
            } else if (call.kind == DrawingCallKind::InsertText && !language.empty()) {
                // Only InsertText calls count; tabs and spaces are calls of their own and add
                // nothing.
                textPerLanguage[language] += call.text.len();
            }
        }
    }
    std::string mostUsed;
    std::size_t mostText = 0;
    // The map runs in key order and the comparison is strict, so on a tie the alphabetically first
    // tag wins; an empty map returns "".
    for (const auto& [language, text] : textPerLanguage)
        if (text > mostText) {
            mostUsed = language;
            mostText = text;
        }
    return mostUsed;
}

} // namespace zentrope::render
