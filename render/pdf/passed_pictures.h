// Pictures carried into the PDF as they are. A JPEG is already in a form a
// PDF holds: decoding it only to encode it again costs time and a
// generation of loss. The painter is handed a one-pixel placeholder image
// to draw in the JPEG's place; the paint engine knows the placeholder by
// its cache key and puts the JPEG's own bytes there.
#pragma once

#include "render/pictures/jpeg_layout.h"

#include <QImage>

#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace zentrope::render {

struct PassedPicture {
    std::string bytes;
    JpegLayout layout;
};

/// The pictures of one PDF carried as they are.
class PassedPictures {
public:
    PassedPictures() = default;
    PassedPictures(const PassedPictures&) = delete; // views on the pictures' bytes
    PassedPictures& operator=(const PassedPictures&) = delete;

    /// The image to draw in the place of the JPEG in data, or a null image
    /// when a PDF cannot hold it unchanged. The same bytes give the same
    /// image.
    QImage placeholderFor(std::string_view data);

    /// The picture whose placeholder has this cache key; null for any
    /// other image.
    const PassedPicture* pictureOf(qint64 cacheKey) const;

private:
    struct Carried {
        PassedPicture picture;
        QImage placeholder;
    };
    // A deque keeps each picture's bytes in place for the views on them.
    std::deque<Carried> m_pictures;
    std::map<std::string_view, const Carried*> m_byBytes;
    std::map<qint64, const Carried*> m_byCacheKey;
};

} // namespace zentrope::render
