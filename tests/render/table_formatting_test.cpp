// Tables' cell fills and borders read beside libmspub, checked on a poster
// whose PDF from Publisher shows them: its 5 by 3 table has grey rows and
// 0.25-point grey lines (4 vertical and 6 horizontal bars in that PDF), its
// two 3 by 3 tables green and red cells.
#include "render/joining/publisher_reader.h"
#include "render/model/drawing_calls.h"
#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zentrope::render {
namespace {

struct TableLook {
    unsigned long bars = 0;
    std::set<std::string> barColours;
    std::set<std::string> fills;
};

std::vector<TableLook> tablesOf(const SpooledDocument& document)
{
    std::vector<TableLook> tables;
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (const DrawingCall& call : document.page(page).calls) {
            if (call.kind == DrawingCallKind::StartTableObject) {
                tables.emplace_back();
                if (const librevenge::RVNGPropertyListVector* bars = call.properties.child(tableBordersProperty)) {
                    tables.back().bars = bars->count();
                    for (unsigned long index = 0; index < bars->count(); ++index)
                        tables.back().barColours.insert((*bars)[index][borderColorProperty]->getStr().cstr());
                }
            } else if (call.kind == DrawingCallKind::OpenTableCell && !tables.empty()) {
                if (const librevenge::RVNGProperty* fill = call.properties["fo:background-color"])
                    tables.back().fills.insert(fill->getStr().cstr());
            }
        }
    return tables;
}

TEST(TableFormattingOnCorpus, PosterTablesHaveTheFillsAndBordersPublisherDraws)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = readPublisherDocument(test_support::corpusDirectory() + "/publisher/documents/matlab-poster.pub");
    ASSERT_TRUE(document.ok()) << document.error().description;
    const std::vector<TableLook> tables = tablesOf(document.value());
    ASSERT_EQ(tables.size(), 3u);
    unsigned long fiveByThree = 0, greenAndRed = 0;
    for (const TableLook& table : tables) {
        if (table.fills.count("#a6a6a6") && table.fills.count("#d9d9d9")) {
            ++fiveByThree;
            EXPECT_EQ(table.bars, 10u);
            EXPECT_EQ(table.barColours, std::set<std::string>{"#7f7f7f"});
        }
        greenAndRed += table.fills.count("#457e00") && table.fills.count("#aa0202");
    }
    EXPECT_EQ(fiveByThree, 1u);
    EXPECT_EQ(greenAndRed, 2u);
}

// A table without formatting shapes stays as libmspub drew it.
TEST(TableFormattingOnCorpus, UnformattedTablesGainNothing)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = readPublisherDocument(test_support::corpusDocument("10.0/tables.pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    const std::vector<TableLook> tables = tablesOf(document.value());
    ASSERT_FALSE(tables.empty());
    for (const TableLook& table : tables) {
        EXPECT_EQ(table.bars, 0u);
        EXPECT_TRUE(table.fills.empty());
    }
}

} // namespace
} // namespace zentrope::render
