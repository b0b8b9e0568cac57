// Huge inputs cost bounded memory: a 3 GB file that is no Publisher document
// is refused from its first bytes, and one whose compound-file header is
// sound is read on demand, never whole. Each is read in a child process
// whose peak resident memory (VmHWM) it reports.
#include "pubformat/compound_file.h"
#include "tests/render/test_support.h"
#include "tests/support/word_documents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <unistd.h>

namespace zentrope::render {
namespace {

using testing::readFile;
using testing::runCommand;

constexpr off_t threeGigabytes = off_t(3) << 30;
constexpr long peakLimitKilobytes = 100 * 1024;

// Writes `start` at the beginning of `path` and extends it, sparse, to 3 GB.
bool writeSparseFile(const std::string& path, const std::string& start)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const bool written
        = write(descriptor, start.data(), start.size()) == ssize_t(start.size()) && ftruncate(descriptor, threeGigabytes) == 0;
    return close(descriptor) == 0 && written;
}

// A compound-file header whose allocation table (one sector, the first)
// and directory lie in the zeros that follow.
std::string compoundFileHeader()
{
    std::string header(pubformat::compoundHeaderSize, '\0');
    std::memcpy(header.data(), pubformat::compoundFileSignature, sizeof pubformat::compoundFileSignature);
    header[pubformat::byteOrderPosition] = char(0xFE);
    header[pubformat::byteOrderPosition + 1] = char(0xFF);
    header[pubformat::sectorShiftPosition] = char(pubformat::smallSectorShift);
    header[pubformat::tableSectorCountPosition] = 1;
    return header;
}

struct ProbeOutcome {
    std::string message;
    long peakKilobytes = -1;
};

ProbeOutcome probe(const std::string& path)
{
    const auto run = runCommand(ZENTROPE_READ_PROBE, {"--peak-memory", path});
    ProbeOutcome outcome;
    std::smatch match;
    if (std::regex_search(run.output, match, std::regex(R"(^([^\n]*)\npeak (\d+) kB)")))
        outcome = {match[1].str(), std::stol(match[2].str())};
    return outcome;
}

struct HugeInput {
    const char* name;
    std::function<std::string()> start;
    const char* outcome;
};

class ReadsHugeInput : public ::testing::TestWithParam<HugeInput> { };

TEST_P(ReadsHugeInput, WithBoundedMemory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("huge.pub").toStdString();
    if (!writeSparseFile(path, GetParam().start()))
        GTEST_SKIP() << "this file system cannot hold a sparse 3 GB file";
    const ProbeOutcome outcome = probe(path);
    ASSERT_GE(outcome.peakKilobytes, 0) << "the probe reported no peak memory";
    EXPECT_NE(outcome.message.find(GetParam().outcome), std::string::npos) << outcome.message;
    EXPECT_LT(outcome.peakKilobytes, peakLimitKilobytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadsHugeInput,
                         ::testing::Values(HugeInput{"Zeros", [] { return std::string(); }, "not a Publisher document"},
                                           HugeInput{"TextThenZeros", [] { return std::string("Dear reader,\n"); },
                                                     "not a Publisher document"},
                                           HugeInput{"CompoundHeaderThenZeros", compoundFileHeader, "not a Publisher document"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sound document padded to 3 GB: read with its page, the padding unread.
TEST(ReadsHugeInput, SoundDocumentPaddedToThreeGigabytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string document = readFile(test_support::writeWordDocument(folder.filePath("word.pub").toStdString(), "Padded"));
    ASSERT_FALSE(document.empty());
    const std::string path = folder.filePath("padded.pub").toStdString();
    if (!writeSparseFile(path, document))
        GTEST_SKIP() << "this file system cannot hold a sparse 3 GB file";
    const ProbeOutcome outcome = probe(path);
    EXPECT_EQ(outcome.message, "1 pages");
    EXPECT_GE(outcome.peakKilobytes, 0);
    EXPECT_LT(outcome.peakKilobytes, peakLimitKilobytes);
}

} // namespace
} // namespace zentrope::render
