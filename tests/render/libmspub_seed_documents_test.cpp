// libmspub (Debian's build, not ours to fix, so not fuzzed) read through our
// compound-file stream on a fixed set of documents our writer makes: the
// sample documents and a few of the benchmark corpus's, each whole and with
// each fault the writer can put in. Under the sanitizers (scripts/sanitize.sh)
// this set is what libmspub runs on. Whatever the fault, reading returns: a
// whole document with every page, a damaged one as the table says, a failure
// always naming the file.
#include "mkpub/corpus.h"
#include "mkpub/samples.h"
#include "mkpub/writer.h"
#include "render/joining/publisher_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zentrope::render {
namespace {

struct FaultCase {
    const char* name;
    mkpub::Fault fault;
    bool readable; // libmspub draws every page
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const FaultCase& c, std::ostream* stream)
{
    *stream << c.name;
}

const FaultCase faultCases[] = {
    {"Whole", mkpub::Fault::None, true},
    {"TruncatedFile", mkpub::Fault::TruncatedFile, false},
    {"TruncatedContents", mkpub::Fault::TruncatedContents, false},
    {"MissingContents", mkpub::Fault::MissingContents, false},
    {"MissingDrawing", mkpub::Fault::MissingDrawing, false},
    {"MissingText", mkpub::Fault::MissingText, false},
    {"BadSignature", mkpub::Fault::BadSignature, false},
    {"NoPageList", mkpub::Fault::NoPageList, false},
    // The property sets are withheld from libmspub, so it never sees them.
    {"DamagedProperties", mkpub::Fault::DamagedProperties, true},
};

// The seed documents: the samples, then corpus documents of mixed content.
std::vector<mkpub::NamedDocument> seedDocuments()
{
    std::vector<mkpub::NamedDocument> documents = mkpub::sampleDocuments();
    for (std::size_t index = 0; index < 6; ++index)
        documents.push_back({"corpus-" + std::to_string(index) + ".pub", mkpub::corpusDocument(7, index)});
    return documents;
}

class LibmspubOnSeedDocuments : public ::testing::TestWithParam<FaultCase> { };

TEST_P(LibmspubOnSeedDocuments, ReadingReturnsAsTheFaultSays)
{
    const FaultCase& faultCase = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int index = 0;
    for (const mkpub::NamedDocument& seed : seedDocuments()) {
        const std::string path = folder.filePath(QStringLiteral("seed-%1.pub").arg(index++)).toStdString();
        const Status written = mkpub::writeDocument(seed.document, path, {faultCase.fault});
        ASSERT_TRUE(written.ok()) << seed.fileName << ": " << written.error().description;

        const Result<SpooledDocument> document = readPublisherDocument(path);
        if (faultCase.readable) {
            ASSERT_TRUE(document.ok()) << seed.fileName << ": " << document.error().description;
            EXPECT_EQ(document.value().pageCount(), seed.document.pages.size()) << seed.fileName;
        } else {
            ASSERT_FALSE(document.ok()) << seed.fileName;
            EXPECT_NE(document.error().description.find(path), std::string::npos) << document.error().description;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, LibmspubOnSeedDocuments, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
