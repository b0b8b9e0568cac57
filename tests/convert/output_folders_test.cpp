// The output folders checked before any document starts: made where
// missing, and a folder that takes no PDF holding back its own documents
// only, each such folder with one reason.
#include "convert/output_folders.h"
#include "core/replacing_file.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zentrope;
using namespace zentrope::test_support;

namespace {

// Reduces the jobs to their source paths, in order, so each expectation compares only which
// documents ended up in which group.
std::vector<std::string> sourcesOf(const std::vector<ConversionJob>& jobs)
{
    std::vector<std::string> sources;
    for (const auto& job : jobs)
        sources.push_back(job.source);
    return sources;
}

// A regular file sits where the folder "plain" should be, so no folder at or below it can be made.
// Documents a (a missing nested folder) and c (the root itself) stay writable. b and d share one
// entry for "plain", and e gets its own entry for "plain/inner".
TEST(OutputFolders, AFolderThatCannotBeMadeHoldsBackOnlyItsOwnDocuments)
{
    const auto root = makeTemporaryFolder("output-folders");
    // Creates a regular file, not a folder, at the path the outputs of b, d and e need as a
    // folder.
    writeFile(root + "/plain", "a file where a folder should be");
    const std::vector<ConversionJob> jobs{
        {"/in/a.pub", root + "/made/below/a.pdf"}, {"/in/b.pub", root + "/plain/b.pdf"},       {"/in/c.pub", root + "/c.pdf"},
        {"/in/d.pub", root + "/plain/d.pdf"},      {"/in/e.pub", root + "/plain/inner/e.pdf"},
    };

    const auto check = prepareOutputFolders(jobs);

    EXPECT_EQ(sourcesOf(check.writable), (std::vector<std::string>{"/in/a.pub", "/in/c.pub"}));
    // The check also creates missing folders, including several levels at once.
    EXPECT_TRUE(std::filesystem::is_directory(root + "/made/below"));
    ASSERT_EQ(check.unwritable.size(), 2u);
    EXPECT_EQ(check.unwritable[0].folder, root + "/plain");
    EXPECT_EQ(sourcesOf(check.unwritable[0].jobs), (std::vector<std::string>{"/in/b.pub", "/in/d.pub"}));
    EXPECT_EQ(check.unwritable[0].reason, "The output folder \"" + root + "/plain\" cannot be made: Not a directory.");
    EXPECT_EQ(check.unwritable[1].folder, root + "/plain/inner");
    EXPECT_EQ(sourcesOf(check.unwritable[1].jobs), (std::vector<std::string>{"/in/e.pub"}));
    // For the inner folder only the part naming the folder is pinned, so the exact cause text is
    // left free.
    EXPECT_NE(check.unwritable[1].reason.find("\"" + root + "/plain/inner\" cannot be made: "), std::string::npos)
        << check.unwritable[1].reason;
}

// The write trial inside the check must remove whatever it created, so the folder it tested is
// empty afterwards.
TEST(OutputFolders, TheTrialLeavesNoFileBehind)
{
    const auto root = makeTemporaryFolder("output-folders");

    const auto check = prepareOutputFolders({{"/in/a.pub", root + "/a.pdf"}});

    EXPECT_EQ(check.writable.size(), 1u);
    EXPECT_TRUE(check.unwritable.empty());
    EXPECT_TRUE(std::filesystem::is_empty(root));
}

TEST(OutputFolders, ATemporaryCannotBeMadeInAMissingFolder)
{
    // The folder does not exist, so the trial fails with the system's message followed by a
    // period.
    const auto tried = temporaryCanBeMadeIn(makeTemporaryFolder("output-folders") + "/missing");
    ASSERT_FALSE(tried.ok());
    EXPECT_EQ(tried.error().description, "No such file or directory.");
}

} // namespace
