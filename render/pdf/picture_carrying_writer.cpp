/*
 * Gives a JPEG's bytes a one-row RGB placeholder image built from the samples PassedPictures
 * returns, or a null image when it returns none. Placeholders are cached by their samples, so
 * equal samples reuse one QImage.
 */
#include "render/pdf/picture_carrying_writer.h"

#include <algorithm>

namespace zentrope::render {

QImage PictureCarryingPdfWriter::placeholderFor(const QByteArray& data)
{
    const auto samples = m_pictures.placeholderFor(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (!samples)
        return {};
    const QByteArray key(samples->data(), static_cast<qsizetype>(samples->size()));
    if (const auto known = m_placeholders.constFind(key); known != m_placeholders.cend())
        return *known;
    // placeholderWidth pixels in one row; the samples fill that single scanline.
    QImage placeholder(placeholderWidth, 1, QImage::Format_RGB888);
    std::copy(samples->begin(), samples->end(), reinterpret_cast<char*>(placeholder.scanLine(0)));
    m_placeholders.insert(key, placeholder);
    return placeholder;
}

} // namespace zentrope::render
