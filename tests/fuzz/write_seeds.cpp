// zentrope-fuzz-seeds DIR: writes the fuzz targets' first inputs into
// DIR/<target>/, all made here: the sample documents as our writer writes
// them (whole and cut short) for the compound-file check, and with damaged
// property sets besides for the compound-file stream, their Contents streams
// for the page-table reader, and metafiles of every record kind the WMF
// player draws.
#include "mkpub/contents_stream.h"
#include "mkpub/layout.h"
#include "mkpub/samples.h"
#include "mkpub/writer.h"
#include "render/pictures/wmf_constants.h"
#include "tests/render/metafile_builder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zentrope;
using namespace zentrope::render::wmf;
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const char* data, std::size_t size)
{
    // Binary mode keeps every byte as it is. The stream is a temporary, so it is closed and
    // flushed when this statement ends.
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

// Each of the five metafiles sets a window before its records. The first selects a solid brush as
// object 0 and a null pen as object 1, and then fills a rectangle, an ellipse and a rounded
// rectangle. The second gives its window a negative last value, which the player must handle.
std::vector<QByteArray> metafiles()
{
    using render::MetafileBuilder;
    // The string is four bytes held as two 16-bit words, because records are built from qint16
    // values. Both text records below take the same words.
    const std::vector<qint16> text = {0x4848, 0x4848};
    // Counts lead their points. The polygon's 3 is followed by three x,y pairs. The polypolygon's
    // 2 is followed by the counts 3 and 3, then six points (twelve values). TEXTOUT's 4 is a byte
    // count, which is the two words of text. The raster operation is split into its low word and
    // then its high word.
    return {
        MetafileBuilder()
            .window(0, 0, 100, 100)
            .solidBrush(255, 0, 0)
            .select(0)
            .nullPen()
            .select(1)
            .record(META_RECTANGLE, {90, 90, 10, 10})
            .record(META_ELLIPSE, {80, 80, 20, 20})
            .record(META_ROUNDRECT, {10, 10, 90, 90, 10, 10})
            .build(),
        MetafileBuilder()
            .window(0, 100, 100, -100)
            .record(META_SETPOLYFILLMODE, {WINDING})
            .record(META_POLYGON, {3, 10, 10, 90, 10, 50, 90})
            .record(META_POLYLINE, {3, 0, 0, 50, 50, 100, 0})
            .record(META_POLYPOLYGON, {2, 3, 3, 0, 0, 9, 0, 0, 9, 1, 1, 5, 1, 1, 5})
            .record(META_MOVETO, {5, 5})
            .record(META_LINETO, {95, 95})
            .build(),
        MetafileBuilder()
            .window(0, 0, 100, 100)
            .record(META_CREATEPENINDIRECT, {PS_SOLID | PS_ENDCAP_FLAT, 4, 0, 0xFF, 0})
            .select(0)
            .record(META_SAVEDC, {})
            .record(META_ARC, {10, 50, 50, 90, 90, 90, 10, 10})
            .record(META_PIE, {10, 50, 50, 90, 90, 90, 10, 10})
            .record(META_CHORD, {10, 50, 50, 90, 90, 90, 10, 10})
            .record(META_RESTOREDC, {-1})
            .record(META_DELETEOBJECT, {0})
            .build(),
        MetafileBuilder()
            .window(0, 0, 100, 100)
            .record(META_CREATEFONTINDIRECT, {-20, 0, 450, 0, 700, 1, 0, 0, 0, 0x694C, 0x6562})
            .select(0)
            .record(META_SETTEXTALIGN, {TA_CENTER | TA_BASELINE})
            .record(META_SETBKMODE, {OPAQUE})
            .record(META_TEXTOUT, std::vector<qint16>{4, text[0], text[1], 50, 50})
            .record(META_EXTTEXTOUT, std::vector<qint16>{60, 50, 4, ETO_OPAQUE, 0, 0, 100, 100, text[0], text[1]})
            .build(),
        // A 1x1 24-bit bitmap stretched under SRCAND.
        MetafileBuilder()
            .window(0, 0, 100, 100)
            .record(META_STRETCHDIB,
                    {static_cast<qint16>(SRCAND & 0xFFFF),
                     static_cast<qint16>(SRCAND >> 16),
                     0,
                     1,
                     1,
                     0,
                     0,
                     100,
                     100,
                     0,
                     0,
                     40,
                     0,
                     1,
                     0,
                     1,
                     0,
                     1,
                     24,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     static_cast<qint16>(0xFF00),
                     0})
            .build(),
    };
}

// Small pictures of each colour type the PNG decoder reads itself.
std::vector<QByteArray> pngPictures()
{
    // One seed for each of the four formats, all drawn from the same picture.
    std::vector<QByteArray> pictures;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8, QImage::Format_Indexed8}) {
        // The picture is drawn in ARGB32 first and converted only at save time. Every channel
        // stays within 0..255. At x=8 and y=6, red is 224, green 216, blue 240 and alpha 95.
        QImage image(9, 7, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba(x * 28, y * 36, (x * y * 5) & 0xFF, 255 - x * 20));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // save writes into bytes through this buffer, so the buffer must be open for writing
        // before save is called.
        buffer.open(QIODevice::WriteOnly);
        image.convertToFormat(format).save(&buffer, "PNG");
        pictures.push_back(bytes);
    }
    return pictures;
}

// Returns 0 when every seed is written. It returns 1 at the first document the writer cannot
// write, after printing the writer's error.
int writeSeeds(const fs::path& folder)
{
    const fs::path wmf = folder / "wmf_player", png = folder / "png_decoder", pageTable = folder / "page_table",
                   compound = folder / "compound_file", compoundStream = folder / "compound_file_stream";
    // Each folder is named after the target that reads it. create_directories also makes DIR
    // itself and accepts folders that already exist.
    for (const auto& path : {wmf, png, pageTable, compound, compoundStream})
        fs::create_directories(path);
    // The counter restarts for each target, so every folder's seeds begin at seed0.
    int index = 0;
    for (const QByteArray& metafile : metafiles())
        writeFile(wmf / ("seed" + std::to_string(index++) + ".wmf"), metafile.constData(), static_cast<std::size_t>(metafile.size()));
    index = 0;
    for (const QByteArray& picture : pngPictures())
        writeFile(png / ("seed" + std::to_string(index++) + ".png"), picture.constData(), static_cast<std::size_t>(picture.size()));
    index = 0;
    for (const auto& sample : mkpub::sampleDocuments()) {
        const std::string name = "sample" + std::to_string(index++);
        // The Contents stream is made from the document and its layout, so layOut runs before
        // makeContentsStream.
        const auto contents = mkpub::makeContentsStream(sample.document, mkpub::layOut(sample.document));
        writeFile(pageTable / (name + ".contents"), reinterpret_cast<const char*>(contents.data()), contents.size());
        // Each sample is written five times. The compound-file check gets it whole and cut short.
        // The compound-file stream gets it whole, cut short and with damaged property sets. For
        // example, the names are sample0.pub and sample0.cut.pub in each folder, and
        // sample0.properties.pub in compound_file_stream only.
        const struct {
            fs::path folder;
            const char* suffix;
            mkpub::Fault fault;
        } documents[] = {
            {compound, ".pub", mkpub::Fault::None},
            {compound, ".cut.pub", mkpub::Fault::TruncatedFile},
            {compoundStream, ".pub", mkpub::Fault::None},
            {compoundStream, ".cut.pub", mkpub::Fault::TruncatedFile},
            {compoundStream, ".properties.pub", mkpub::Fault::DamagedProperties},
        };
        for (const auto& document : documents) {
            const Status written
                = mkpub::writeDocument(sample.document, (document.folder / (name + document.suffix)).string(), {document.fault});
            // Stops at the first failure, so the later documents and samples are not written.
            if (!written.ok()) {
                std::fprintf(stderr, "zentrope-fuzz-seeds: %s\n", written.error().description.c_str());
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

// Exit status 2 means a wrong argument count, and 1 means a writer failure.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zentrope-fuzz-seeds DIR\n");
        return 2;
    }
    // The one argument is taken as the output folder and converted to a path.
    return writeSeeds(argv[1]);
}
