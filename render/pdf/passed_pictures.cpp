/*
 * Keeps each JPEG that passes unchanged with its own one-pixel white placeholder, found again by
 * its bytes when painting asks and by the placeholder's cache key when the engine draws.
 */
#include "render/pdf/passed_pictures.h"

namespace zentrope::render {

QImage PassedPictures::placeholderFor(std::string_view data)
{
    if (const auto known = m_byBytes.find(data); known != m_byBytes.end())
        return known->second->placeholder;
    const auto layout = passableJpegLayout(data);
    if (!layout)
        return {};
    QImage placeholder(1, 1, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    const Carried& carried = m_pictures.emplace_back(Carried{{std::string(data), *layout}, placeholder});
    // Keyed by a view on the stored copy, not on data, whose bytes the caller owns.
    m_byBytes.emplace(carried.picture.bytes, &carried);
    m_byCacheKey.emplace(carried.placeholder.cacheKey(), &carried);
    return carried.placeholder;
}

const PassedPicture* PassedPictures::pictureOf(qint64 cacheKey) const
{
    const auto known = m_byCacheKey.find(cacheKey);
    return known == m_byCacheKey.end() ? nullptr : &known->second->picture;
}

} // namespace zentrope::render
