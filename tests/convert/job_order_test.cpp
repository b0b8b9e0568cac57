// The workers take the largest documents first; the rest of the order holds.
#include "convert/job_order.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace zentrope;

namespace {

// Collects only the source paths, in order, so a case can compare the order that largestFirst
// returns.
std::vector<std::string> sourcesOf(const std::vector<ConversionJob>& jobs)
{
    std::vector<std::string> sources;
    for (const auto& job : jobs)
        sources.push_back(job.source);
    return sources;
}

// Each listed source must have an entry in sizes, because the size function looks it up with at()
// and would throw on a source that is missing; nullopt stands for a size that is not known.
struct OrderCase {
    const char* name;
    std::map<std::string, std::optional<std::uintmax_t>> sizes;
    std::vector<std::string> listed;
    std::vector<std::string> expected;
};

class LargestFirst : public testing::TestWithParam<OrderCase> { };

TEST_P(LargestFirst, OrdersTheJobs)
{
    const auto& sample = GetParam();
    std::vector<ConversionJob> jobs;
    for (const auto& source : sample.listed)
        jobs.push_back({source, source + ".pdf"});
    // The lambda captures the case by reference, so largestFirst reads each size from the case's
    // own map.
    const auto ordered = largestFirst(jobs, [&](const std::string& path) { return sample.sizes.at(path); });
    EXPECT_EQ(sourcesOf(ordered), sample.expected);
    for (const auto& job : ordered)
        EXPECT_EQ(job.output, job.source + ".pdf") << "a job keeps its own output";
}

// BySize gives b (300), c (20), a (10). EqualSizesKeepTheirOrder puts c (9) first, then a, b, d,
// all of size 5, in their listed order. UnknownSizesLast puts d (7), then b, whose known 0 still
// comes before unknown sizes, then a and c in listed order. None gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Jobs, LargestFirst,
    testing::Values(
        OrderCase{"BySize", {{"a", 10}, {"b", 300}, {"c", 20}}, {"a", "b", "c"}, {"b", "c", "a"}},
        OrderCase{"EqualSizesKeepTheirOrder", {{"a", 5}, {"b", 5}, {"c", 9}, {"d", 5}}, {"a", "b", "c", "d"}, {"c", "a", "b", "d"}},
        OrderCase{
            "UnknownSizesLast", {{"a", std::nullopt}, {"b", 0}, {"c", std::nullopt}, {"d", 7}}, {"a", "b", "c", "d"}, {"d", "b", "a", "c"}},
        OrderCase{"None", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileSizeOnDisk, ReadsTheSizeOrNone)
{
    const auto path = testing::TempDir() + "job_order_size.pub";
    // Writing in binary mode means no newline translation, so the file holds exactly 1234 bytes.
    std::ofstream(path, std::ios::binary) << std::string(1234, 'x');
    EXPECT_EQ(fileSizeOnDisk(path), std::optional<std::uintmax_t>(1234));
    // A path that does not exist yields nullopt and does not throw.
    EXPECT_EQ(fileSizeOnDisk(path + ".missing"), std::nullopt);
}

} // namespace
