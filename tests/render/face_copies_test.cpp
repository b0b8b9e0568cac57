// A face copied with other advances and names: the glyphs given an advance
// take it, every other glyph keeps its own, the names are the copy's, and
// the file is whole (its checksum adjustment balances the file's sum).
#include "render/fonts/face_copies.h"
#include "render/fonts/sfnt_file.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

namespace zentrope::render {
namespace {

QRawFont liberationSans()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(2048);
    return QRawFont::fromFont(font);
}

quint32 glyphOf(const QRawFont& raw, QChar character)
{
    return raw.glyphIndexesForString(QString(character)).value(0);
}

double advanceOf(const QRawFont& raw, quint32 glyph)
{
    return raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
}

TEST(FaceCopies, GlyphsTakeTheirNewAdvancesAndTheRestKeepTheirs)
{
    const QRawFont original = liberationSans();
    ASSERT_EQ(original.familyName(), QStringLiteral("Liberation Sans"));
    ASSERT_EQ(original.unitsPerEm(), 2048);
    const quint32 a = glyphOf(original, u'a'), m = glyphOf(original, u'm'), b = glyphOf(original, u'b');
    // The highest glyph lies past the face's long metrics, where hmtx keeps a
    // bare side bearing and the last advance repeats.
    const auto glyphCount = static_cast<quint32>(qFromBigEndian<quint16>(original.fontTable("maxp").constData() + 4));
    const quint32 last = glyphCount - 1;
    const std::optional<QByteArray> copy
        = faceWithAdvances(original, {{a, 1500}, {m, 100}, {last, 777}}, {"Copied Sans", "Bold", "CopiedSans-Bold"});
    ASSERT_TRUE(copy.has_value());
    const QRawFont copied = QRawFont(*copy, 2048, QFont::PreferNoHinting);
    ASSERT_TRUE(copied.isValid());
    EXPECT_EQ(copied.familyName(), QStringLiteral("Copied Sans"));
    EXPECT_EQ(copied.styleName(), QStringLiteral("Bold"));
    EXPECT_NEAR(advanceOf(copied, a), 1500, 0.01);
    EXPECT_NEAR(advanceOf(copied, m), 100, 0.01);
    EXPECT_NEAR(advanceOf(copied, last), 777, 0.01);
    EXPECT_NEAR(advanceOf(copied, b), advanceOf(original, b), 0.01);
    // The outlines are the original's.
    EXPECT_EQ(copied.pathForGlyph(b).boundingRect(), original.pathForGlyph(b).boundingRect());
}

TEST(FaceCopies, FileSumBalancesToTheMagicNumber)
{
    const std::optional<SfntTables> tables = tablesOf(liberationSans());
    ASSERT_TRUE(tables.has_value());
    for (const char* tag : {"head", "hhea", "hmtx", "maxp", "cmap", "glyf", "loca"})
        EXPECT_TRUE(tables->contains(tag)) << tag;
    const QByteArray file = sfntFileOf(*tables);
    ASSERT_EQ(file.size() % 4, 0);
    quint32 sum = 0;
    for (qsizetype offset = 0; offset < file.size(); offset += 4)
        sum += qFromBigEndian<quint32>(file.constData() + offset);
    EXPECT_EQ(sum, 0xB1B0AFBAu);
}

TEST(FaceCopies, FaceWithoutReadableTablesGivesNothing)
{
    EXPECT_FALSE(tablesOf(QRawFont()).has_value());
    EXPECT_FALSE(faceWithAdvances(QRawFont(), {}, {"X", "Regular", "X"}).has_value());
}

} // namespace
} // namespace zentrope::render
