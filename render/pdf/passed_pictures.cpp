// A placeholder's samples: a mark no picture of ours draws in one row, then
// the picture's number and its complement, each four bytes.
#include "render/pdf/passed_pictures.h"

#include "pubformat/byte_cursor.h"

#include <cstdint>

namespace zentrope::render {
namespace {

constexpr std::string_view placeholderMark{"\xffZpass\x01\x00\xfe\x02", 10};
static_assert(placeholderMark.size() + 8 == placeholderSampleCount);

void appendNumber(std::string& samples, std::uint32_t number)
{
    for (int shift = 0; shift < 32; shift += 8)
        samples += static_cast<char>(number >> shift & 0xFF);
}

std::string samplesNaming(std::size_t index)
{
    std::string samples(placeholderMark);
    appendNumber(samples, static_cast<std::uint32_t>(index));
    appendNumber(samples, ~static_cast<std::uint32_t>(index));
    return samples;
}

} // namespace

std::optional<std::string> PassedPictures::placeholderFor(std::string_view data)
{
    if (const auto known = m_indexOfBytes.find(data); known != m_indexOfBytes.end())
        return samplesNaming(known->second);
    const auto layout = passableJpegLayout(data);
    if (!layout)
        return std::nullopt;
    const std::size_t index = m_pictures.size();
    m_pictures.push_back({std::string(data), *layout});
    m_indexOfBytes.emplace(m_pictures.back().bytes, index);
    return samplesNaming(index);
}

const PassedPicture* PassedPictures::pictureOf(std::string_view samples) const
{
    if (samples.size() != placeholderSampleCount || samples.substr(0, placeholderMark.size()) != placeholderMark)
        return nullptr;
    pubformat::ByteCursor numbers(pubformat::bytesOf(samples), placeholderMark.size(), samples.size());
    const auto index = numbers.readU32();
    const auto complement = numbers.readU32();
    if (!index || complement != ~*index || *index >= m_pictures.size())
        return nullptr;
    return &m_pictures[*index];
}

} // namespace zentrope::render
