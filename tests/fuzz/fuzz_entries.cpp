// The fuzz targets' bodies. The compound-file check takes the file's bytes
// as a whole; a reader that takes a stream instead is fed the same bytes
// through librevenge's memory stream, as the page-table reader is here.
#include "tests/fuzz/fuzz_entries.h"

#include "render/declared_pages.h"
#include "render/whole_compound_file.h"
#include "render/wmf_player.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <librevenge-stream/librevenge-stream.h>

#include <string>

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

} // namespace zentrope::fuzz
