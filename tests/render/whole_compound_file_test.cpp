// The compound-file length check: whole corpus documents hold every sector
// they use; copies cut short anywhere, and files that are not compound
// files, do not.
#include "render/container/whole_compound_file.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"
#include "tests/support/word_documents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zentrope::render {
namespace {

bool holdsEverySectorOf(const std::string& file)
{
    librevenge::RVNGStringStream stream(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    return holdsEverySector(stream);
}

using test_support::corpusDocument;
using testing::readFile;

void expectEverySectorUntilCutShort(const std::string& file)
{
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(holdsEverySectorOf(file));
    // Cut at every sector boundary and in the middle of a sector.
    for (std::size_t kept = 256; kept < file.size(); kept += 512)
        EXPECT_FALSE(holdsEverySectorOf(file.substr(0, kept))) << "cut to " << kept << " bytes";
}

// Documents whose last sector is in use, so that every cut loses one.
// (8.5/wizard98.pub, for one, ends in free sectors that may go unmissed.)
const char* const wholeDocuments[] = {"14.0/metadata.pub", "12.0/fonts.pub", "10.0/tables.pub", "3.0/essaiv3.PUB"};

class WholeDocumentOnCorpus : public ::testing::TestWithParam<const char*> { };

TEST_P(WholeDocumentOnCorpus, HoldsEverySectorUntilCutShort)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    expectEverySectorUntilCutShort(readFile(corpusDocument(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Corpus, WholeDocumentOnCorpus, ::testing::ValuesIn(wholeDocuments),
                         [](const auto& info) { return testing::testNameOf(info.param); });

TEST(WholeDocument, WrittenDocumentHoldsEverySectorUntilCutShort)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    expectEverySectorUntilCutShort(readFile(test_support::writeWordDocument(folder.path().toStdString() + "/word.pub", "Whole")));
}

struct NotCompoundFile {
    const char* name;
    std::string bytes;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const NotCompoundFile& c, std::ostream* stream)
{
    *stream << c.name;
}

class RefusesNonCompoundFile : public ::testing::TestWithParam<NotCompoundFile> { };

TEST_P(RefusesNonCompoundFile, HoldsNoSector)
{
    EXPECT_FALSE(holdsEverySectorOf(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusesNonCompoundFile,
                         ::testing::Values(NotCompoundFile{"Empty", ""}, NotCompoundFile{"PlainText", std::string(4096, 'a')},
                                           NotCompoundFile{"Zeros", std::string(4096, '\0')}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
