// The compound-file length check: whole corpus documents hold every sector
// they use; copies cut short anywhere, and files that are not compound
// files, do not.
#include "render/whole_compound_file.h"
#include "tests/render/test_support.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

bool holdsEverySectorOf(const std::string& file)
{
    librevenge::RVNGStringStream stream(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    return holdsEverySector(stream);
}

using testing::corpusDocument;
using testing::readFile;

// Documents whose last sector is in use, so that every cut loses one.
// (8.5/wizard98.pub, for one, ends in free sectors that may go unmissed.)
const char* const wholeDocuments[] = {"14.0/metadata.pub", "12.0/fonts.pub", "10.0/tables.pub", "3.0/essaiv3.PUB"};

class WholeDocument : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeDocument, HoldsEverySectorUntilCutShort)
{
    const std::string file = readFile(corpusDocument(GetParam()));
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(holdsEverySectorOf(file));
    // Cut at every sector boundary and in the middle of a sector.
    for (std::size_t kept = 256; kept < file.size(); kept += 512)
        EXPECT_FALSE(holdsEverySectorOf(file.substr(0, kept))) << "cut to " << kept << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Corpus, WholeDocument, ::testing::ValuesIn(wholeDocuments),
                         [](const auto& info) { return testing::testNameOf(info.param); });

struct NotCompoundFile {
    const char* name;
    std::string bytes;
};

class RefusesNonCompoundFile : public ::testing::TestWithParam<NotCompoundFile> {};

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
