#include "render/pictures/left_out_pictures.h"

#include <utility>

namespace zentrope::render {
namespace {

// Each painting thread paints one document at a time.
thread_local std::vector<std::string> leftOut;

// 1234567 as "1,234,567": a size a reader takes in at a glance.
std::string withThousands(qsizetype number)
{
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

void noteLeftOutPicture(const QByteArray& data, const QString& mimeType)
{
    std::string description = "a picture of " + withThousands(data.size()) + " bytes";
    if (!mimeType.isEmpty())
        description += " (" + mimeType.toStdString() + ")";
    leftOut.push_back(description);
}

std::vector<std::string> takeLeftOutPictures()
{
    return std::exchange(leftOut, {});
}

} // namespace zentrope::render
