// The vertical measures lines are set with: read from an OpenType table's
// named fields (big-endian, signed), refused when the table is too short to
// hold them; a recorded original's own, whatever stands in for it; else the
// stand-in's, the smaller of its typographic and horizontal-header values.
#include "render/fonts/face_measures.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QRawFont>

namespace zentrope::render {
namespace {

// A table of size bytes, zero but for three big-endian 16-bit numbers at
// the offsets given.
QByteArray tableWith(qsizetype size, std::initializer_list<std::pair<qsizetype, std::int16_t>> values)
{
    QByteArray table(size, '\0');
    for (const auto& [offset, value] : values) {
        table[offset] = static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
        table[offset + 1] = static_cast<char>(value & 0xFF);
    }
    return table;
}

struct TableCase {
    const char* name;
    std::optional<TableMeasures> (*read)(const QByteArray&);
    qsizetype ascenderOffset; // the descender and line gap follow it
};

void PrintTo(const TableCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class ReadsTableMeasures : public ::testing::TestWithParam<TableCase> { };

TEST_P(ReadsTableMeasures, FromTheirOffsetsAndNoFurther)
{
    const TableCase& c = GetParam();
    const qsizetype end = c.ascenderOffset + 6;
    const QByteArray table = tableWith(end, {{c.ascenderOffset, 1491}, {c.ascenderOffset + 2, -431}, {c.ascenderOffset + 4, 307}});
    const std::optional<TableMeasures> measures = c.read(table);
    ASSERT_TRUE(measures.has_value());
    EXPECT_EQ(measures->ascender, 1491);
    EXPECT_EQ(measures->descender, -431);
    EXPECT_EQ(measures->lineGap, 307);
    // One byte short of the line gap's second byte: nothing is read.
    EXPECT_FALSE(c.read(table.first(end - 1)).has_value());
    EXPECT_FALSE(c.read(QByteArray()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Tables, ReadsTableMeasures,
                         ::testing::Values(TableCase{"Os2Typographic", typographicMeasuresOf, 68},
                                           TableCase{"HorizontalHeader", horizontalHeaderMeasuresOf, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Liberation Sans's own tables: its OS/2 typographic values (ascender 1491,
// descender -431, line gap 307 of 2048) and its horizontal header's (1854,
// -434, 67).
TEST(FaceMeasures, LiberationSansTablesReadAsItsFontHoldsThem)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(1000);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_EQ(raw.familyName(), QStringLiteral("Liberation Sans"));
    const auto typographic = typographicMeasuresOf(raw.fontTable("OS/2"));
    const auto horizontal = horizontalHeaderMeasuresOf(raw.fontTable("hhea"));
    ASSERT_TRUE(typographic && horizontal);
    EXPECT_EQ(typographic->ascender, 1491);
    EXPECT_EQ(typographic->descender, -431);
    EXPECT_EQ(typographic->lineGap, 307);
    EXPECT_EQ(horizontal->ascender, 1854);
    EXPECT_EQ(horizontal->descender, -434);
    EXPECT_EQ(horizontal->lineGap, 67);
}

TEST(FaceMeasures, StandInWithoutARecordedOriginalTakesTheSmallerOfItsTables)
{
    const FaceMeasures measures = faceMeasuresOf(QStringLiteral("No Such Face"), QStringLiteral("Regular"), QFont("Liberation Sans"));
    EXPECT_NEAR(measures.firstBaselineEms, (1491 + 307) / 2048.0, 1e-9);
    EXPECT_NEAR(measures.singleLineEms, (1491 + 431 + 307) / 2048.0, 1e-9);
}

// Calibri is recorded (ascender 1536, descender -512, line gap 452 of 2048):
// its measures hold whatever face stands in for it.
TEST(FaceMeasures, RecordedOriginalKeepsItsOwnWhateverStandsIn)
{
    const FaceMeasures measures = faceMeasuresOf(QStringLiteral("Calibri"), QStringLiteral("Regular"), QFont("Liberation Sans"));
    EXPECT_NEAR(measures.firstBaselineEms, (1536 + 452) / 2048.0, 1e-9);
    EXPECT_NEAR(measures.singleLineEms, (1536 + 512 + 452) / 2048.0, 1e-9);
}

} // namespace
} // namespace zentrope::render
