// The fuzz targets' bodies. The compound-file check takes the file's bytes
// as a whole; a reader that takes a stream instead is fed the same bytes
// through librevenge's memory stream, as the page-table reader is here. The
// compound-file stream opens a path: its input is a memory file reached
// through /proc/self/fd, so no input touches the disk.
#include "tests/fuzz/fuzz_entries.h"

#include "render/container/compound_file_stream.h"
#include "render/readers/declared_pages.h"
#include "render/pictures/png_decoder.h"
#include "render/container/whole_compound_file.h"
#include "render/pictures/wmf_player.h"
#include "pubformat/compound_file.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <librevenge-stream/librevenge-stream.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace zentrope::fuzz {

void startQt()
{
    static int argc = 1;
    static char name[] = "zentrope-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

void playMetafile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render::playWmf(painter, bytes, QRectF(0, 0, 64, 64));
}

void decodePngPicture(const std::uint8_t* data, std::size_t size)
{
    const QImage image = render::decodePng(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Every pixel is read, so that a row laid out wrongly is found.
    volatile QRgb sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum = sum + image.pixel(x, y);
}

void readPageTable(const std::uint8_t* data, std::size_t size)
{
    librevenge::RVNGStringStream stream(data, static_cast<unsigned int>(size));
    (void)render::readDeclaredPages(stream);
}

void checkCompoundFile(const std::uint8_t* data, std::size_t size)
{
    librevenge::RVNGStringStream file(data, static_cast<unsigned int>(size));
    (void)render::holdsEverySector(file);
}

namespace {

// Reads a stream to its end in pieces of a few sizes, then seeks about it.
void readWhole(librevenge::RVNGInputStream& stream)
{
    const unsigned long pieces[] = {1, 7, 512, 4096};
    unsigned long read = 0;
    for (std::size_t index = 0; !stream.isEnd(); ++index) {
        const unsigned char* bytes = stream.read(pieces[index % std::size(pieces)], read);
        if (!bytes || read == 0)
            break;
        // Every byte handed out must be readable.
        volatile unsigned char sum = 0;
        for (unsigned long at = 0; at < read; ++at)
            sum = static_cast<unsigned char>(sum + bytes[at]);
    }
    stream.seek(-1, librevenge::RVNG_SEEK_END);
    stream.read(16, read);
    stream.seek(3, librevenge::RVNG_SEEK_SET);
    stream.seek(-5, librevenge::RVNG_SEEK_CUR);
    (void)stream.tell();
}

} // namespace

void readCompoundFileStream(const std::uint8_t* data, std::size_t size)
{
    static const int memoryFile = memfd_create("zentrope-fuzz", MFD_CLOEXEC);
    if (memoryFile < 0)
        std::abort();
    if (ftruncate(memoryFile, 0) != 0 || (size > 0 && pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size)))
        std::abort();
    static const std::string path = "/proc/self/fd/" + std::to_string(memoryFile);
    auto opened = render::CompoundFileStream::open(path, failure("not a compound file"));
    if (!opened)
        return;
    render::CompoundFileStream& file = *opened.value();
    for (unsigned id = 0; id < file.subStreamCount(); ++id) {
        const char* name = file.subStreamName(id);
        if (!name || !file.existsSubStream(name))
            continue;
        for (auto* sub : {file.getSubStreamById(id), file.getSubStreamByName(name)}) {
            const std::unique_ptr<librevenge::RVNGInputStream> stream(sub);
            if (stream)
                readWhole(*stream);
        }
    }
    for (const char* withheld : {pubformat::summaryInformationStream, pubformat::documentSummaryInformationStream})
        (void)file.streamBytes(withheld, 1 << 20);
    readWhole(file);
}

} // namespace zentrope::fuzz
