// The names of the PDF files an export writes.
#include "export/output_names.h"

#include <gtest/gtest.h>

using namespace zentrope;

TEST(OutputNames, NameIsTheFileNameUpToItsLastDotThenPdf)
{
    const std::pair<std::string, std::string> cases[] = {
        {"report.pub", "report.pdf"}, {"report.final.pub", "report.final.pdf"},       {"x.", "x.pdf"}, {".pub", ".pdf"},
        {"noext", "noext.pdf"},       {"Café menu – été.pub", "Café menu – été.pdf"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(OutputFileName(name), expected) << name;
}

TEST(OutputNames, LaterClaimsOfAPathGetNumberedNames)
{
    OutputNames names;
    EXPECT_EQ(names.claim("/out/report.pdf"), "/out/report.pdf");
    EXPECT_EQ(names.claim("/out/other.pdf"), "/out/other.pdf");
    EXPECT_EQ(names.claim("/out/report.pdf"), "/out/report (2).pdf");
    EXPECT_EQ(names.claim("/out/report.pdf"), "/out/report (3).pdf");
    // A document named like a numbered output takes the next free name.
    EXPECT_EQ(names.claim("/out/report (2).pdf"), "/out/report (2) (2).pdf");
}
