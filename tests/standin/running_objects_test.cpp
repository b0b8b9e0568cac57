// Instances of the real Publisher stand-in: how they are created, found,
// ended and killed, and the private folder they live in.
#include "export/is_installed.h"
#include "platform/fakes/fake_platform.h"
#include "platform/linux/running_object_table.h"
#include "platform/linux/runtime_folder.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/pdf_printer_contract.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include <csignal>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zentrope;
using namespace std::chrono_literals;
using test_support::listedPublisherProcesses;
using test_support::processExists;

namespace {

struct Instances : ::testing::Test {
    Instances() { test_support::registerStandIns(); }
    ~Instances() override { EXPECT_TRUE(listedPublisherProcesses().empty()); }

    /// The one listed instance; fails the test when there is not exactly one.
    pid_t onlyInstance()
    {
        auto pids = listedPublisherProcesses();
        EXPECT_EQ(pids.size(), 1u);
        return pids.empty() ? 0 : pids.front();
    }

    StandInAutomation automation{{2s, 2s, 2s, 10s}};
};

} // namespace

TEST_F(Instances, ARunningInstanceIsFoundAndEndsWithItsLastReference)
{
    // No instance exists yet, so getObject finds nothing.
    EXPECT_FALSE(automation.getObject(publisherProgId).ok());
    auto created = automation.createObject(publisherProgId);
    ASSERT_TRUE(created.ok()) << created.error().description;
    const pid_t pid = onlyInstance();

    auto attached = automation.getObject(publisherProgId);
    ASSERT_TRUE(attached.ok()) << attached.error().description;
    EXPECT_EQ(attached.value()->property("name").value(), "Microsoft Publisher");
    EXPECT_FALSE(attached.value()->property("version").ok());
    attached.value().reset();
    // attached was found through the table, not created, and releasing it must leave the instance
    // running.
    EXPECT_TRUE(processExists(pid)) << "an attached reference's release ended the instance";

    created.value().reset();
    // Releasing the creating reference, now the last one, ends the process; the check comes
    // straight after, so the release must already have ended it when it returns.
    EXPECT_FALSE(processExists(pid));
    EXPECT_FALSE(automation.getObject(publisherProgId).ok());
}

namespace {

// The table entry of a process that has ended, written into the folder;
// empty when no such process could be made.
std::string entryOfAnEndedProcess(const std::string& folder)
{
    // The child exits at once and waitpid reaps it, so its pid belongs to no running process when
    // the empty entry file is written.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    if (dead < 0 || waitpid(dead, nullptr, 0) != dead)
        return {};
    return test_support::writeFile(runningObjectEntryPath(folder, publisherProgId, dead), "");
}

} // namespace

TEST_F(Instances, EntriesOfDeadProcessesAreIgnoredAndRemoved)
{
    // value() throws if no private folder can be had, which fails the test.
    const auto folder = privateRuntimeFolder().value();
    const auto stale = entryOfAnEndedProcess(folder);
    ASSERT_FALSE(stale.empty());
    // A live process that does not listen there is passed over as well.
    const auto notListening = runningObjectEntryPath(folder, publisherProgId, getpid());
    test_support::writeFile(notListening, "");

    // Both entries are passed over, so no instance is found; the dead process's file is deleted on
    // the way, while the live one's is removed by the test itself.
    auto found = automation.getObject(publisherProgId);
    EXPECT_FALSE(found.ok());
    EXPECT_EQ(found.error().description, "No \"Publisher.Application\" is running.");
    EXPECT_FALSE(std::filesystem::exists(stale));
    std::filesystem::remove(notListening);
}

TEST_F(Instances, StartingAnInstanceRemovesTheEntriesThatDeadOnesLeft)
{
    const auto folder = privateRuntimeFolder().value();
    const auto stale = entryOfAnEndedProcess(folder);
    ASSERT_FALSE(stale.empty());

    // Creating an instance also clears entries left by dead processes; created is released when
    // the body ends, before the fixture checks the table.
    auto created = automation.createObject(publisherProgId);
    ASSERT_TRUE(created.ok()) << created.error().description;

    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(Instances, QuitEndsTheInstanceAndLaterCallsFail)
{
    auto app = automation.createObject(publisherProgId).value();
    const pid_t pid = onlyInstance();
    // quit returns once the process has ended, as the check right after requires; the handle then
    // reports "has ended" for any call.
    ASSERT_TRUE(app->quit());
    EXPECT_FALSE(processExists(pid));
    auto after = app->property("name");
    ASSERT_FALSE(after.ok());
    EXPECT_NE(after.error().description.find("has ended"), std::string::npos) << after.error().description;
}

TEST_F(Instances, ThePublisherCheckReleasesItsInstance)
{
    fakes::FakePlatform fake;
    Platform platform{fake.window,   fake.dialogs,  fake.shell, fake.files, fake.settings,
                      fake.registry, fake.printers, automation, fake.clock, fake.random};
    // The check must show no message on success and leave nothing running, so getObject and
    // IsPublisherRunning both find no instance afterwards.
    CheckPublisherInstalled(platform);
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_FALSE(automation.getObject(publisherProgId).ok());
    EXPECT_FALSE(IsPublisherRunning(platform));

    auto running = automation.createObject(publisherProgId);
    ASSERT_TRUE(running.ok());
    // IsPublisherRunning finds the listed instance that running keeps alive.
    EXPECT_TRUE(IsPublisherRunning(platform));
}

// Runs the killed-instance case on a document written by the test helpers and on one taken from a
// corpus; the skip macro ends the corpus case when no corpus is present.
struct InstancesWithAnyDocument : Instances, ::testing::WithParamInterface<test_support::SoundDocument> { };

TEST_P(InstancesWithAnyDocument, AnInstanceKilledBetweenCallsFailsEveryLaterCallClearly)
{
    ZENTROPE_SKIP_CORPUS_CASE_WITHOUT_CORPUS();
    auto app = automation.createObject(publisherProgId).value();
    const auto document = test_support::soundDocumentPath(GetParam(), test_support::makeTemporaryFolder("sound"));
    ASSERT_TRUE(app->open(document, false, true, 1));
    const pid_t pid = onlyInstance();
    ASSERT_EQ(kill(pid, SIGKILL), 0);

    // Two rounds show the failure stays the same once a call has seen the death; rfind at position
    // 0 checks the message starts with the expected text.
    for (int call = 0; call < 2; ++call) {
        auto publication = app->activeDocument();
        ASSERT_FALSE(publication.ok());
        EXPECT_EQ(publication.error().description.rfind(
                      "The Publisher instance working on \"" + document + "\" ended unexpectedly during ActiveDocument", 0),
                  0u)
            << publication.error().description;
    }
    // Waiting for the printer's word fails as well.
    EXPECT_FALSE(app->waitForPrintOutcome(10ms).ok());
    // The dead instance's entry is cleared from the table.
    EXPECT_TRUE(listedPublisherProcesses().empty());
}

INSTANTIATE_TEST_SUITE_P(Written, InstancesWithAnyDocument, ::testing::Values(test_support::SoundDocument::Written),
                         [](const auto& info) { return test_support::instantiationNameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(OnCorpus, InstancesWithAnyDocument, ::testing::Values(test_support::SoundDocument::Corpus),
                         [](const auto& info) { return test_support::instantiationNameOf(info.param); });

TEST_F(Instances, AnInstanceThatStopsAnsweringIsKilledAtTheDeadline)
{
    // The registered program greets and lists itself but never answers, so every call runs into
    // its deadline.
    test_support::registerPublisherProgram(ZENTROPE_SILENT_PUBLISHER);
    // Every deadline is 500 ms, so Open is given up after about half a second and the message
    // states it as 0.5 s.
    StandInAutomation quick{{500ms, 500ms, 500ms, 500ms}};
    auto app = quick.createObject(publisherProgId);
    ASSERT_TRUE(app.ok()) << app.error().description;
    const pid_t pid = onlyInstance();

    const auto started = std::chrono::steady_clock::now();
    auto opened = app.value()->open("/x/a.pub", false, true, 1);
    ASSERT_FALSE(opened.ok());
    // poll counts whole milliseconds, so the wait may end a fraction early.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 490ms);
    EXPECT_EQ(opened.error().description, "\"/x/a.pub\" did not answer within 0.5 s (Open); its Publisher instance was ended.");
    EXPECT_FALSE(processExists(pid));
    // The ended instance's handle fails every later call.
    EXPECT_FALSE(app.value()->property("name").ok());
}

// The document's time limit holds whatever each call's own deadline: the
// instance is ended, and the document named with the limit.
TEST_F(Instances, ADocumentPastItsTimeLimitIsStoppedBeforeTheCallsDeadline)
{
    test_support::registerPublisherProgram(ZENTROPE_SILENT_PUBLISHER);
    // Each call may wait 60 s, but the 700 ms document limit ends Open first; the bounds of 690 ms
    // and 30 s show which limit acted.
    AutomationDeadlines deadlines{60s, 60s, 60s, 60s};
    deadlines.document = 700ms;
    StandInAutomation limited{deadlines};
    auto app = limited.createObject(publisherProgId);
    ASSERT_TRUE(app.ok()) << app.error().description;
    const pid_t pid = onlyInstance();

    const auto started = std::chrono::steady_clock::now();
    auto opened = app.value()->open("/x/a.pub", false, true, 1);
    ASSERT_FALSE(opened.ok());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 690ms);
    EXPECT_LT(took, 30s);
    EXPECT_EQ(opened.error().description,
              "\"/x/a.pub\" was stopped: it took longer than 0.7 s, the time limit for one document; its Publisher instance was ended.");
    EXPECT_FALSE(processExists(pid));
}

TEST_F(Instances, AnInstanceKilledMidCallFailsThatCallAtOnce)
{
    test_support::registerPublisherProgram(ZENTROPE_SILENT_PUBLISHER);
    StandInAutomation patient{{60s, 60s, 60s, 60s}};
    auto app = patient.createObject(publisherProgId);
    ASSERT_TRUE(app.ok()) << app.error().description;
    const pid_t pid = onlyInstance();

    // open runs on another thread so this one can kill the instance while the call is still
    // waiting.
    auto call = std::async(std::launch::async, [&] { return app.value()->open("/x/a.pub", false, true, 1); });
    ASSERT_EQ(call.wait_for(300ms), std::future_status::timeout) << "the call returned without an answer";
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // With 60 s deadlines, a return within 5 s shows the call noticed the death rather than
    // running out its time.
    ASSERT_EQ(call.wait_for(5s), std::future_status::ready) << "the call still waits for a dead instance";
    auto opened = call.get();
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().description.rfind("The Publisher instance working on \"/x/a.pub\" ended unexpectedly during Open", 0), 0u)
        << opened.error().description;
    // The killed stand-in cannot remove its own entry; the table ignores it.
    EXPECT_TRUE(listedPublisherProcesses().empty());
}

TEST_F(Instances, AMissingOrBrokenStandInIsNotInstalled)
{
    const auto folder = test_support::makeTemporaryFolder("programs");
    const auto notExecutable = test_support::writeFile(folder + "/not-executable", "#!/bin/sh\n");
    const auto neverGreets = test_support::writeFile(folder + "/never-greets", "#!/bin/sh\nexec sleep 30\n");
    ASSERT_EQ(chmod(neverGreets.c_str(), 0755), 0);
    struct Case {
        std::string program;
        const char* reason;
    };
    // Each program fails at a different step: none registered, a path that does not exist, a
    // script that cannot be run, a program that exits at once, and one that runs but never greets
    // within 500 ms.
    const Case cases[] = {
        {"", "no program is registered"},     {folder + "/absent", "cannot be run"},        {notExecutable, "cannot be run"},
        {"/bin/false", "ended unexpectedly"}, {neverGreets, "did not answer within 0.5 s"},
    };
    StandInAutomation quick{{500ms, 500ms, 500ms, 500ms}};
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.program);
        test_support::registerPublisherProgram(scenario.program);
        auto app = quick.createObject(publisherProgId);
        ASSERT_FALSE(app.ok());
        // Whatever the cause, the message begins with the not-installed text and then names the
        // reason.
        EXPECT_EQ(app.error().description.rfind("\"Publisher.Application\" is not installed: ", 0), 0u) << app.error().description;
        EXPECT_NE(app.error().description.find(scenario.reason), std::string::npos) << app.error().description;
    }
}

TEST(RuntimeFolder, IsRefusedUnlessPrivateToThisUser)
{
    const auto base = test_support::makeTemporaryFolder("runtime");
    // A missing folder is created, and with mode 0700.
    ASSERT_TRUE(checkedPrivateFolder(base + "/fresh").ok());
    struct stat created { };
    ASSERT_EQ(stat((base + "/fresh").c_str(), &created), 0);
    EXPECT_EQ(created.st_mode & 0777, 0700u);

    const auto open = base + "/open";
    std::filesystem::create_directory(open);
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    const auto link = base + "/link";
    std::filesystem::create_directory_symlink(base + "/fresh", link);
    const auto notFolder = test_support::writeFile(base + "/file", "");
    std::string foreign = base + "/foreign";
    // As root, a folder is made and handed to another uid and gid so its owner differs from the
    // test's; chown needs root for that.
    if (geteuid() == 0) {
        std::filesystem::create_directory(foreign);
        ASSERT_EQ(chmod(foreign.c_str(), 0700), 0);
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    } else {
        foreign = "/"; // owned by root, whoever else runs the tests
    }
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& scenario :
         {Case{open, "mode must be 0700"}, Case{link, "not a folder"}, Case{notFolder, "not a folder"}, Case{foreign, "another user"}}) {
        SCOPED_TRACE(scenario.path);
        auto checked = checkedPrivateFolder(scenario.path);
        ASSERT_FALSE(checked.ok());
        EXPECT_NE(checked.error().description.find(scenario.reason), std::string::npos) << checked.error().description;
    }
}

TEST(RuntimeFolder, AMissingSessionFolderIsNotCreatedAndTheCacheFolderServes)
{
    const auto missing = test_support::makeTemporaryFolder("session") + "/run/user/1000";
    // The session folder is set to a path whose parents do not exist.
    setenv("XDG_RUNTIME_DIR", missing.c_str(), 1);
    auto folder = privateRuntimeFolder();
    // Unset before the asserts, so a failure cannot leave the variable set for later tests.
    unsetenv("XDG_RUNTIME_DIR");

    ASSERT_TRUE(folder.ok()) << folder.error().description;
    // The fallback is Kestrelon/runtime under XDG_CACHE_HOME.
    EXPECT_EQ(folder.value(), std::string(std::getenv("XDG_CACHE_HOME")) + "/Kestrelon/runtime");
    // The missing folder's parent is checked too, so no part of the session path was created.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(missing).parent_path()));
}

TEST_F(Instances, NoInstanceStartsWhileTheRuntimeFolderIsNotPrivate)
{
    const auto folder = privateRuntimeFolder().value();
    // 0770 opens the folder to the group, which the private-folder check refuses.
    ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
    auto app = automation.createObject(publisherProgId);
    auto found = automation.getObject(publisherProgId);
    // The mode is restored before any assert, since a failing assert returns early and would leave
    // the folder unusable for the tests after it.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    ASSERT_FALSE(app.ok());
    EXPECT_NE(app.error().description.find("cannot be used"), std::string::npos) << app.error().description;
    ASSERT_FALSE(found.ok());
    EXPECT_NE(found.error().description.find("cannot be used"), std::string::npos) << found.error().description;
}
