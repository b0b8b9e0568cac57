// Cutting the product title to the application title.
#include "shell/application_title.h"

#include "platform/fakes/fake_controls.h"

#include <gtest/gtest.h>

using namespace zentrope;

TEST(ApplicationTitle, IsCutWordByWordToFortyCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        // The last word always goes, then more until at most 40 are left.
        {"Batch Document Converter For Many Office Files Now", "Batch Document Converter For Many Office"},
        {"Short Title Here", "Short Title"},
        {"Two Words", "Two"},
        // No space: nothing to cut, the title stays whole.
        {"Zentrope", "Zentrope"},
        {"", ""},
        // The words run out before 40: what is left stays.
        {std::string(45, 'x') + " tail", std::string(45, 'x')},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ(shortApplicationTitle(title), expected) << title;
}

TEST(ApplicationTitle, TheProductTitleIsKeptWholeWithoutAReport)
{
    fakes::FakeDialogs dialogs;
    SetApplicationTitle(dialogs);
    EXPECT_EQ(dialogs.applicationTitle(), "Zentrope");
    EXPECT_TRUE(dialogs.messages.empty());
}
