// Loading a hyphenation dictionary (the pattern files of Debian's hyphen-*
// packages) into libhyphen's own structure, read the way libhyphen reads it.
// libhyphen's loader keeps its states in a fixed table of 31,627 chains and
// takes seconds over the 280,000 states of the German patterns; this one
// builds the same dictionary as a trie, in memory of its own.
#pragma once

#include <hyphen.h>

#include <memory>
#include <string>

namespace zentrope::render {

/// A loaded dictionary; it owns all of the dictionary's memory.
class HyphenationPatterns {
public:
    ~HyphenationPatterns();
    HyphenationPatterns(const HyphenationPatterns&) = delete;
    HyphenationPatterns& operator=(const HyphenationPatterns&) = delete;

    /// The dictionary, for hnj_hyphen_hyphenate3; never for hnj_hyphen_free.
    HyphenDict* dictionary() const;

private:
    friend std::unique_ptr<HyphenationPatterns> loadHyphenationPatterns(const std::string& path);
    struct Levels;
    HyphenationPatterns();
    std::unique_ptr<Levels> m_levels;
};

/// The dictionary in the file at path; none when the file cannot be read.
std::unique_ptr<HyphenationPatterns> loadHyphenationPatterns(const std::string& path);

} // namespace zentrope::render
