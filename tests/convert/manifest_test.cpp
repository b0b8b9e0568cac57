// The manifest: records that read back as written whatever bytes their paths
// hold, a cut-off last line skipped, the shards' manifests merged with the
// last record winning, and what --resume leaves out.
#include "convert/manifest.h"
#include "convert/resume_plan.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace zentrope;
using namespace zentrope::test_support;

namespace {

ManifestRecord converted(const std::string& input, const std::string& output)
{
    // This fills both optional numbers, so a round trip checks them when set; failed() leaves both
    // unset.
    return {input, output, "converted", "", 2, 4096, 120, "0/1"};
}

ManifestRecord failed(const std::string& input, const std::string& reason)
{
    return {input, "/out/x.pdf", "failed", reason, std::nullopt, std::nullopt, 7, "1/4"};
}

TEST(Manifest, RecordsReadBackAsWrittenWhateverTheirBytes)
{
    // The paths cover bytes that are not valid UTF-8, multi-byte UTF-8, and every character JSON
    // must escape. The reason holds quotes and a newline.
    const std::vector<ManifestRecord> records{
        converted("/in/plain.pub", "/out/plain.pdf"),
        converted("/in/caf\xe9.pub", "/out/caf\xe9.pdf"),                           // Latin-1, not UTF-8
        converted("/in/\xe6\x96\x87\xe6\x9b\xb8.pub", "/out/\xf0\x9f\x93\x84.pdf"), // CJK and a 4-byte character
        converted("/in/quote\" back\\slash\ttab\nline\x7f.pub", "/out/q.pdf"),
        failed("/in/\xc0\xaf overlong.pub", "it is \"damaged\"\n"),
        {"/in/skipped.pub", "/out/skipped.pdf", "skipped", "", std::nullopt, std::nullopt, 0, "3/4"},
    };
    for (const auto& record : records) {
        const auto line = manifestLine(record);
        // A raw newline would split the record across two lines of the JSON-lines file.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // No UTF-8 sequence contains a byte from 0xF8 to 0xFF.
        for (unsigned char byte : line)
            EXPECT_LT(byte, 0xF8) << "not UTF-8: " << line;
        const auto read = parseManifestLine(line);
        ASSERT_TRUE(read) << line;
        // Equality over the whole record shows that every byte of each path comes back unchanged.
        EXPECT_EQ(*read, record) << line;
    }
}

TEST(Manifest, TheBytesThatAreNotUtf8AreSurrogateEscapes)
{
    EXPECT_NE(manifestLine(converted("/in/caf\xe9.pub", "o")).find("\"/in/caf\\udce9.pub\""), std::string::npos);
}

TEST(Manifest, ACutOffLineOrAForeignLineIsSkipped)
{
    const auto whole = manifestLine(converted("/in/a.pub", "/out/a.pdf"));
    const auto second = manifestLine(converted("/in/b.pub", "/out/b.pdf"));
    // The cut runs from 0 to one short of the whole line, so every prefix of the second record,
    // the empty one included, is tried. Only the first record may survive, next to a line that is
    // not JSON and one whose input is a number.
    for (std::size_t cut = 0; cut < second.size(); ++cut) {
        std::istringstream manifest(whole + "\n" + "not json\n{\"input\":1,\"status\":\"converted\"}\n" + second.substr(0, cut));
        const auto contents = readManifest(manifest);
        ASSERT_EQ(contents.records.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(contents.records[0].input, "/in/a.pub");
    }
}

// Each line that gives no record is named by its number with the reason; a
// record that names no PDF, or has a status of no meaning, is left out too,
// so a merge can never count it converted.
TEST(Manifest, LinesThatGiveNoCompleteRecordAreNamedWithTheReason)
{
    std::istringstream manifest(manifestLine(converted("/in/a.pub", "/out/a.pdf")) + "\n"                     // 1
                                + "not json\n"                                                                // 2
                                + "\n"                                                                        // 3
                                + "{\"input\":\"/in/b.pub\",\"status\":\"converted\"}\n"                      // 4
                                + "{\"input\":\"/in/c.pub\",\"output\":\"/out/c.pdf\",\"status\":\"done\"}\n" // 5
                                + manifestLine(failed("/in/d.pub", "damaged")) + "\n"                         // 6
                                + manifestLine(converted("/in/e.pub", "/out/e.pdf")).substr(0, 30));          // 7

    const auto contents = readManifest(manifest);

    // Only a and d survive. d is kept because failed() still names a PDF.
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[0].input, "/in/a.pub");
    EXPECT_EQ(contents.records[1].input, "/in/d.pub");
    const std::vector<LeftOutLine> expected{
        {2, "it is not a whole record"},
        {3, "it is not a whole record"},
        {4, "the record of \"/in/b.pub\" names no PDF"},
        {5, "the record of \"/in/c.pub\" has the status \"done\", none of converted, failed, skipped"},
        {7, "it is not a whole record"},
    };
    EXPECT_EQ(contents.leftOut, expected);
}

TEST(Manifest, AWriterAppendingAfterACutOffLineStartsALineOfItsOwn)
{
    const auto path = makeTemporaryFolder("manifest") + "/m.jsonl";
    const auto first = manifestLine(converted("/in/a.pub", "/out/a.pdf"));
    // The file now ends in a 20-byte fragment with no newline.
    writeFile(path, first + "\n" + first.substr(0, 20));
    {
        // Opening with true appends. The new record must begin on a line of its own, or it would
        // join the fragment and be lost with it.
        auto writer = ManifestWriter::open(path, true);
        ASSERT_TRUE(writer.ok()) << writer.error().description;
        // The writer goes out of scope before the file is read back.
        ASSERT_TRUE(writer.value()->write(converted("/in/b.pub", "/out/b.pdf")).ok());
    }
    auto contents = readManifestFile(path);
    ASSERT_TRUE(contents.ok());
    // The fragment is dropped, leaving a and b.
    ASSERT_EQ(contents.value().records.size(), 2u);
    EXPECT_EQ(contents.value().records[1].input, "/in/b.pub");

    // Opening with false empties the file.
    auto emptied = ManifestWriter::open(path, false);
    ASSERT_TRUE(emptied.ok());
    EXPECT_TRUE(readManifestFile(path).value().records.empty());
}

// A manifest in a folder that does not exist yet is written there, the
// folders made, as the output folder is made; a folder that cannot be made
// (its parent is a file) is refused with the reason.
TEST(Manifest, AWriterMakesTheManifestsFolders)
{
    const auto folder = makeTemporaryFolder("manifest");
    const auto path = folder + "/runs/today/m.jsonl";
    {
        // Both missing folders, runs and today, are made before the manifest is written.
        auto writer = ManifestWriter::open(path, false);
        ASSERT_TRUE(writer.ok()) << writer.error().description;
        ASSERT_TRUE(writer.value()->write(converted("/in/a.pub", "/out/a.pdf")).ok());
    }
    auto contents = readManifestFile(path);
    ASSERT_TRUE(contents.ok()) << contents.error().description;
    ASSERT_EQ(contents.value().records.size(), 1u);

    // A plain file where a folder is needed makes the path impossible, and the error must name
    // that file's path.
    writeFile(folder + "/plain", "not a folder");
    auto refused = ManifestWriter::open(folder + "/plain/m.jsonl", false);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().description.find(folder + "/plain"), std::string::npos) << refused.error().description;
}

TEST(Manifest, MergingKeepsTheLastRecordOfEachDocumentAndCountsDocuments)
{
    // a is failed in shard 0 and converted in shard 2, and the later shard's record wins.
    const std::vector<std::vector<ManifestRecord>> shards{
        {failed("/in/a.pub", "died"), converted("/in/b.pub", "/out/b.pdf")},
        {failed("/in/c.pub", "damaged")},
        {converted("/in/a.pub", "/out/a.pdf"), {"/in/d.pub", "/out/d.pdf", "skipped", "", {}, {}, 0, "2/3"}},
    };
    const auto merged = mergeManifestRecords(shards);
    ASSERT_EQ(merged.size(), 4u);
    // The merge holds a, b, c and d in this order, which is both first-seen order and path order
    // here.
    EXPECT_EQ(merged[0], converted("/in/a.pub", "/out/a.pdf"));
    EXPECT_EQ(merged[2], failed("/in/c.pub", "damaged"));
    // Totals count documents, not records: five records become four documents, and a counts once,
    // as converted.
    const auto totals = totalsOf(merged);
    EXPECT_EQ(totals.documents, 4);
    EXPECT_EQ(totals.converted, 2);
    EXPECT_EQ(totals.failed, 1);
    EXPECT_EQ(totals.skipped, 1);
}

// A file with a modification time `age` seconds in the past.
std::string fileAged(const std::string& path, int age)
{
    writeFile(path, "x");
    // The time is taken from the filesystem clock, so it can be set as a file's modification time.
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age);
    std::filesystem::last_write_time(path, when);
    return path;
}

// The ages say which of the document and its PDF is newer; the larger age is the older file.
struct ResumeCase {
    const char* name;
    int documentAge;                         // seconds
    std::optional<int> pdfAge;               // none: no PDF
    std::optional<std::string> recordStatus; // none: no record
    bool skipped;
};

// With no record, the PDF is skipped only when it is newer than the document. A converted record
// skips even an older PDF but not a deleted one. A failed record converts again despite a newer
// PDF. A skipped record skips even an older PDF.
const ResumeCase resumeCases[] = {
    {"NoPdfNoRecord", 100, std::nullopt, std::nullopt, false},
    {"PdfNewerThanDocument", 100, 10, std::nullopt, true},
    {"PdfOlderThanDocument", 10, 100, std::nullopt, false},
    {"RecordedConvertedPdfOlder", 10, 100, "converted", true},
    {"RecordedConvertedPdfDeleted", 100, std::nullopt, "converted", false},
    {"RecordedFailedPdfNewer", 100, 10, "failed", false},
    {"RecordedSkippedPdfThere", 10, 100, "skipped", true},
};

void PrintTo(const ResumeCase& resumeCase, std::ostream* stream)
{
    *stream << resumeCase.name;
}

class Resume : public ::testing::TestWithParam<ResumeCase> { };

TEST_P(Resume, SkipsOnlyADocumentWhosePdfIsThereAndCurrent)
{
    const auto folder = makeTemporaryFolder("resume");
    const ConversionJob job{fileAged(folder + "/doc.pub", GetParam().documentAge), folder + "/doc.pdf"};
    if (GetParam().pdfAge)
        fileAged(job.output, *GetParam().pdfAge);
    std::vector<ManifestRecord> earlier;
    if (GetParam().recordStatus)
        earlier.push_back({job.source, job.output, *GetParam().recordStatus, "", {}, {}, 0, "0/1"});

    const auto split = splitForResume({job}, earlier);

    // The job lands in exactly one of the two lists.
    EXPECT_EQ(split.skipped.size(), GetParam().skipped ? 1u : 0u);
    EXPECT_EQ(split.toConvert.size(), GetParam().skipped ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Resume, ::testing::ValuesIn(resumeCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
