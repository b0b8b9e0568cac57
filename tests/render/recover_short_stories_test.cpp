// A story libmspub read short is replaced with ours, and only then: where its
// letters are a beginning of ours and ours reads on. A story ours reads
// short, or reads otherwise, keeps libmspub's calls.
#include "render/joining/recover_short_stories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrope::render {
namespace {

DrawingCall call(DrawingCallKind kind)
{
    return DrawingCall{kind, {}, {}};
}

DrawingCall text(const char* letters)
{
    return DrawingCall{DrawingCallKind::InsertText, {}, librevenge::RVNGString(letters)};
}

// A paragraph of each text, each word its own call, the spaces between as
// libmspub gives them.
std::vector<DrawingCall> paragraphs(const std::vector<std::vector<const char*>>& texts)
{
    std::vector<DrawingCall> calls;
    for (const auto& words : texts) {
        calls.push_back(call(DrawingCallKind::OpenParagraph));
        for (const char* word : words) {
            if (&word != &words.front())
                calls.push_back(call(DrawingCallKind::InsertSpace));
            calls.push_back(text(word));
        }
        calls.push_back(call(DrawingCallKind::CloseParagraph));
    }
    return calls;
}

std::string lettersOf(const std::vector<DrawingCall>& calls)
{
    std::string letters;
    for (const DrawingCall& each : calls)
        if (each.kind == DrawingCallKind::InsertText)
            letters += each.text.cstr();
        else if (each.kind == DrawingCallKind::OpenParagraph)
            letters += "|";
    return letters;
}

// One page: a box showing story 7 with theirs, then a rectangle.
SpooledDocument documentWith(const std::vector<DrawingCall>& theirs)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    DrawingCall start = call(DrawingCallKind::StartTextObject);
    start.properties.insert(storyKeyProperty, 7);
    document.callsOfPage(0).push_back(start);
    for (const DrawingCall& each : theirs)
        document.callsOfPage(0).push_back(each);
    document.callsOfPage(0).push_back(call(DrawingCallKind::EndTextObject));
    document.callsOfPage(0).push_back(call(DrawingCallKind::DrawRectangle));
    return document;
}

TEST(RecoverShortStories, TakesOursOnlyWhereLibmspubStoppedShort)
{
    const std::vector<DrawingCall> ours = paragraphs({{"One", "two."}, {"Three", "four."}});
    struct Case {
        const char* name;
        std::vector<DrawingCall> theirs;
        bool replaced;
    };
    const Case cases[] = {
        {"drawn empty", {}, true},
        {"stopped mid-paragraph, split into one paragraph a letter", paragraphs({{"One", "two."}, {"T"}, {"h"}}), true},
        {"the same letters, split otherwise", paragraphs({{"One", "two.", "Three", "four."}}), false},
        {"more than ours: ours read short", paragraphs({{"One", "two."}, {"Three", "four."}, {"Five."}}), false},
        {"other letters", paragraphs({{"One", "too."}}), false},
    };
    for (const Case& each : cases) {
        SpooledDocument document = documentWith(each.theirs);
        recoverShortStories(document, {{7, ours}});
        const std::vector<DrawingCall>& calls = document.page(0).calls;
        const std::vector<DrawingCall> content(calls.begin() + 1, calls.end() - 2);
        EXPECT_EQ(lettersOf(content), lettersOf(each.replaced ? ours : each.theirs)) << each.name;
        // The box's start and end and what follows it stay.
        EXPECT_EQ(calls.front().kind, DrawingCallKind::StartTextObject) << each.name;
        EXPECT_EQ(calls[calls.size() - 2].kind, DrawingCallKind::EndTextObject) << each.name;
        EXPECT_EQ(calls.back().kind, DrawingCallKind::DrawRectangle) << each.name;
    }
}

TEST(RecoverShortStories, LeavesStoriesOursDoesNotHold)
{
    SpooledDocument document = documentWith({});
    recoverShortStories(document, {{8, paragraphs({{"Other."}})}});
    EXPECT_EQ(document.page(0).calls.size(), 3u);
    EXPECT_EQ(storiesShownIn(document), std::set<std::uint32_t>{7});
}

} // namespace
} // namespace zentrope::render
