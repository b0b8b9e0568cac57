// Pictures carried into the PDF as they are. A JPEG is already in a form a
// PDF holds: decoding it only for Qt's PDF writer to encode it again costs
// time and a generation of loss. Qt's writer takes decoded images alone, so
// it is handed a placeholder, one row of colour samples that name the
// picture, and the pass that finishes the PDF puts the picture's own bytes in the
// placeholder's place.
#pragma once

#include "render/pictures/jpeg_layout.h"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zentrope::render {

struct PassedPicture {
    std::string bytes;
    JpegLayout layout;
};

/// The placeholder's size: one row of this many pixels, three bytes each
/// (red, green, blue), as Qt's writer stores it when told to keep it exact.
inline constexpr int placeholderWidth = 6;
inline constexpr int placeholderSampleCount = 3 * placeholderWidth;

/// The pictures of one PDF carried as they are.
class PassedPictures {
public:
    PassedPictures() = default;
    PassedPictures(const PassedPictures&) = delete; // views on the pictures' bytes
    PassedPictures& operator=(const PassedPictures&) = delete;

    /// The placeholder's samples for the JPEG in data, or none when a PDF
    /// cannot hold it unchanged. The same bytes get the same placeholder.
    std::optional<std::string> placeholderFor(std::string_view data);

    /// The picture whose placeholder has these samples (as decoded from the
    /// PDF); null for any other image.
    const PassedPicture* pictureOf(std::string_view samples) const;

    bool empty() const { return m_pictures.empty(); }

private:
    // A deque keeps each picture's bytes in place for the views on them.
    std::deque<PassedPicture> m_pictures;
    std::map<std::string_view, std::size_t> m_indexOfBytes;
};

} // namespace zentrope::render
