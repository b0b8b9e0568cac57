// A worker's Publisher instance is replaced after its number of documents and
// when its resident memory passes the limit, and a document that kills the
// instance fails alone while the next one goes on with a fresh instance.
#include "convert/conversion_worker.h"
#include "platform/fakes/fake_automation.h"
#include "platform/fakes/fake_services.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zentrope;
using namespace zentrope::fakes;

namespace {

// One row of the recycling table: the worker converts `documents` documents under the two limits,
// and the fake script's count of instances it created must equal expectedInstances.
struct RecycleCase {
    const char* name;
    int documents;           // through the worker
    int limitDocuments;      // --recycle-after
    // Every call of the memory reader answers this same size, so whether it passes limitBytes is
    // the same after every document.
    long long residentBytes; // what every instance reports between documents
    long long limitBytes;    // --max-memory
    int expectedInstances;
};

// Worked rows: 5 documents with a limit of 2 use instances for documents 1–2, 3–4 and 5, so 3 in
// all; at 900 MB against 800 MB the limit is passed after every document, so each of the 3
// documents gets its own instance; at exactly 800 MB it is not passed, so one instance serves all
// 3.
const RecycleCase recycleCases[] = {
    {"OneInstanceWithinTheLimits", 5, 300, 100 << 20, 3072LL << 20, 1},
    {"ReplacedAfterEveryTwoDocuments", 5, 2, 100 << 20, 3072LL << 20, 3},
    {"ReplacedAfterEachDocument", 4, 1, 100 << 20, 3072LL << 20, 4},
    {"ReplacedWhenItsMemoryPassesTheLimit", 3, 300, 900LL << 20, 800LL << 20, 3},
    {"KeptAtExactlyTheLimit", 3, 300, 800LL << 20, 800LL << 20, 1},
};

// Lets gtest print a row by its name rather than its bytes.
void PrintTo(const RecycleCase& recycleCase, std::ostream* stream)
{
    *stream << recycleCase.name;
}

class InstanceRecycling : public ::testing::TestWithParam<RecycleCase> { };

TEST_P(InstanceRecycling, ReplacesTheInstancePastItsLimits)
{
    CallLog log;
    FakePublisherScript script;
    // Every print succeeds, so any new instance is due to the limits alone.
    script.printOutcome = [](const std::string& document) { return PrintOutcome{true, document + ".pdf", "", {}, {}}; };
    FakeAutomation automation(log, script);
    FakeRegistry registry(log);
    FakePrinters printers(log);
    std::vector<pid_t> watched;
    // The third member reads an instance's resident memory: it records the pid it is asked about
    // and answers the row's fixed size.
    InstanceLimits limits{GetParam().limitDocuments, GetParam().limitBytes, [&](pid_t pid) -> std::optional<long long> {
                              watched.push_back(pid);
                              return GetParam().residentBytes;
                          }};
    ConversionWorker worker(automation, registry, printers, limits);

    for (int i = 0; i < GetParam().documents; ++i) {
        const auto document = "/in/" + std::to_string(i) + ".pub";
        EXPECT_TRUE(worker.convert({document, document + ".pdf"}).ok()) << i;
    }

    EXPECT_EQ(script.instancesCreated, GetParam().expectedInstances);
    EXPECT_LE(script.instancesAlive, 1) << "a replaced instance was not ended";
    // Each replaced instance is quit once, and the last one adds a Quit only if it is no longer
    // alive; with 3 instances and the last still running, 2 Quit calls are expected.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Quit"), GetParam().expectedInstances - 1 + (script.instancesAlive == 0 ? 1 : 0));
    // Pids at or above fakeProcessIdBase are taken as the fake's instances, so a lower pid means
    // memory was read for some other process.
    for (auto pid : watched)
        EXPECT_GE(pid, fakeProcessIdBase) << "memory read of a process that is not an instance";
}

INSTANTIATE_TEST_SUITE_P(Limits, InstanceRecycling, ::testing::ValuesIn(recycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionWorker, ADocumentThatEndsItsInstanceFailsAloneAndTheNextGetsAFreshOne)
{
    CallLog log;
    FakePublisherScript script;
    // A path containing "killer" prints as a failure with a signal message, as an instance that
    // died mid-document would report.
    script.printOutcome = [](const std::string& document) -> std::optional<PrintOutcome> {
        if (document.find("killer") != std::string::npos)
            return PrintOutcome{false, document + ".pdf", "the Publisher instance ended unexpectedly (killed by signal 9)", {}, {}};
        return PrintOutcome{true, document + ".pdf", "", {}, {}};
    };
    FakeAutomation automation(log, script);
    FakeRegistry registry(log);
    FakePrinters printers(log);
    // No limits are given, so the failed document is the only reason for a second instance.
    ConversionWorker worker(automation, registry, printers);

    EXPECT_TRUE(worker.convert({"/in/a.pub", "/in/a.pub.pdf"}).ok());
    const auto killed = worker.convert({"/in/killer.pub", "/in/killer.pub.pdf"});
    ASSERT_FALSE(killed.ok());
    // The error carries both the instance's reason and, below, the document's path.
    EXPECT_NE(killed.error().description.find("killed by signal 9"), std::string::npos) << killed.error().description;
    EXPECT_NE(killed.error().description.find("/in/killer.pub"), std::string::npos) << killed.error().description;
    EXPECT_TRUE(worker.convert({"/in/b.pub", "/in/b.pub.pdf"}).ok());
    // a.pub and killer.pub use the first instance and b.pub the second: two in all.
    EXPECT_EQ(script.instancesCreated, 2);
}

} // namespace
