// The page count the manifest records, read from the page tree as our
// printer writes it: Qt's key order, and the sorted keys of the properties
// pass.
#include "convert/pdf_page_count.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace zentrope;

namespace {

struct PageTreeCase {
    const char* name;
    const char* pdf;
    std::optional<long long> pages;
};

const PageTreeCase pageTreeCases[] = {
    {"TypeBeforeCount", "%PDF-1.4\n4 0 obj\n<<\n/Type /Pages\n/Kids [5 0 R 6 0 R]\n/Count 2\n>>\nendobj\n", 2},
    {"SortedKeys", "%PDF-1.4\n4 0 obj\n<< /Count 3 /Kids [ 5 0 R ] /Type /Pages >>\nendobj\n", 3},
    {"CountOfAnotherDictionary", "%PDF-1.4\n<< /Type /Pages /Kids [] >>\n<< /Count 7 >>\n", std::nullopt},
    {"NoPageTree", "%PDF-1.4\n<< /Type /Catalog >>\n", std::nullopt},
};

class PdfPageCount : public ::testing::TestWithParam<PageTreeCase> { };

TEST_P(PdfPageCount, ReadsTheCountOfThePageTree)
{
    const std::string pdf = test_support::writeFile(test_support::makeTemporaryFolder("page-count") + "/a.pdf", GetParam().pdf);
    EXPECT_EQ(pdfPageCount(pdf), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Trees, PdfPageCount, ::testing::ValuesIn(pageTreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
