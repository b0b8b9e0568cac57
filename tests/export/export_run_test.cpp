// The export run on fakes: its early ends, progress, naming, failures and the
// events that can reach it while it yields.
#include "export/export_run.h"

#include "platform/fakes/fake_platform.h"
#include "tests/support/test_environment.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// The fixture lists the printer under its exact name and makes every print report success for the
// document it was given. It also points the window at a fresh temporary output folder, written
// with a trailing separator.
struct ExportRunTest : ::testing::Test {
    ExportRunTest()
    {
        fake.printers.names = {"Kestrelon PDF Writer"};
        fake.publisher.printOutcome = [](const std::string& document) {
            return std::optional<PrintOutcome>(PrintOutcome{true, document, {}, {}, {}});
        };
        outputFolder = test_support::makeTemporaryFolder("out");
        // The trailing separator is kept here on purpose. Another test sets the folder without
        // one, and both must produce folder + "/name.pdf".
        fake.window.setOutputFolderText(outputFolder + "/");
    }

    void add(std::initializer_list<std::string> paths)
    {
        for (const auto& path : paths)
            fake.window.list.append(path);
    }

    // Keeps the lines of the call log that start with prefix. Calling rfind(prefix, 0) can only
    // match at position 0, so it acts as a starts-with test.
    std::vector<std::string> logged(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        std::copy_if(fake.log.begin(), fake.log.end(), std::back_inserter(lines),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return lines;
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : fake.dialogs.messages)
            texts.push_back(shown.text);
        return texts;
    }

    // Every call shares the fixture's state, so nested or repeated clicks see the same
    // ExportRunning flag.
    void run() { PushButton2_Click(fake.platform, state); }

    fakes::FakePlatform fake;
    ExportState state;
    std::string outputFolder;
};

} // namespace

// Three early exits: an empty list, a folder that does not exist, and empty folder text. Each must
// show exactly one plain message and change nothing else: no pointer, no progress, no publisher
// instance, and the running flag cleared.
TEST_F(ExportRunTest, EndsEarlyWithItsMessageAndTouchesNothing)
{
    struct Case {
        std::vector<std::string> items;
        std::string folder;
        std::string message;
    };
    const Case cases[] = {
        {{}, "/", "No files added."},
        {{"/docs/a.pub"}, "/no/such/folder/", "Folder does not exist. Please select another folder."},
        {{"/docs/a.pub"}, "", "Folder does not exist. Please select another folder."},
    };
    for (const auto& testCase : cases) {
        // Each case builds its own platform and state, so the fixture's printer, folder and list
        // do not leak into these cases.
        fakes::FakePlatform local;
        for (const auto& item : testCase.items)
            local.window.list.append(item);
        local.window.setOutputFolderText(testCase.folder);
        ExportState localState;
        PushButton2_Click(local.platform, localState);
        ASSERT_EQ(local.dialogs.messages.size(), 1u);
        EXPECT_EQ(local.dialogs.messages[0].text, testCase.message);
        EXPECT_EQ(local.dialogs.messages[0].icon, MessageIcon::None);
        EXPECT_TRUE(local.window.pointerHistory.empty());
        EXPECT_TRUE(local.window.progressValues.empty());
        EXPECT_EQ(local.publisher.instancesCreated, 0);
        EXPECT_FALSE(localState.ExportRunning);
    }
}

TEST_F(ExportRunTest, ProgressShowsEachDocumentsShareThenResets)
{
    struct Case {
        int documents;
        std::vector<int> values;
    };
    // Each value is a document's share of the total, truncated. With 3 documents, 100/3 = 33.3
    // gives 33 and 200/3 = 66.6 gives 66. After the last document the bar drops back to 0.
    const Case cases[] = {{4, {25, 50, 75, 100, 0}}, {3, {33, 66, 100, 0}}, {1, {100, 0}}};
    for (const auto& testCase : cases) {
        fakes::FakePlatform local;
        // Borrows the fixture's always-succeeding print outcome, because a fresh platform would
        // not have it.
        local.publisher.printOutcome = fake.publisher.printOutcome;
        local.window.setOutputFolderText(outputFolder);
        for (int i = 1; i <= testCase.documents; ++i)
            local.window.list.append("/docs/d" + std::to_string(i) + ".pub");
        ExportState localState;
        PushButton2_Click(local.platform, localState);
        EXPECT_EQ(local.window.progressValues, testCase.values);
        EXPECT_EQ(local.window.progressText(), "Progress Bar");
        EXPECT_EQ(local.window.pointer(), MousePointer::Default);
        EXPECT_EQ(local.dialogs.messages.size(), 1u);
        EXPECT_EQ(local.dialogs.messages.back().text, "Done.");
    }
}

TEST_F(ExportRunTest, EachDocumentIsOpenedPrintedToItsPdfAndEnded)
{
    // report.final.pub keeps its inner dot and loses only the last extension. noext has no
    // extension, so .pdf is simply appended.
    add({"/docs/report.pub", "/docs/other/report.final.pub", "/docs/noext"});
    fake.window.setOutputFolderText(outputFolder); // no trailing separator
    std::vector<std::string> progressTexts;
    // The clock calls this hook whenever the run yields. It records the progress text, which names
    // only the file, not its folder.
    fake.clock.onYield = [&] { progressTexts.push_back(fake.window.progressText()); };
    run();
    EXPECT_EQ(logged("Open "),
              (std::vector<std::string>{"Open /docs/report.pub false true 1", "Open /docs/other/report.final.pub false true 1",
                                        "Open /docs/noext false true 1"}));
    EXPECT_EQ(logged("RegSetValue OutputFile"),
              (std::vector<std::string>{"RegSetValue OutputFile=" + outputFolder + "/report.pdf",
                                        "RegSetValue OutputFile=" + outputFolder + "/report.final.pdf",
                                        "RegSetValue OutputFile=" + outputFolder + "/noext.pdf"}));
    // Each document gets its own instance, which is quit afterwards, and no instance is left
    // alive.
    EXPECT_EQ(logged("Quit").size(), 3u);
    EXPECT_EQ(fake.publisher.instancesCreated, 3);
    EXPECT_EQ(fake.publisher.instancesAlive, 0);
    ASSERT_FALSE(progressTexts.empty());
    EXPECT_EQ(progressTexts.front(), "Processing: report.pub");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Done."});
}

TEST_F(ExportRunTest, DocumentsOfTheSameNameGetDistinctPdfsInListOrder)
{
    // Names are claimed in list order. report.PUB maps to the same report.pdf, so it becomes
    // "(3)". Listing the same path twice still yields two separate PDFs.
    add({"/a/report.pub", "/b/report.pub", "/c/report.PUB", "/a/report.pub"});
    run();
    EXPECT_EQ(logged("RegSetValue OutputFile"),
              (std::vector<std::string>{"RegSetValue OutputFile=" + outputFolder + "/report.pdf",
                                        "RegSetValue OutputFile=" + outputFolder + "/report (2).pdf",
                                        "RegSetValue OutputFile=" + outputFolder + "/report (3).pdf",
                                        "RegSetValue OutputFile=" + outputFolder + "/report (4).pdf"}));
}

TEST_F(ExportRunTest, FailedOpenIsReportedOnceAndItsPrintWaitAndQuitAreSkipped)
{
    add({"/docs/a.pub", "/docs/broken.pub", "/docs/c.pub"});
    // Opening this document fails with the given text. The other two documents are still
    // converted, and Done follows.
    fake.publisher.unopenable["/docs/broken.pub"] = "\"/docs/broken.pub\" cannot be opened: it is not a Publisher document.";
    run();
    auto texts = messageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"/docs/broken.pub\" cannot be opened"), std::string::npos);
    EXPECT_NE(texts[0].find("in Quorvane2021/08/31.Form1.PushButton2_Click at line 144"), std::string::npos);
    EXPECT_EQ(texts[1], "Done.");
    // Two prints, two quits: the first document's instance is never used again.
    EXPECT_EQ(logged("PrintOut").size(), 2u);
    EXPECT_EQ(logged("Quit").size(), 2u);
    EXPECT_EQ(logged("RegSetValue OutputFile"),
              (std::vector<std::string>{"RegSetValue OutputFile=" + outputFolder + "/a.pdf",
                                        "RegSetValue OutputFile=" + outputFolder + "/c.pdf"}));
}

TEST_F(ExportRunTest, PrinterFailureIsReportedNamingTheDocumentAndTheRunGoesOn)
{
    add({"/docs/a.pub", "/docs/b.pub"});
    // Only a.pub's print reports failure with a reason. The message names the document and that
    // reason, and both instances are still quit.
    fake.publisher.printOutcome = [](const std::string& document) {
        if (document == "/docs/a.pub")
            return std::optional<PrintOutcome>(PrintOutcome{false, {}, "the disk is full", {}, {}});
        return std::optional<PrintOutcome>(PrintOutcome{true, document, {}, {}, {}});
    };
    run();
    auto texts = messageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"/docs/a.pub\" was not converted: the disk is full"), std::string::npos);
    EXPECT_NE(texts[0].find("at line 152"), std::string::npos);
    EXPECT_EQ(texts[1], "Done.");
    EXPECT_EQ(logged("Quit").size(), 2u);
}

TEST_F(ExportRunTest, FontsThePrinterLackedAreToldOnceForTheRunBeforeDone)
{
    add({"/docs/a.pub", "/docs/b.pub", "/docs/c.pub"});
    // a lacks Pristina, b lacks Pristina and Century Gothic, and c lacks none. The run reports the
    // union once, sorted and without duplicates, so Century Gothic comes before Pristina, the
    // reverse of the order the fonts were first met.
    fake.publisher.printOutcome = [](const std::string& document) {
        std::vector<std::string> missing;
        if (document != "/docs/c.pub")
            missing.push_back("Pristina");
        if (document == "/docs/b.pub")
            missing.push_back("Century Gothic");
        return std::optional<PrintOutcome>(PrintOutcome{true, document, {}, missing, {}});
    };
    run();
    EXPECT_EQ(
        messageTexts(),
        (std::vector<std::string>{"Fonts missing on this machine (other faces stood in for them): Century Gothic, Pristina.", "Done."}));
    // The progress text is reset only after the font message.
    EXPECT_EQ(fake.window.progressText(), "Progress Bar");

    // The next run tells only its own.
    fake.dialogs.messages.clear();
    fake.publisher.printOutcome = [](const std::string& document) {
        return std::optional<PrintOutcome>(PrintOutcome{true, document, {}, {}, {}});
    };
    run();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Done."});
}

TEST_F(ExportRunTest, PicturesLeftOutAreToldForEachDocumentInOneMessageBeforeDone)
{
    add({"/docs/a.pub", "/docs/b.pub", "/docs/c.pub"});
    // a and c each leave out a picture and b leaves out none. The result is one message with one
    // line per affected document, joined by a newline, shown before Done.
    fake.publisher.printOutcome = [](const std::string& document) {
        std::vector<std::string> leftOut;
        if (document != "/docs/b.pub")
            leftOut.push_back("page 1: a picture of 12 bytes (image/png)");
        return std::optional<PrintOutcome>(PrintOutcome{true, document, {}, {}, leftOut});
    };
    run();
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{
                  "\"/docs/a.pub\" was converted without the pictures of it that cannot be decoded: page 1: a picture of 12 bytes (image/png).\n"
                  "\"/docs/c.pub\" was converted without the pictures of it that cannot be decoded: page 1: a picture of 12 bytes (image/png).",
                  "Done."}));
}

TEST_F(ExportRunTest, FailedPrintIsReportedOnceAndItsWaitIsSkipped)
{
    add({"/docs/a.pub", "/docs/b.pub"});
    // Every PrintOut call fails, so each document produces one error message and both are followed
    // by Done.
    fake.publisher.failures["printOut"] = "The printer is not ready.";
    run();
    auto texts = messageTexts();
    ASSERT_EQ(texts.size(), 3u);
    for (int document = 0; document < 2; ++document) {
        EXPECT_NE(texts[document].find("The printer is not ready."), std::string::npos);
        EXPECT_NE(texts[document].find("in Quorvane2021/08/31.Publisher1.PrintPDFByAppAndFilename at line 126"), std::string::npos);
    }
    EXPECT_EQ(texts[2], "Done.");
    // No one-second wait after a print that never reached the printer.
    EXPECT_LT(fake.clock.now - 36000, 0.5);
    EXPECT_EQ(logged("Quit").size(), 2u);
}

TEST_F(ExportRunTest, SecondClickDuringTheRunIsIgnored)
{
    add({"/docs/a.pub", "/docs/b.pub"});
    int clicks = 0;
    // The hook clicks again up to three times while the run yields. The ExportRunning flag turns
    // those clicks into no-ops, so there are two instances and a single Done.
    fake.clock.onYield = [&] {
        if (clicks++ < 3)
            run();
    };
    run();
    EXPECT_EQ(fake.publisher.instancesCreated, 2);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Done."});
    EXPECT_FALSE(state.ExportRunning);
}

TEST_F(ExportRunTest, RunningPublisherQuestionDecidesWhetherTheRunStarts)
{
    // With Publisher reported running, the answer No stops the run before any object is created,
    // and the pointer, progress and flag stay untouched.
    fake.publisher.running = true;
    add({"/docs/a.pub"});
    fake.dialogs.messageAnswers = {MessageAnswer::No};
    run();
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(logged("CreateObject").empty());
    EXPECT_TRUE(fake.window.pointerHistory.empty());
    EXPECT_TRUE(fake.window.progressValues.empty());
    EXPECT_FALSE(state.ExportRunning);

    // The same state answered Yes goes on to create the object and finish.
    fake.dialogs.messageAnswers = {MessageAnswer::Yes};
    run();
    EXPECT_EQ(logged("CreateObject").size(), 1u);
    EXPECT_EQ(fake.dialogs.messages.back().text, "Done.");
}

TEST_F(ExportRunTest, ListShrinkingDuringTheRunEndsItAtTheNewEnd)
{
    add({"/docs/a.pub", "/docs/b.pub", "/docs/c.pub", "/docs/d.pub"});
    bool cleared = false;
    // Fires once, after the first print and before its instance quits.
    fake.clock.onYield = [&] {
        // While the first document's PDF is awaited.
        if (!cleared && logged("PrintOut").size() == 1 && logged("Quit").empty()) {
            // The list's indices count from one. Removing 4, 3 and then 2, from the end, keeps
            // each index valid and leaves only the first document.
            fake.window.list.remove(4);
            fake.window.list.remove(3);
            fake.window.list.remove(2);
            cleared = true;
        }
    };
    run();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(logged("Open "), std::vector<std::string>{"Open /docs/a.pub false true 1"});
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Done."});
}

TEST_F(ExportRunTest, TemporariesThatDeadPrintersLeftInTheOutputFolderAreRemovedAtTheStart)
{
    // A temporary named like the run's own partial outputs, next to an unrelated file that must
    // survive.
    const auto leftover = test_support::writeFile(outputFolder + "/.zentrope-Ab12Cd.part", "half a PDF");
    const std::timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    // Backdates the leftover's access and modification times by an hour. Flags of 0 make utimensat
    // follow symlinks.
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), hourAgo, 0), 0);
    const auto othersFile = test_support::writeFile(outputFolder + "/notes.txt", "kept");
    add({"/docs/report.pub"});

    run();

    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(othersFile));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Done."});
}
