// Loading a hyphenation dictionary (the pattern files of Debian's hyphen-*
// packages) into libhyphen's own structure, read the way libhyphen reads it.
// libhyphen's loader keeps its states in a fixed table of 31,627 chains and
// takes seconds over the 280,000 states of the German patterns; this one
// builds the same dictionary as a trie, which libhyphen then uses
// and frees as its own.
#pragma once

#include <hyphen.h>

#include <string>

namespace zentrope::render {

/// The dictionary in the file at path, for hnj_hyphen_hyphenate3 and
/// hnj_hyphen_free; null when the file cannot be read.
HyphenDict* loadHyphenationPatterns(const std::string& path);

} // namespace zentrope::render
