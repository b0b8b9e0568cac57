// Our loader builds the dictionary libhyphen's own loader builds: over each
// installed pattern file, words made of its patterns' letters break at the
// same points, with the same non-standard breaks, through either.
#include "render/text/hyphenation_patterns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zentrope::render {
namespace {

// Lets a unique_ptr release a libhyphen dictionary through hnj_hyphen_free, so the dictionary
// loaded by libhyphen is freed even when an ASSERT leaves the test early.
struct Deleter {
    void operator()(HyphenDict* dictionary) const { hnj_hyphen_free(dictionary); }
};
using Dictionary = std::unique_ptr<HyphenDict, Deleter>;

// Words from the file's own patterns: each pattern's letters, and each joined
// to the next, so that matches overlap and fall back.
std::vector<std::string> wordsOf(const std::string& path)
{
    // The first line is skipped unread: in the written dictionaries below, it names the character
    // set rather than a pattern.
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);
    std::vector<std::string> letters;
    for (int index = 0; std::getline(file, line); ++index) {
        if (line.empty() || line[0] == '%' || line[0] == '#' || std::isupper(static_cast<unsigned char>(line[0])) || index % 7 != 0)
            continue;
        std::string word;
        // Letters come only from the part before '/', so "c1k/k=k,1,1" gives "ck" and ".ab3" gives
        // "ab". Digits, dots and anything at or below a space are dropped, while UTF-8 bytes above
        // 0x7F are kept.
        for (const char c : line.substr(0, line.find('/')))
            if (!(c >= '0' && c <= '9') && c != '.' && static_cast<unsigned char>(c) > ' ')
                word += c;
        if (!word.empty())
            letters.push_back(word);
    }
    std::vector<std::string> words;
    // Each pattern's letters, then those letters joined to the next. For example, {"ab", "ck",
    // "ff"} gives "ab", "abck", "ck", "ckff". The last letters never stand alone, and fewer than
    // two patterns give no words.
    for (std::size_t index = 0; index + 1 < letters.size(); ++index) {
        words.push_back(letters[index]);
        words.push_back(letters[index] + letters[index + 1]);
    }
    return words;
}

// The breaks found in one word, kept as strings so that two results compare with ==, and a
// mismatch prints readably.
struct Breaks {
    std::string hyphens;
    std::vector<std::string> replacements;
};

Breaks breaksOf(HyphenDict* dictionary, const std::string& word)
{
    Breaks breaks;
    // libhyphen writes one mark per byte of the word and needs its hyphens buffer at least five
    // bytes longer than the word.
    std::vector<char> hyphens(word.size() + 5, 0);
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    // The same minimums of 2 are passed for both dictionaries, so any difference in the breaks
    // comes from the dictionaries themselves. No hyphenated word is asked for.
    hnj_hyphen_hyphenate3(dictionary, word.data(), static_cast<int>(word.size()), hyphens.data(), nullptr, &replacements, &positions, &cuts,
                          2, 2, 2, 2);
    // An odd mark means a break after that byte. For "abab" broken after its second letter, the
    // string is ".-..".
    for (std::size_t index = 0; index < word.size(); ++index)
        breaks.hyphens += hyphens[index] & 1 ? '-' : '.';
    // The replacement arrays stay null unless a non-standard break is found. Each entry found is
    // recorded as "index:replacement,position,cut".
    if (replacements) {
        for (std::size_t index = 0; index < word.size(); ++index) {
            if (replacements[index])
                breaks.replacements.push_back(std::to_string(index) + ":" + replacements[index] + "," + std::to_string(positions[index])
                                              + "," + std::to_string(cuts[index]));
            // Every entry is freed, the null ones too, before the three arrays that libhyphen
            // allocated.
            std::free(replacements[index]);
        }
        std::free(replacements);
        std::free(positions);
        std::free(cuts);
    }
    return breaks;
}

TEST(HyphenationPatterns, BreakWordsAsLibhyphensOwnLoaderDoes)
{
    std::vector<std::string> files;
    // Only regular .dic files in the folder are compared; symbolic links are skipped.
    if (std::filesystem::is_directory("/usr/share/hyphen"))
        for (const auto& entry : std::filesystem::directory_iterator("/usr/share/hyphen"))
            if (entry.path().extension() == ".dic" && !entry.is_symlink())
                files.push_back(entry.path().string());
    if (files.empty())
        GTEST_SKIP() << "No hyphenation patterns are installed (/usr/share/hyphen).";
    for (const std::string& file : files) {
        const auto loaded = loadHyphenationPatterns(file);
        const Dictionary theirs(hnj_hyphen_load(file.c_str()));
        // Both loaders must accept every installed file, or the comparisons below would read
        // through null.
        ASSERT_TRUE(loaded && theirs) << file;
        HyphenDict* ours = loaded->dictionary();
        EXPECT_EQ(ours->num_states, theirs->num_states) << file;
        EXPECT_EQ(ours->lhmin, theirs->lhmin) << file;
        EXPECT_EQ(ours->rhmin, theirs->rhmin) << file;
        const std::vector<std::string> words = wordsOf(file);
        // With only every seventh line used, more than 50 words ensures each file is really
        // exercised.
        EXPECT_GT(words.size(), 50u) << file;
        int differing = 0;
        for (const std::string& word : words) {
            const Breaks mine = breaksOf(ours, word), libhyphens = breaksOf(theirs.get(), word);
            if (mine.hyphens != libhyphens.hyphens || mine.replacements != libhyphens.replacements) {
                // Only the first five differing words of a file are reported, but all of them are
                // counted for the check after the loop.
                if (++differing <= 5)
                    ADD_FAILURE() << file << ": " << word << " breaks " << mine.hyphens << " against " << libhyphens.hyphens;
            }
        }
        EXPECT_EQ(differing, 0) << file;
    }
}

// Written dictionaries with what the installed ones may lack: non-standard
// breaks (with and without their positions), settings, a second level, a
// comment, a line longer than libhyphen's line buffer, a UTF-8 character set.
TEST(HyphenationPatterns, NonStandardBreaksAndLevelsAsLibhyphenReadsThem)
{
    const std::string longLine = "%" + std::string(120, 'x') + "1a1b\n";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"iso",
         "ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nc1k/k=k,1,1\nschif1f/ff=f,5,2\n1ba\na1b\n.ab3\nNOHYPHEN x,y\n" + longLine,
         {"zucker", "schiffahrt", "abab", "bananab", "xabbx", "ababababab"}},
        {"levels",
         "ISO8859-1\nCOMPOUNDLEFTHYPHENMIN 2\nCOMPOUNDRIGHTHYPHENMIN 2\nn1s\nNEXTLEVEL\n1na\na1n\ne1e/e=e,1,1\n",
         {"bananensaft", "eenstee", "nanananas"}},
        {"utf8",
         "UTF-8\n\xc3\xa9"
         "1\xc3\xa9/\xc3\xa9=\xc3\xa9,1,2\n1\xc5\x91\na1b\n",
         {"\xc3\xa9\xc3\xa9"
          "a",
          "ab\xc5\x91"
          "ab",
          "abab"}},
    };
    // All three cases are written into one fixed folder under the system's temporary directory,
    // which is removed after the last case.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zentrope-hyphenation-patterns";
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        const std::string file = (folder / (std::string(c.name) + ".dic")).string();
        // The temporary stream is flushed and closed at the end of this statement, before either
        // loader opens the file.
        std::ofstream(file, std::ios::binary) << c.text;
        const auto loaded = loadHyphenationPatterns(file);
        const Dictionary theirs(hnj_hyphen_load(file.c_str()));
        ASSERT_TRUE(loaded && theirs) << c.name;
        HyphenDict* ours = loaded->dictionary();
        EXPECT_EQ(ours->num_states, theirs->num_states) << c.name;
        // The length of the NOHYPHEN list, which the "iso" case fills with "x,y".
        EXPECT_EQ(ours->nohyphenl, theirs->nohyphenl) << c.name;
        for (const std::string& word : c.words) {
            const Breaks mine = breaksOf(ours, word), libhyphens = breaksOf(theirs.get(), word);
            EXPECT_EQ(mine.hyphens, libhyphens.hyphens) << c.name << ": " << word;
            EXPECT_EQ(mine.replacements, libhyphens.replacements) << c.name << ": " << word;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(HyphenationPatterns, AMissingFileGivesNone)
{
    // A file that cannot be opened gives a null result rather than an empty dictionary.
    EXPECT_EQ(loadHyphenationPatterns("/nonexistent/hyph_xx.dic"), nullptr);
}

} // namespace
} // namespace zentrope::render
