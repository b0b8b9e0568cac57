// The sample files: the cipher, the capture at start-up, loading them into
// the list, and the output folder's browse button.
#include "shell/form1.h"

#include "platform/fakes/fake_platform.h"
#include "platform/linux/xdg_settings_store.h"
#include "shell/sample_files.h"
#include "shell/text_cipher.h"
#include "tests/support/test_environment.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace zentrope;

// ScrambleText adds each key byte to the matching text byte, starting the key over when it runs
// out, and folds any sum above 255 down by 255 so no byte can become zero; UnscrambleText must
// undo every case. Example: 'A' is 65 and 'l' is 108, giving 173, while a text byte of 255 with
// 'l' gives 363, folded to 108.
TEST(TextCipher, ScramblesByAddingTheKeyWithoutAZero)
{
    fakes::FakeClock clock;
    struct Case {
        std::string plain, key, scrambled;
    };
    const Case cases[] = {
        {"", "larkspur", ""},
        {"A", "l", std::string(1, char(65 + 108))},
        {"ABCDEFGHIJ", "ab", "\xA2\xA4\xA4\xA6\xA6\xA8\xA8\xAA\xAA\xAC"}, // the key starts again at n + 1
        {std::string(1, char(255 - 108)), "l", "\xFF"},                   // a sum of exactly 255 stays
        {std::string(1, char(256 - 108)), "l", "\x01"},                   // 256 becomes 1
        {"\xFF", "l", std::string(1, char(255 + 108 - 255))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrambleText(clock, c.plain, c.key), c.scrambled) << c.plain;
        EXPECT_EQ(UnscrambleText(clock, c.scrambled, c.key), c.plain) << c.plain;
    }
}

TEST(TextCipher, EveryByteRoundTripsThroughTheSettingsFile)
{
    fakes::FakeClock clock;
    std::string plain;
    // Every byte value but zero, then a path with multi-byte UTF-8 characters and the '|'
    // separator, so every possible sum with the key is exercised.
    for (int code = 1; code <= 255; ++code)
        plain += static_cast<char>(code);
    plain += "/home/j\xC3\xBCrgen/Samples/\xE6\x97\xA5\xE6\x9C\xAC.pub|/x|";
    const auto scrambled = ScrambleText(clock, plain, cipherKey);
    // The fold keeps each scrambled byte between 1 and 255, so no NUL appears although the text
    // covers every nonzero byte.
    EXPECT_EQ(scrambled.find('\0'), std::string::npos);
    // Written and read through the real XDG store rather than the fake, so the round trip also
    // covers how that store saves and loads these bytes.
    ASSERT_TRUE(XdgSettingsStore().write("Snapshot", scrambled).ok());
    EXPECT_EQ(UnscrambleText(clock, XdgSettingsStore().read("Snapshot", ""), cipherKey), plain);
}

TEST(TextCipher, YieldsOncePerCharacter)
{
    fakes::FakeClock clock;
    // FakeClock counts yields: one per UTF-8 character, not per byte, and the count carries over
    // between calls, so unscrambling the same text takes it from 4 to 8.
    const std::string text = "a\xC3\xBC\xE6\x97\xA5z"; // 4 characters, 7 bytes
    auto scrambled = ScrambleText(clock, text, cipherKey);
    EXPECT_EQ(clock.yields, 4);
    UnscrambleText(clock, scrambled, cipherKey);
    EXPECT_EQ(clock.yields, 8);
}

namespace {

// Each test gets a fresh temporary application folder; its Samples folder is where sample() writes
// files and what start-up captures into the Snapshot setting.
struct SampleFiles : ::testing::Test {
    SampleFiles()
    {
        // The fakes deliver their events to this form.
        fake.events = &form;
        fake.shell.application = test_support::makeTemporaryFolder("app");
        samples = fake.shell.application + "/Samples";
    }

    std::string sample(const std::string& name) { return test_support::writeFile(samples + "/" + name, "x"); }
    // Unscrambles the stored Snapshot; at() throws when the setting was never written, which fails
    // the test.
    std::vector<std::string> recorded()
    {
        fakes::FakeClock clock;
        return {UnscrambleText(clock, fake.settings.values.at("Snapshot"), cipherKey)};
    }

    fakes::FakePlatform fake;
    Form1 form{fake.platform};
    std::string samples;
};

} // namespace

TEST_F(SampleFiles, StartUpRecordsTheSamplesWhileSnapshotIsEmpty)
{
    const auto one = sample("one.pub");
    form.load();
    EXPECT_EQ(recorded(), std::vector<std::string>{one});

    // Recorded: a later start does not record again.
    sample("two.pub");
    // Snapshot already holds one path, so this start leaves it alone although two.pub now exists.
    form.load();
    EXPECT_EQ(recorded(), std::vector<std::string>{one});
}

TEST_F(SampleFiles, StartUpWithoutSamplesRecordsEmptyAndTriesAgainNextTime)
{
    // With no samples the capture writes an empty Snapshot, and an empty one counts as not yet
    // recorded.
    form.load();
    EXPECT_EQ(fake.settings.values.at("Snapshot"), "");
    const auto one = sample("one.pub");
    const auto two = sample(".hidden two.pub");
    form.load();
    auto list = recorded().front();
    // Paths are joined by '|' in the folder's listing order, which is not fixed, so either order
    // passes; the name starting with a dot is captured as well.
    EXPECT_TRUE(list == one + "|" + two || list == two + "|" + one) << list;
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(SampleFiles, AFailingCaptureIsReportedAtLine110AndStartUpGoesOn)
{
    // Every settings write fails, so Snapshot cannot be stored; the error is shown as a message
    // and load still goes on to set up the list.
    fake.settings.failWrites = true;
    form.load();
    ASSERT_FALSE(fake.dialogs.messages.empty());
    EXPECT_NE(fake.dialogs.messages[0].text.find("in Quorvane2021/08/31.Form1.Form_Load at line 110"), std::string::npos);
    EXPECT_EQ(fake.window.fileList().count(), 0);
    EXPECT_EQ(fake.window.list.columns, std::vector<std::string>{"Publisher File(s)"});
}

TEST_F(SampleFiles, LoadAddsExistingUnlistedSamplesOnceAndAsksEachTime)
{
    const auto one = sample("one.pub");
    const auto gone = sample("gone.pub");
    form.load();
    // Removed after the capture, so Snapshot still names it but Load Samples must skip it as
    // missing.
    std::filesystem::remove(gone);
    fake.window.list.append("/other.pub");
    // Answers are used in order: No for the first click, Yes for the second.
    fake.dialogs.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};

    form.clicked(PushButton::LoadSamples);
    // The second click finds one already listed and adds nothing, but still asks its question.
    form.clicked(PushButton::LoadSamples);

    EXPECT_EQ(fake.window.list.texts(), (std::vector<std::string>{"/other.pub", one}));
    ASSERT_EQ(fake.dialogs.messages.size(), 2u);
    for (const auto& message : fake.dialogs.messages) {
        EXPECT_EQ(message.text,
                  "Would you like this software to open the folder where these sample files are stored "
                  "(so that you can view them before working with them)?");
        EXPECT_EQ(message.buttons, MessageButtons::YesNo);
        EXPECT_EQ(message.icon, MessageIcon::None);
        EXPECT_EQ(message.title, "Zentrope");
    }
    // Only the Yes answer opens the Samples folder, passed with a trailing slash.
    EXPECT_EQ(fake.shell.opened, std::vector<std::string>{samples + "/"}); // the second answer only
}

TEST_F(SampleFiles, ASampleListedInAnotherLetterCaseIsStillAdded)
{
    const auto one = sample("one.pub");
    form.load();
    // The listed path differs from the sample's only in letter case; the match is exact, so the
    // sample is added as a second item.
    fake.window.list.append(fake.shell.application + "/SAMPLES/one.pub");
    fake.dialogs.messageAnswers = {MessageAnswer::No};
    form.clicked(PushButton::LoadSamples);
    EXPECT_EQ(fake.window.list.count(), 2);
    // itemText counts from 1, so 2 is the item Load Samples added.
    EXPECT_EQ(fake.window.list.itemText(2), one);
}

TEST_F(SampleFiles, MissingSnapshotReadsFalseAddsNothingAndStillAsks)
{
    fake.dialogs.messageAnswers = {MessageAnswer::Yes};
    // No load ran, so Snapshot is absent and nothing is added; the question is still asked and Yes
    // still opens the folder.
    form.clicked(PushButton::LoadSamples);
    EXPECT_EQ(fake.window.list.count(), 0);
    EXPECT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.shell.opened, std::vector<std::string>{samples + "/"});
}

// --- The output folder's "..." button ----------------------------------------

TEST_F(SampleFiles, BrowsingSetsTheBoxAndRemembersTheFolder)
{
    struct Case {
        std::string chosen, box;
    };
    // /srv/out is shown as /srv/out/ while / stays /; LastFolderDot keeps the folder as chosen and
    // is where the next dialog starts, while Location stores the box text.
    const Case cases[] = {{"/srv/out", "/srv/out/"}, {"/", "/"}};
    fake.settings.values["LastFolderDot"] = "/start";
    for (const auto& c : cases) {
        fake.dialogs.chosenFolders.push_back(c.chosen);
        form.clicked(PushButton::BrowseOutput);
        EXPECT_EQ(fake.window.outputFolderText(), c.box);
        EXPECT_EQ(fake.settings.values["LastFolderDot"], c.chosen);
        EXPECT_EQ(fake.settings.values["Location"], c.box);
    }
    ASSERT_EQ(fake.dialogs.folderRequests.size(), 2u);
    EXPECT_EQ(fake.dialogs.folderRequests[0].title, "Please select folder:");
    EXPECT_EQ(fake.dialogs.folderRequests[0].startFolder, "/start");
    EXPECT_EQ(fake.dialogs.folderRequests[1].startFolder, "/srv/out");
}

TEST_F(SampleFiles, CancellingTheBrowseChangesNothing)
{
    fake.window.setOutputFolderText("/typed/");
    // Earlier writes are cleared so only those made by the cancelled browse would count.
    fake.settings.writes.clear();
    // No chosen folder is queued, so the fake dialog reports a cancel; LastFolderDot was never
    // set, so the dialog starts at the empty string.
    form.clicked(PushButton::BrowseOutput);
    EXPECT_EQ(fake.dialogs.folderRequests.at(0).startFolder, "");
    EXPECT_EQ(fake.window.outputFolderText(), "/typed/");
    EXPECT_TRUE(fake.settings.writes.empty());
    EXPECT_TRUE(fake.dialogs.messages.empty());
}
