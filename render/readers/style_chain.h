// Where a paragraph's properties come from: its own records, else its
// style's; a paragraph that names no style of the sheet falls back to the
// style of index 0 (pubformat/quill.h). A style named ends the chain: what
// it leaves unset is unset (no space after a paragraph of a style without
// one, though style 0 has some, as Publisher sets it). Records is a reader's digest of one set
// of paragraph properties, each an optional.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

template <typename Records> class StyleChain {
public:
    /// The chain of a paragraph's own records and of the style of index
    /// styleIndex in styles; a style the sheet lacks stands for none, and
    /// the paragraph then falls back to style 0.
    StyleChain(const Records& own, std::optional<std::uint32_t> styleIndex, const std::vector<Records>& styles)
        : m_own(own)
        , m_style(styleAt(styles, styleIndex))
        , m_base(namesAStyle(styles, styleIndex) ? styleAt(styles, std::nullopt) : styleAt(styles, 0))
    { }

    /// The property from the first records that hold it.
    template <typename Value> std::optional<Value> operator()(std::optional<Value> Records::*property) const
    {
        return (m_own.*property) ? m_own.*property : (m_style.*property) ? m_style.*property : m_base.*property;
    }

    /// The first records that hold the property, else the last of the
    /// chain: where properties that go together with it are taken from.
    template <typename Value> const Records& recordsHolding(std::optional<Value> Records::*property) const
    {
        return (m_own.*property) ? m_own : (m_style.*property) ? m_style : m_base;
    }

private:
    static bool namesAStyle(const std::vector<Records>& styles, std::optional<std::uint32_t> index)
    {
        return index && *index < styles.size();
    }

    static const Records& styleAt(const std::vector<Records>& styles, std::optional<std::uint32_t> index)
    {
        static const Records none{};
        return index && *index < styles.size() ? styles[*index] : none;
    }

    const Records& m_own;
    const Records& m_style;
    const Records& m_base;
};

} // namespace zentrope::render
