// Putting WordArt among libmspub's calls by the drawing order.
#include "render/joining/insert_word_art.h"

#include "render/joining/shape_keys.h"

#include "pubformat/contents.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace zentrope::render {
namespace {

// Used to turn point widths and offsets into inches.
constexpr double pointsPerInch = 72;

std::string utf8Of(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// Fill and stroke are always written, as "none" when absent. For example, a 1.5-point line gives
// svg:stroke-width 1.5 / 72 inches. Shadow keys are written only when there is a shadow, with its
// opacity as a percent.
void insertGraphicStyle(librevenge::RVNGPropertyList& properties, const WordArt& art)
{
    properties.insert("draw:fill", art.fillColor ? "solid" : "none");
    if (art.fillColor)
        properties.insert("draw:fill-color", art.fillColor->c_str());
    properties.insert("draw:stroke", art.line ? "solid" : "none");
    if (art.line) {
        properties.insert("svg:stroke-color", art.line->color.c_str());
        properties.insert("svg:stroke-width", art.line->widthPoints / pointsPerInch);
    }
    if (art.shadow) {
        properties.insert("draw:shadow", "visible");
        properties.insert("draw:shadow-color", art.shadow->color.c_str());
        properties.insert("draw:shadow-opacity", art.shadow->opacity, librevenge::RVNG_PERCENT);
        properties.insert("draw:shadow-offset-x", art.shadow->offsetXPoints / pointsPerInch);
        properties.insert("draw:shadow-offset-y", art.shadow->offsetYPoints / pointsPerInch);
    }
}

// Where the page's order puts a shape, when it lists it.
std::optional<std::size_t> placeIn(const std::vector<std::uint32_t>& order, std::uint32_t shape)
{
    // Linear search; a shape listed twice takes its first place.
    const auto found = std::find(order.begin(), order.end(), shape);
    return found == order.end() ? std::nullopt : std::optional(static_cast<std::size_t>(found - order.begin()));
}

// Calls without a shape key are ignored, so a page with no keyed calls always matches.
bool keysMatch(const std::vector<DrawingCall>& calls, const std::vector<std::uint32_t>& order)
{
    return std::all_of(calls.begin(), calls.end(), [&](const DrawingCall& call) {
        const auto shape = shapeKeyOf(call);
        return !shape || placeIn(order, *shape);
    });
}

// Unkeyed calls, and shapes the order does not list, never stop the search. For example, with
// order [4, 9, 2] and art at place 1, the call goes before the first call keyed 2 and after those
// keyed 4; if none is found, it goes at the end.
void insertOnPage(std::vector<DrawingCall>& calls, const std::vector<std::uint32_t>& order, std::size_t place, DrawingCall call)
{
    const auto after = std::find_if(calls.begin(), calls.end(), [&](const DrawingCall& keyed) {
        const auto shape = shapeKeyOf(keyed);
        const auto keyedPlace = shape ? placeIn(order, *shape) : std::nullopt;
        return keyedPlace && *keyedPlace > place;
    });
    calls.insert(after, std::move(call));
}

} // namespace

DrawingCall wordArtCall(const WordArt& art, double pageWidthInches, double pageHeightInches)
{
    // The placement is relative to the page's centre, so adding half the page size moves it to a
    // top-left origin. For example, a left of -1 inch on an 8.5-inch page gives svg:x 3.25.
    const double emuPerInch = pubformat::emuPerInch;
    librevenge::RVNGPropertyList properties;
    properties.insert("svg:x", art.placement.left / emuPerInch + pageWidthInches / 2);
    properties.insert("svg:y", art.placement.top / emuPerInch + pageHeightInches / 2);
    properties.insert("svg:width", (art.placement.right - art.placement.left) / emuPerInch);
    properties.insert("svg:height", (art.placement.bottom - art.placement.top) / emuPerInch);
    properties.insert("style:font-name", utf8Of(art.fontFamily).c_str());
    properties.insert("fo:font-weight", art.bold ? "bold" : "normal");
    properties.insert("fo:font-style", art.italic ? "italic" : "normal");
    properties.insert(wordArtKindProperty, static_cast<int>(art.kind));
    properties.insert(shapeKeyProperty, static_cast<int>(art.sequenceNumber));
    insertGraphicStyle(properties, art);
    // Lines are joined with "\n" and no trailing one, so ["A", "B"] becomes "A\nB".
    std::string text;
    for (std::size_t line = 0; line < art.lines.size(); ++line)
        text += (line ? "\n" : "") + utf8Of(art.lines[line]);
    return {DrawingCallKind::DrawWordArt, properties, librevenge::RVNGString(text.c_str())};
}

void insertWordArt(SpooledDocument& document, const std::vector<DrawnPage>& order, const std::vector<WordArt>& wordArt)
{
    // Pages are paired by index, so differing counts would pair the wrong pages; nothing is
    // inserted then.
    if (wordArt.empty() || document.pageCount() != order.size())
        return;
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        const std::vector<std::uint32_t>& shapes = order[index].shapeOrder;
        std::vector<DrawingCall>& calls = document.callsOfPage(index);
        // A page with a keyed call its order does not list is skipped whole.
        if (!keysMatch(calls, shapes))
            continue;
        // Each page's own size is used for centring.
        const SpooledPage& page = document.page(index);
        // Each art is placed independently; an art the page's order does not list is skipped, and
        // one listed on several pages is inserted on each.
        for (const WordArt& art : wordArt)
            if (const auto place = placeIn(shapes, art.sequenceNumber))
                insertOnPage(calls, shapes, *place, wordArtCall(art, page.widthInches, page.heightInches));
    }
}

} // namespace zentrope::render
