// How a run tells its user which fonts the printer lacked: once for the whole
// run, however many documents named them, in one sentence shared by the
// window's run and the converter.
#pragma once

#include <set>
#include <string>

namespace zentrope {

/// "Fonts missing on this machine (other faces stood in for them): " and
/// the faces in order, joined by ", ", with a closing full stop; empty when
/// no face was missing.
std::string missingFontsNotice(const std::set<std::string>& faces);

} // namespace zentrope
