// A free font under a name of its own, for documents that embed it: no face
// installed on the machine can then pass for the embedded one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentrope::mkpub {

/// `trueType` with a name table naming `family` (Regular) and
/// `postScriptName` (ASCII) in place of its own: the new table goes at the
/// end and the table directory points to it. Empty for a font whose table
/// directory cannot be read.
std::vector<std::uint8_t> renamedFont(std::span<const std::uint8_t> trueType, const std::string& family, const std::string& postScriptName);

} // namespace zentrope::mkpub
