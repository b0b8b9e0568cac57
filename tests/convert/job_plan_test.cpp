// The PDF each document becomes, by one rule over the sorted list: the same
// names whatever order the documents were found in, flat or as a tree.
#include "convert/job_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace zentrope;

namespace {

using Outputs = std::map<std::string, std::string>; // document -> PDF

// The map is keyed by source, so two plans compare equal whatever order their jobs come in.
Outputs outputsOf(const std::vector<ConversionJob>& jobs)
{
    Outputs outputs;
    for (const auto& job : jobs)
        outputs[job.source] = job.output;
    return outputs;
}

// With keepTree, the part of a path below the second field of its FoundDocument is kept under
// /out. An empty second field keeps only the file name.
struct PlanCase {
    const char* name;
    std::vector<FoundDocument> documents;
    bool keepTree;
    Outputs expected;
};

// Sorted by path, alpha, middle and zeta get report, report (2) and report (3). "report.PUB" sorts
// before "report.pub" because 'P' (0x50) is below 'p' (0x70), so it takes the plain name, and
// folder b starts its own count. Two roots can meet at /out/x/doc, so the second gets (2). In
// BytesSortUnsigned, 0xC3 compared unsigned is above 'e' (0x65), so cafe comes first.
const PlanCase planCases[] = {
    {"OneNameInThreeFoldersNumberedInPathOrder",
     {{"/in/zeta/report.pub", "/in"}, {"/in/alpha/report.pub", "/in"}, {"/in/middle/report.pub", "/in"}},
     false,
     {{"/in/alpha/report.pub", "/out/report.pdf"},
      {"/in/middle/report.pub", "/out/report (2).pdf"},
      {"/in/zeta/report.pub", "/out/report (3).pdf"}}},
    {"TreeKeepsFoldersBelowTheirRoot",
     {{"/in/a/b/report.pub", "/in"}, {"/in/top.pub", "/in"}, {"/elsewhere/given.pub", ""}},
     true,
     {{"/in/a/b/report.pub", "/out/a/b/report.pdf"}, {"/in/top.pub", "/out/top.pdf"}, {"/elsewhere/given.pub", "/out/given.pdf"}}},
    {"TreeNumbersOnlyWithinOneFolder",
     {{"/in/a/report.pub", "/in"}, {"/in/a/report.PUB", "/in"}, {"/in/b/report.pub", "/in"}},
     true,
     {{"/in/a/report.PUB", "/out/a/report.pdf"}, {"/in/a/report.pub", "/out/a/report (2).pdf"}, {"/in/b/report.pub", "/out/b/report.pdf"}}},
    {"TreeRootsOfTwoFolderArguments",
     {{"/one/x/doc.pub", "/one"}, {"/two/x/doc.pub", "/two"}},
     true,
     {{"/one/x/doc.pub", "/out/x/doc.pdf"}, {"/two/x/doc.pub", "/out/x/doc (2).pdf"}}},
    {"BytesSortUnsigned",
     {{"/in/caf\xc3\xa9/a.pub", "/in"}, {"/in/cafe/a.pub", "/in"}},
     false,
     {{"/in/cafe/a.pub", "/out/a.pdf"}, {"/in/caf\xc3\xa9/a.pub", "/out/a (2).pdf"}}},
};

// Lets gtest name a failing case by its name instead of dumping the documents' bytes.
void PrintTo(const PlanCase& planCase, std::ostream* stream)
{
    *stream << planCase.name;
}

class JobPlan : public ::testing::TestWithParam<PlanCase> { };

TEST_P(JobPlan, NamesByTheSortedListWhateverTheOrderFound)
{
    auto documents = GetParam().documents;
    // next_permutation stops once it reaches the last ordering, so starting sorted visits every
    // order of the documents (3! = 6 for three).
    std::sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    do {
        const auto jobs = planJobs(documents, "/out", GetParam().keepTree);
        EXPECT_EQ(outputsOf(jobs), GetParam().expected);
        // Whatever order the documents come in, the jobs come out sorted by source.
        EXPECT_TRUE(std::is_sorted(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.source < b.source; }));
    } while (std::next_permutation(documents.begin(), documents.end(), [](const auto& a, const auto& b) { return a.path < b.path; }));
}

INSTANTIATE_TEST_SUITE_P(Plans, JobPlan, ::testing::ValuesIn(planCases), [](const auto& info) { return std::string(info.param.name); });

TEST(ListedDocuments, OneALineOrNulSeparatedMadeAbsolute)
{
    // The empty line is dropped, the space in "c d.pub" is kept, and relative paths are joined to
    // "/here".
    std::istringstream lines("a.pub\n/abs/b.pub\n\nsub/c d.pub\n");
    std::vector<std::string> paths;
    for (const auto& document : listedDocuments(lines, false, "/here"))
        paths.push_back(document.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/here/a.pub", "/abs/b.pub", "/here/sub/c d.pub"}));

    // The length 15 is needed because the literal holds NULs, and the string would otherwise end
    // at the first one. Separated by NUL, a newline stays inside a name.
    std::istringstream nulSeparated(std::string("x\ny.pub\0/z.pub\0", 15));
    paths.clear();
    for (const auto& document : listedDocuments(nulSeparated, true, "/here"))
        paths.push_back(document.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/here/x\ny.pub", "/z.pub"}));
}

} // namespace
