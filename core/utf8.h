// UTF-8 as this system checks it: paths and names are bytes, and only some
// byte runs are text.
#pragma once

#include <cstddef>
#include <string>

namespace zentrope {

/// The length of the valid UTF-8 sequence at `at`, or 0 when its bytes are
/// not one (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t utf8SequenceLength(const std::string& text, std::size_t at);

} // namespace zentrope
