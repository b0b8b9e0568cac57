// The Escher record reader on records our writer writes and on damaged
// ones, and the shapes read from nested containers.
#include "render/readers/escher_shapes.h"
#include "render/readers/picture_adjustments.h"
#include "render/readers/word_art.h"

#include "mkpub/byte_writer.h"
#include "mkpub/escher_records.h"
#include "pubformat/escher.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;
using mkpub::ByteWriter;
using pubformat::ByteCursor;

// One case of the record test: the name becomes the test's suffix through the naming lambda of the
// instantiation, the bytes are the whole input, and expected is compared field by field.
struct RecordCase {
    const char* name;
    Bytes bytes;
    // The record read from position 0: its version, instance, type and data
    // size, and the cursor's position after it; nothing for a damaged one.
    std::optional<std::array<std::size_t, 5>> expected;
};

// Holds no state of its own; it only lets TEST_P reach each RecordCase through GetParam.
class ReadEscherRecord : public ::testing::TestWithParam<RecordCase> { };

// Reads a single record from the start of the case's bytes. For a damaged case only the refusal is
// checked; for a good one, the header fields and both cursors are checked.
TEST_P(ReadEscherRecord, ReadsTheHeaderAndMovesPastTheData)
{
    const RecordCase& test = GetParam();
    ByteCursor cursor(test.bytes);
    // On success the reader returns the record, which carries a data cursor of its own, and also
    // moves this outer cursor past the whole record.
    const auto record = readEscherRecord(cursor);
    // A good record must read and a damaged one must not. If they disagree, the field checks below
    // would read an empty optional, so the test stops here.
    ASSERT_EQ(record.has_value(), test.expected.has_value());
    if (!record)
        return;
    const auto& [version, instance, type, size, after] = *test.expected;
    EXPECT_EQ(record->version, version);
    EXPECT_EQ(record->instance, instance);
    EXPECT_EQ(record->type, type);
    // The data cursor starts right after the header. The record sits at 0, so its position is just
    // the header size: 8, as the Atom case shows (11 bytes in all minus its 3 data bytes).
    EXPECT_EQ(record->data.position(), escher::recordHeaderSize);
    // What is left in the data cursor is the data size alone: 3 in the Atom case, so the trailing
    // 9 that belongs to the next record is not inside it.
    EXPECT_EQ(record->data.remaining(), size);
    // The outer cursor ends after header and data: 8 + 3 = 11 for the Atom case and 8 for the
    // empty container, leaving any following bytes unread.
    EXPECT_EQ(cursor.position(), after);
}

// The three damaged cases are a header one byte short of 8, a length of 2 with a single byte
// behind it, and a length of 0xFFFFFFFF with one byte behind it; each must be refused.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadEscherRecord,
    ::testing::Values(
        // Version 2, instance 0x6E0, type 0xF01E, three bytes of data, then a
        // byte of the next record.
        RecordCase{"Atom", {0x02, 0x6E, 0x1E, 0xF0, 3, 0, 0, 0, 1, 2, 3, 9}, std::array<std::size_t, 5>{2, 0x6E0, 0xF01E, 3, 11}},
        RecordCase{"EmptyContainer", {0x0F, 0x00, 0x04, 0xF0, 0, 0, 0, 0}, std::array<std::size_t, 5>{0xF, 0, 0xF004, 0, 8}},
        RecordCase{"HeaderCutShort", {0x0F, 0x00, 0x04, 0xF0, 0, 0, 0}, std::nullopt},
        RecordCase{"LengthPastTheEnd", {0x0F, 0x00, 0x04, 0xF0, 2, 0, 0, 0, 1}, std::nullopt},
        RecordCase{"HugeLength", {0x0F, 0x00, 0x04, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 1}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A drawing group, then a drawing whose group holds a shape with properties
// (one of them complex), a client anchor and client data, written as our
// writer writes them.
Bytes drawingStream(const std::function<void(ByteWriter&)>& writeShapeRecords)
{
    // Each begin returns a value that its matching end takes to close the record, so the
    // containers below are closed innermost first: shape, then group, then drawing.
    ByteWriter out;
    // The drawing group container is opened and closed at once and left empty; the reader must get
    // past it and the zeros after it to reach the drawing.
    mkpub::endEscherRecord(out, mkpub::beginEscherContainer(out, escher::DrawingGroupContainer));
    out.writeZeros(escher::drawingTrailerSize);
    const std::size_t drawing = mkpub::beginEscherContainer(out, escher::DrawingContainer);
    const std::size_t group = mkpub::beginEscherContainer(out, escher::GroupContainer);
    const std::size_t shape = mkpub::beginEscherContainer(out, escher::ShapeContainer);
    // The callback writes the shape's own records inside the shape container, so every test built
    // on this has its records inside one shape container.
    writeShapeRecords(out);
    mkpub::endEscherRecord(out, shape);
    mkpub::endEscherRecord(out, group);
    mkpub::endEscherRecord(out, drawing);
    // The same run of zeros follows the drawing, so the stream does not end on the drawing's last
    // byte.
    out.writeZeros(escher::drawingTrailerSize);
    return out.take();
}

// Writes a record of the given type holding a length, then each pair as a 16-bit id and a 32-bit
// value, 6 bytes a pair, in the order given.
void writeClientValues(ByteWriter& out, std::uint16_t type, const std::vector<std::pair<std::uint16_t, std::uint32_t>>& values)
{
    const std::size_t record = mkpub::beginEscherRecord(out, type);
    // The length field is reserved before the pairs and filled in once they are written, so it
    // covers however many pairs the list holds.
    const std::size_t length = out.beginLength();
    for (const auto& [id, value] : values) {
        out.writeU16(id);
        out.writeU32(value);
    }
    out.endLength(length);
    mkpub::endEscherRecord(out, record);
}

// Builds one shape with two simple properties, one complex property, an anchor and client data,
// and checks that each lands in its own place on the shape read back.
TEST(ReadEscherShapes, FindsAShapeInNestedContainers)
{
    const Bytes stream = drawingStream([](ByteWriter& out) {
        mkpub::ShapeProperties properties;
        properties.set(escher::FillColorProperty, 0x00112233);
        properties.set(escher::PictureIdProperty, 4);
        properties.setComplex(escher::VerticesProperty, {1, 2, 3});
        // The properties are written before the anchor and the client data, which is the order the
        // reader meets them in.
        properties.write(out);
        writeClientValues(out, escher::ClientAnchor, {{escher::anchor::left, 10}, {escher::anchor::top, 20}});
        writeClientValues(out, escher::ClientData, {{escher::clientShapeSequenceNumber, 7}});
    });
    const std::vector<EscherShape> shapes = readEscherShapes(stream);
    ASSERT_EQ(shapes.size(), 1u);
    const EscherShape& shape = shapes.front();
    EXPECT_EQ(shape.property(escher::FillColorProperty), 0x00112233u);
    EXPECT_EQ(shape.property(escher::PictureIdProperty), 4u);
    EXPECT_EQ(shape.property(escher::VerticesProperty), std::nullopt); // complex: kept apart
    ASSERT_NE(shape.complexProperty(escher::VerticesProperty), nullptr);
    EXPECT_EQ(*shape.complexProperty(escher::VerticesProperty), (Bytes{1, 2, 3}));
    // Only the two simple properties are in the map. The complex one is kept apart, so a count of
    // 3 here would mean it leaked in.
    EXPECT_EQ(shape.properties.size(), 2u);
    // The anchor comes back as a map from anchor id to value, holding exactly the two pairs
    // written.
    EXPECT_EQ(shape.anchor, (std::map<std::uint16_t, std::uint32_t>{{escher::anchor::left, 10}, {escher::anchor::top, 20}}));
    // The ClientData record was written, so the flag is set and the sequence number inside it can
    // be looked up.
    EXPECT_TRUE(shape.hasClientData);
    EXPECT_EQ(shape.clientData.at(escher::clientShapeSequenceNumber), 7u);
}

// The client values' length counts itself: one that counts less reads no
// pair, one past the record reads the pairs the record holds.
TEST(ReadEscherShapes, ReadsClientValuesWithinTheRecord)
{
    // The record's data is 12 bytes: the 4-byte length, one 6-byte pair and 2 stray bytes. Lengths
    // 0 and 3 fall short of 4 + 6 = 10 and read no pair. A length of 10 reads exactly the one
    // pair. A length of 100 runs past the record and still yields only that pair, since the last 2
    // bytes make no whole pair.
    for (const std::uint32_t length : {0u, 3u, 4u + 6u, 100u}) {
        const Bytes stream = drawingStream([&](ByteWriter& out) {
            const std::size_t record = mkpub::beginEscherRecord(out, escher::ClientData);
            // The length is written by hand here, not through beginLength, so that it can disagree
            // with the bytes that follow.
            out.writeU32(length);
            out.writeU16(escher::clientShapeSequenceNumber);
            out.writeU32(9);
            out.writeU16(0x1234); // part of a pair
            mkpub::endEscherRecord(out, record);
        });
        const std::vector<EscherShape> shapes = readEscherShapes(stream);
        ASSERT_EQ(shapes.size(), 1u) << length;
        // The threshold of 10 is the length field's 4 bytes plus one pair's 6.
        EXPECT_EQ(shapes.front().clientData.size(), length >= 10 ? 1u : 0u) << length;
    }
}

// A good drawing followed by a broken record: the shape already read from the good drawing must
// survive the reader failing on what comes after it.
TEST(ReadEscherShapes, KeepsWhatADamagedRecordDoesNotCutOff)
{
    Bytes stream = drawingStream([](ByteWriter& out) {
        mkpub::ShapeProperties properties;
        properties.set(escher::LineWidthProperty, 12700);
        properties.write(out);
    });
    // A second drawing whose length runs past the stream.
    const Bytes damaged{0x0F, 0x00, 0x02, 0xF0, 0x40, 0, 0, 0, 1, 2, 3};
    // The broken record goes after the good drawing and its trailing zeros, so the reader reaches
    // it only after finishing the shape. Its header claims 0x40 data bytes, but only 3 are
    // present.
    stream.insert(stream.end(), damaged.begin(), damaged.end());
    const std::vector<EscherShape> shapes = readEscherShapes(stream);
    ASSERT_EQ(shapes.size(), 1u);
    // The surviving shape still has its property, 12700, so it was kept whole and not merely
    // counted.
    EXPECT_EQ(shapes.front().property(escher::LineWidthProperty), 12700u);
}

// A shape container: a shape record with flags, then its placing records.
void writeShape(ByteWriter& out, std::uint32_t flags, std::uint32_t sequenceNumber, const std::function<void(ByteWriter&)>& placing)
{
    // A shape container: a shape record of 8 bytes (its id 0, then the flags), then whatever
    // placing records the callback writes, then client data whose sequence number lets the test
    // tell the shapes apart.
    const std::size_t shape = mkpub::beginEscherContainer(out, escher::ShapeContainer);
    const std::size_t record = mkpub::beginEscherRecord(out, escher::ShapeRecord);
    out.writeU32(0); // the shape's id
    out.writeU32(flags);
    mkpub::endEscherRecord(out, record);
    placing(out);
    // Every shape gets a sequence number, which the placement test looks up with at(); a shape
    // without one would throw there.
    writeClientValues(out, escher::ClientData, {{escher::clientShapeSequenceNumber, sequenceNumber}});
    mkpub::endEscherRecord(out, shape);
}

// Writes a record of four 32-bit edges in the order left, top, right, bottom; negative edges go
// out as their two's-complement bit patterns.
void writeRect(ByteWriter& out, std::uint16_t type, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const std::size_t record = mkpub::beginEscherRecord(out, type);
    for (const std::int32_t edge : {left, top, right, bottom})
        out.writeU32(static_cast<std::uint32_t>(edge));
    mkpub::endEscherRecord(out, record);
}

// Writes the same four edges as a client anchor, each under its anchor id; a shape anchored this
// way is placed with these values as given.
void writeClientRect(ByteWriter& out, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    writeClientValues(out, escher::ClientAnchor,
                      {{escher::anchor::left, static_cast<std::uint32_t>(left)},
                       {escher::anchor::top, static_cast<std::uint32_t>(top)},
                       {escher::anchor::right, static_cast<std::uint32_t>(right)},
                       {escher::anchor::bottom, static_cast<std::uint32_t>(bottom)}});
}

// A shape in a group is placed through its group's coordinates, and a group
// in a group through both; a shape the file does not place has no placement.
TEST(ReadEscherShapes, PlacesGroupedShapesThroughTheirGroups)
{
    // The tree: a top group with shapes 1 and 2, then a group (shapes 3 and 4) holding an inner
    // group (shapes 5 and 6), then an unplaced group (shapes 7 and 8). The numbers are the
    // sequence numbers.
    ByteWriter out;
    const std::size_t drawing = mkpub::beginEscherContainer(out, escher::DrawingContainer);
    const std::size_t top = mkpub::beginEscherContainer(out, escher::GroupContainer);
    // Shape 1 is the top group's own shape. It has coordinates 0,0,0,0 and no anchor, so it gets
    // no placement.
    writeShape(out, escher::groupShapeFlag, 1, [](ByteWriter& shape) { writeRect(shape, escher::GroupShapeRecord, 0, 0, 0, 0); });
    // Shape 2 carries a client anchor, which places a shape with its values as given, negative
    // ones included.
    writeShape(out, 0, 2, [](ByteWriter& shape) { writeClientRect(shape, -50, -60, 70, 80); });
    const std::size_t group = mkpub::beginEscherContainer(out, escher::GroupContainer);
    // The group's coordinates run 0..1000 across and 0..2000 down over its
    // rectangle on the page.
    writeShape(out, escher::groupShapeFlag, 3, [](ByteWriter& shape) {
        writeRect(shape, escher::GroupShapeRecord, 0, 0, 1000, 2000);
        writeClientRect(shape, 100, 200, 300, 600);
    });
    // Shape 4 spans 500..1000 across and 1000..2000 down in the group's coordinates. Each unit is
    // 200/1000 = 0.2 across and 400/2000 = 0.2 down on the page, so it maps to 100 + 500 × 0.2 =
    // 200 through 300 across and 200 + 1000 × 0.2 = 400 through 600 down.
    writeShape(out, 0, 4, [](ByteWriter& shape) { writeRect(shape, escher::ChildAnchor, 500, 1000, 1000, 2000); });
    const std::size_t inner = mkpub::beginEscherContainer(out, escher::GroupContainer);
    writeShape(out, escher::groupShapeFlag, 5, [](ByteWriter& shape) {
        writeRect(shape, escher::GroupShapeRecord, 0, 0, 10, 10);
        // The inner group has its own coordinates, 0..10 both ways, and a child anchor of 0..500
        // by 0..1000 in the outer group's coordinates. Through the outer group, that maps to
        // 100..200 across and 200..400 down.
        writeRect(shape, escher::ChildAnchor, 0, 0, 500, 1000);
    });
    // Shape 6 goes through both groups. In the inner group each unit is 100/10 = 10 across and
    // 200/10 = 20 down, so 5..10 becomes 150..200 across and 300..400 down.
    writeShape(out, 0, 6, [](ByteWriter& shape) { writeRect(shape, escher::ChildAnchor, 5, 5, 10, 10); });
    mkpub::endEscherRecord(out, inner);
    mkpub::endEscherRecord(out, group);
    // A group without coordinates of its own places none of its shapes.
    const std::size_t unplaced = mkpub::beginEscherContainer(out, escher::GroupContainer);
    // Shape 7's client anchor places it even though its group has no group shape record.
    writeShape(out, escher::groupShapeFlag, 7, [](ByteWriter& shape) { writeClientRect(shape, 0, 0, 10, 10); });
    // Shape 8 has only a child anchor, and its group has no coordinates to map it through, so it
    // stays unplaced.
    writeShape(out, 0, 8, [](ByteWriter& shape) { writeRect(shape, escher::ChildAnchor, 1, 1, 2, 2); });
    mkpub::endEscherRecord(out, unplaced);
    mkpub::endEscherRecord(out, top);
    mkpub::endEscherRecord(out, drawing);
    const Bytes stream = out.take();

    // Keyed by sequence number, so the comparison does not depend on the order in which the reader
    // returns the shapes.
    std::map<std::uint32_t, std::optional<std::array<double, 4>>> placements;
    for (const EscherShape& shape : readEscherShapes(stream)) {
        const std::uint32_t number = shape.clientData.at(escher::clientShapeSequenceNumber);
        placements[number] = shape.placement ? std::optional(std::array<double, 4>{shape.placement->left, shape.placement->top,
                                                                                   shape.placement->right, shape.placement->bottom})
                                             : std::nullopt;
    }
    using Rect = std::array<double, 4>;
    const std::map<std::uint32_t, std::optional<Rect>> expected{
        {1, std::nullopt},
        {2, Rect{-50, -60, 70, 80}},
        {3, Rect{100, 200, 300, 600}},
        {4, Rect{200, 400, 300, 600}},
        {5, Rect{100, 200, 200, 400}},
        {6, Rect{150, 300, 200, 400}},
        {7, Rect{0, 0, 10, 10}},
        {8, std::nullopt},
    };
    // Comparing whole maps also fails if a shape is missing from the reader's output.
    EXPECT_EQ(placements, expected);
}

// The second (tertiary) property table reuses the first's ids with other
// meanings: its values are kept apart.
TEST(ReadEscherShapes, KeepsTheTertiaryTableApart)
{
    // The same id goes into both tables with different values, so the checks below tell whether
    // each accessor reads only its own table.
    const Bytes stream = drawingStream([](ByteWriter& out) {
        mkpub::ShapeProperties properties;
        properties.set(escher::LineFlagsProperty, 0x00080008);
        properties.write(out);
        mkpub::ShapeProperties tertiary;
        tertiary.set(escher::LineFlagsProperty, 0x00400000);
        tertiary.set(escher::PictureRecolorProperty, 0x000080FF);
        tertiary.write(out, escher::TertiaryPropertiesRecord);
    });
    const std::vector<EscherShape> shapes = readEscherShapes(stream);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.front().property(escher::LineFlagsProperty), 0x00080008u);
    EXPECT_EQ(shapes.front().tertiaryProperty(escher::LineFlagsProperty), 0x00400000u);
    EXPECT_EQ(shapes.front().tertiaryProperty(escher::PictureRecolorProperty), 0x000080FFu);
    // The recolour was set only in the tertiary table, so the first table has nothing under that
    // id.
    EXPECT_EQ(shapes.front().property(escher::PictureRecolorProperty), std::nullopt);
}

// One picture case: the first-table and tertiary property pairs added to a picture shape, and the
// adjustments expected back.
struct AdjustmentCase {
    const char* name;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> properties;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> tertiary;
    std::optional<PictureAdjustments> expected; // nothing: the shape is not listed
};

class ReadPictureAdjustments : public ::testing::TestWithParam<AdjustmentCase> { };

// Every case's shape gets picture id 1 and sequence number 0x137, and the result map is keyed by
// that sequence number.
TEST_P(ReadPictureAdjustments, ReadsThePictureShapesValues)
{
    const AdjustmentCase& test = GetParam();
    const Bytes stream = drawingStream([&](ByteWriter& out) {
        mkpub::ShapeProperties properties;
        properties.set(escher::PictureIdProperty, 1);
        for (const auto& [id, value] : test.properties)
            properties.set(id, value);
        properties.write(out);
        // The tertiary record is written only when a case has tertiary values, so most cases carry
        // just the first table.
        if (!test.tertiary.empty()) {
            mkpub::ShapeProperties tertiary;
            for (const auto& [id, value] : test.tertiary)
                tertiary.set(id, value);
            tertiary.write(out, escher::TertiaryPropertiesRecord);
        }
        writeClientValues(out, escher::ClientData, {{escher::clientShapeSequenceNumber, 0x137}});
    });
    const std::map<std::uint32_t, PictureAdjustments> adjustments = readPictureAdjustments(stream);
    // In the None case, a picture with no adjustment property is left out of the map entirely
    // rather than listed with defaults.
    if (!test.expected) {
        EXPECT_TRUE(adjustments.empty());
        return;
    }
    ASSERT_EQ(adjustments.count(0x137), 1u);
    const PictureAdjustments& found = adjustments.at(0x137);
    // Brightness and contrast are fixed-point, so they are compared within 1e-4. For example,
    // 0x1AAAB / 65536 = 109227 / 65536 ≈ 1.666672 against the expected 1.6667.
    EXPECT_NEAR(found.brightness, test.expected->brightness, 1e-4);
    EXPECT_NEAR(found.contrast, test.expected->contrast, 1e-4);
    EXPECT_EQ(found.recolor, test.expected->recolor);
    EXPECT_EQ(found.transparent, test.expected->transparent);
}

// The expectations fit brightness in signed 1/32768ths and contrast in 1/65536ths: 0xFFFFCCCD is
// -13107, about -0.4; 0x199A is 6554, about 0.2; 0x999A is 39322, about 0.6. On that scale 0x10000
// would be 2, and the last case shows it held to 1. When a value is absent, brightness is 0 and
// contrast is 1.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ReadPictureAdjustments,
    ::testing::Values(AdjustmentCase{"None", {}, {}, std::nullopt},
                      // As ieor-magazine keeps a darkened, sharpened picture: brightness
                      // -0.4 (signed), contrast 1.67 (16.16).
                      AdjustmentCase{"DarkerAndSharper",
                                     {{escher::PictureBrightnessProperty, 0xFFFFCCCD}, {escher::PictureContrastProperty, 0x1AAAB}},
                                     {},
                                     PictureAdjustments{-0.4, 1.6667, std::nullopt, std::nullopt}},
                      // As oiltank-poster's icons: lighter, softer.
                      AdjustmentCase{"LighterAndSofter",
                                     {{escher::PictureBrightnessProperty, 0x199A}, {escher::PictureContrastProperty, 0x999A}},
                                     {},
                                     PictureAdjustments{0.2, 0.6, std::nullopt, std::nullopt}},
                      // The recolour lives in the tertiary table, a palette colour as the file gives it.
                      AdjustmentCase{"Recoloured",
                                     {},
                                     {{escher::PictureRecolorProperty, 0x08000004}},
                                     PictureAdjustments{0, 1, 0x08000004u, std::nullopt}},
                      AdjustmentCase{"TransparentColour",
                                     {{escher::PictureTransparentProperty, 0x00FFFFFF}},
                                     {},
                                     PictureAdjustments{0, 1, std::nullopt, 0x00FFFFFFu}},
                      // The brightness is bounded by white.
                      AdjustmentCase{"BrightnessPastWhite",
                                     {{escher::PictureBrightnessProperty, 0x10000}},
                                     {},
                                     PictureAdjustments{1, 1, std::nullopt, std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// UTF-16LE text ending in a 0, as a WordArt property holds it.
Bytes utf16(const std::u16string& text)
{
    // Each UTF-16 unit goes out low byte first, and the closing zero unit is appended, so u"A"
    // gives 0x41, 0, 0, 0.
    Bytes bytes;
    for (const char16_t unit : text + u'\0') {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// A WordArt text and the lines expected from it.
struct LinesCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
};

class WordArtLines : public ::testing::TestWithParam<LinesCase> { };

TEST_P(WordArtLines, SplitsAtEachBreakAndDropsTheClosingOne)
{
    // The text is passed through the same byte encoding a WordArt property uses, closing zero
    // included.
    EXPECT_EQ(wordArtLinesOf(utf16(GetParam().text)), GetParam().lines);
}

// The cases pin down these rules: \r\n, a lone \r and a lone \n each end a line; only one break at
// the very end is dropped, so "Coolant\r\n\r\n" keeps an empty second line and "\r\n" alone gives
// one empty line; spaces before a break stay.
INSTANTIATE_TEST_SUITE_P(Texts, WordArtLines,
                         ::testing::Values(
                             // As samplecard-reorder keeps its WordArt.
                             LinesCase{"ClosingBreak", u"Transmission\r\n", {u"Transmission"}},
                             LinesCase{"TwoLines", u"Power \r\nSteering\r\n", {u"Power ", u"Steering"}},
                             LinesCase{"TwoClosingBreaks", u"Coolant\r\n\r\n", {u"Coolant", u""}},
                             LinesCase{"Unclosed", u"Back Diff", {u"Back Diff"}},
                             LinesCase{"EmptyLineBetween", u"A\r\n\r\nB", {u"A", u"", u"B"}},
                             LinesCase{"LoneBreaks", u"A\rB\nC", {u"A", u"B", u"C"}}, LinesCase{"BreakOnly", u"\r\n", {u""}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A WordArt shape: the kind, the properties and the text as Publisher
// writes them, placed from (-914400, 0) to (914400, 457200) EMU.
Bytes wordArtStream(std::uint16_t kind, const std::function<void(mkpub::ShapeProperties&)>& setProperties)
{
    // The shape record comes first, then the properties, the anchor and the client data, all
    // inside the one shape container that drawingStream provides.
    return drawingStream([&](ByteWriter& out) {
        // The kind is passed with shapeVersion into the shape record's header. The rectangle case
        // below has the same text properties and is still left out, so the kind decides.
        const std::size_t record = mkpub::beginEscherRecord(out, escher::ShapeRecord, escher::shapeVersion, kind);
        out.writeU32(1);
        out.writeU32(escher::HasAnchorFlag);
        mkpub::endEscherRecord(out, record);
        mkpub::ShapeProperties properties;
        properties.setComplex(escher::GeometryTextProperty, utf16(u"Fluid\r\nCard\r\n"));
        properties.setComplex(escher::GeometryTextFontProperty, utf16(u"Arial Black"));
        // setProperties runs after the text and font are set, so a case can overwrite the text, as
        // the blank case does.
        setProperties(properties);
        properties.write(out);
        // One inch is 914400 EMU, so the shape runs two inches across, from -1 to 1 inch, and half
        // an inch down. The negative left edge goes out as its bit pattern.
        writeClientValues(out, escher::ClientAnchor,
                          {{escher::anchor::left, static_cast<std::uint32_t>(-914400)},
                           {escher::anchor::top, 0},
                           {escher::anchor::right, 914400},
                           {escher::anchor::bottom, 457200}});
        writeClientValues(out, escher::ClientData, {{escher::clientShapeSequenceNumber, 12}});
    });
}

TEST(ReadWordArt, ReadsTheTextPlaceAndFontOfATextPathShape)
{
    // The palette is empty because nothing in this shape names a palette colour.
    const std::vector<WordArt> found = readWordArt(wordArtStream(escher::PlainTextKind, [](auto&) {}), {});
    ASSERT_EQ(found.size(), 1u);
    const WordArt& art = found.front();
    EXPECT_EQ(art.sequenceNumber, 12u);
    EXPECT_EQ(art.kind, escher::PlainTextKind);
    // The placement is the client anchor read back as signed: -914400, not its unsigned bit
    // pattern.
    EXPECT_EQ(art.placement.left, -914400);
    EXPECT_EQ(art.placement.bottom, 457200);
    // The closing break is dropped, leaving two lines.
    EXPECT_EQ(art.lines, (std::vector<std::u16string>{u"Fluid", u"Card"}));
    EXPECT_EQ(art.fontFamily, u"Arial Black");
}

TEST(ReadWordArt, LeavesOutShapesOfOtherKindsAndWithoutText)
{
    EXPECT_TRUE(readWordArt(wordArtStream(escher::RectangleKind, [](auto&) {}), {}).empty());
    // A shape of LastTextPathKind is still taken as WordArt.
    EXPECT_EQ(readWordArt(wordArtStream(escher::LastTextPathKind, [](auto&) {}), {}).size(), 1u);
    const auto blank = [](mkpub::ShapeProperties& properties) { properties.setComplex(escher::GeometryTextProperty, utf16(u"\r\n\r\n")); };
    // Text made only of breaks splits into empty lines, and a shape whose lines are all empty is
    // left out.
    EXPECT_TRUE(readWordArt(wordArtStream(escher::PlainTextKind, blank), {}).empty());
}

// One styling case: the properties added to the WordArt shape, and the bold, italic, fill, line
// and shadow expected back. An empty optional means the reader gives none.
struct PaintCase {
    const char* name;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> properties;
    bool bold;
    bool italic;
    std::optional<std::string> fill;
    std::optional<WordArtStroke> line;
    std::optional<WordArtShadow> shadow;
};

class ReadWordArtPaint : public ::testing::TestWithParam<PaintCase> { };

TEST_P(ReadWordArtPaint, TakesTheFlagsColoursAndTheirDefaults)
{
    const PaintCase& test = GetParam();
    const auto set = [&](mkpub::ShapeProperties& properties) {
        for (const auto& [id, value] : test.properties)
            properties.set(id, value);
    };
    // The palette's colour 1 is teal.
    const std::vector<WordArt> found = readWordArt(wordArtStream(escher::PlainTextKind, set), {0x000000, 0x808000});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().bold, test.bold);
    EXPECT_EQ(found.front().italic, test.italic);
    EXPECT_EQ(found.front().fillColor, test.fill);
    EXPECT_EQ(found.front().line, test.line);
    EXPECT_EQ(found.front().shadow, test.shadow);
}

// Widths and offsets are in EMU, 12700 per point: 25400 gives a 2 pt line, and 12700 and -25400
// give offsets of 1 and -2. Opacity 0x8000 is half of 0x10000, so 0.5. The italic bit 0x10 counts
// only with 0x00100000 set beside it. A shadow given no values of its own is #808080, fully
// opaque, and offset 2 pt right and down.
INSTANTIATE_TEST_SUITE_P(Styles, ReadWordArtPaint,
                         ::testing::Values(
                             // Nothing given: filled white, outlined black 0.75 pt, no shadow.
                             PaintCase{"Defaults", {}, false, false, "#ffffff", WordArtStroke{"#000000", 0.75}, std::nullopt},
                             // samplecard-reorder's flags: bold set; the italic bit without its
                             // use bit counts for nothing.
                             PaintCase{"BoldFlag",
                                       {{escher::GeometryTextFlagsProperty, 0xFFEF5730}},
                                       true,
                                       false,
                                       "#ffffff",
                                       WordArtStroke{"#000000", 0.75},
                                       std::nullopt},
                             PaintCase{"ItalicWithoutItsUseBit",
                                       {{escher::GeometryTextFlagsProperty, 0x00000010}},
                                       false,
                                       false,
                                       "#ffffff",
                                       WordArtStroke{"#000000", 0.75},
                                       std::nullopt},
                             PaintCase{"Italic",
                                       {{escher::GeometryTextFlagsProperty, 0x00100010}},
                                       false,
                                       true,
                                       "#ffffff",
                                       WordArtStroke{"#000000", 0.75},
                                       std::nullopt},
                             // ankara-poster's title: a dark blue fill, no outline, a shadow
                             // type without the shadow flag.
                             PaintCase{"FilledWithoutLine",
                                       {{escher::FillColorProperty, 0x00713D06},
                                        {escher::LineFlagsProperty, escher::lineFlagsNone},
                                        {escher::ShadowFlagsProperty, 0x30000}},
                                       false,
                                       false,
                                       "#063d71",
                                       std::nullopt,
                                       std::nullopt},
                             PaintCase{"Unfilled",
                                       {{escher::FillFlagsProperty, escher::fillFlagsNone}},
                                       false,
                                       false,
                                       std::nullopt,
                                       WordArtStroke{"#000000", 0.75},
                                       std::nullopt},
                             // A palette colour for the line, and a half-opaque shadow 1 pt right
                             // and 2 pt up.
                             PaintCase{"PaletteLineAndShadow",
                                       {{escher::LineColorProperty, 0x08000001},
                                        {escher::LineWidthProperty, 25400},
                                        {escher::ShadowFlagsProperty, escher::shadowFlagsOn},
                                        {escher::ShadowOpacityProperty, 0x8000},
                                        {escher::ShadowOffsetXProperty, 12700},
                                        {escher::ShadowOffsetYProperty, static_cast<std::uint32_t>(-25400)}},
                                       false,
                                       false,
                                       "#ffffff",
                                       WordArtStroke{"#008080", 2},
                                       WordArtShadow{"#808080", 0.5, 1, -2}},
                             // A shadow of the default colour and offsets.
                             PaintCase{"DefaultShadow",
                                       {{escher::ShadowFlagsProperty, escher::shadowFlagsOn}},
                                       false,
                                       false,
                                       "#ffffff",
                                       WordArtStroke{"#000000", 0.75},
                                       WordArtShadow{"#808080", 1, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
