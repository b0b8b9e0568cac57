// The dictionary is built in arrays and a string arena that the loaded
// patterns own: a few allocations instead of one or more for each of the
// hundreds of thousands of states.
#include "render/text/hyphenation_patterns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentrope::render {

// Strings that stay where they are until the arena goes.
class StringArena {
public:
    char* copyOf(std::string_view text)
    {
        const std::size_t size = text.size() + 1;
        if (size > m_left) {
            const std::size_t blockSize = std::max(size, blockBytes);
            m_blocks.push_back(std::make_unique<char[]>(blockSize));
            m_next = m_blocks.back().get();
            m_left = blockSize;
        }
        char* copy = m_next;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        m_next += size;
        m_left -= size;
        return copy;
    }

private:
    static constexpr std::size_t blockBytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    std::size_t m_left = 0;
};

// One level of the dictionary: its states and their transitions, as
// libhyphen walks them.
struct PatternLevel {
    HyphenDict dictionary{};
    std::vector<HyphenState> states;
    std::vector<HyphenTrans> transitions;
};

struct HyphenationPatterns::Levels {
    StringArena strings;
    PatternLevel levels[2];
    HyphenDict* first = nullptr;
};

HyphenationPatterns::HyphenationPatterns() : m_levels(std::make_unique<Levels>())
{ }

HyphenationPatterns::~HyphenationPatterns() = default;

HyphenDict* HyphenationPatterns::dictionary() const
{
    return m_levels->first;
}

namespace {

// libhyphen reads lines into a buffer of this size (MAX_CHARS): a longer
// line is read as several.
constexpr int lineBufferSize = MAX_CHARS;

// One level of a dictionary while it is built: a trie of the patterns'
// letters, whose states are numbered in the order they are made (0 is the
// empty word). Each state's transitions are a chain through one array of
// edges until the level is finished.
struct Level {
    struct Edge {
        HyphenTrans transition;
        int nextEdge = -1;
    };
    struct Chain {
        int firstEdge = -1;
        int lastEdge = -1;
    };

    Level(StringArena& strings, std::size_t expectedStates) : strings(strings)
    {
        states.reserve(expectedStates + 1);
        chains.reserve(expectedStates + 1);
        edges.reserve(expectedStates);
        addState();
    }

    // The state after ch from state, or -1.
    int next(int state, char ch) const
    {
        for (int edge = chains[state].firstEdge; edge >= 0; edge = edges[edge].nextEdge)
            if (edges[edge].transition.ch == ch)
                return edges[edge].transition.new_state;
        return -1;
    }

    // The state of word, made with each of its prefixes that is missing.
    int stateOf(const char* word)
    {
        int state = 0;
        for (; *word; ++word) {
            int following = next(state, *word);
            if (following < 0) {
                following = static_cast<int>(states.size());
                addEdge(state, {*word, following});
                addState();
            }
            state = following;
        }
        return state;
    }

    StringArena& strings;
    char lhmin = 0, rhmin = 0, clhmin = 0, crhmin = 0;
    char* nohyphen = nullptr;
    int nohyphenl = 0;
    std::vector<HyphenState> states;
    std::vector<Chain> chains;
    std::vector<Edge> edges;

private:
    void addState()
    {
        states.push_back(HyphenState{nullptr, nullptr, 0, 0, -1, 0, nullptr});
        chains.emplace_back();
    }

    void addEdge(int from, HyphenTrans transition)
    {
        const int edge = static_cast<int>(edges.size());
        edges.push_back({transition, -1});
        Chain& chain = chains[from];
        (chain.lastEdge < 0 ? chain.firstEdge : edges[chain.lastEdge].nextEdge) = edge;
        chain.lastEdge = edge;
        ++states[from].num_trans;
    }
};

void addLine(char* buf, Level& level, bool utf8)
{
    if (std::strncmp(buf, "LEFTHYPHENMIN", 13) == 0) {
        level.lhmin = static_cast<char>(std::atoi(buf + 13));
        return;
    }
    if (std::strncmp(buf, "RIGHTHYPHENMIN", 14) == 0) {
        level.rhmin = static_cast<char>(std::atoi(buf + 14));
        return;
    }
    if (std::strncmp(buf, "COMPOUNDLEFTHYPHENMIN", 21) == 0) {
        level.clhmin = static_cast<char>(std::atoi(buf + 21));
        return;
    }
    if (std::strncmp(buf, "COMPOUNDRIGHTHYPHENMIN", 22) == 0) {
        level.crhmin = static_cast<char>(std::atoi(buf + 22));
        return;
    }
    if (std::strncmp(buf, "NOHYPHEN", 8) == 0) {
        // A comma-separated list; its last character (the line's end) goes.
        char* space = buf + 8;
        while (*space == ' ' || *space == '\t')
            ++space;
        level.nohyphen = level.strings.copyOf(space);
        char* end = level.nohyphen + std::strlen(level.nohyphen) - 1;
        if (end >= level.nohyphen) {
            *end = 0;
            for (char* at = end - 1; at > level.nohyphen; --at) {
                if (*at == ',') {
                    ++level.nohyphenl;
                    *at = 0;
                }
            }
        }
        return;
    }

    // A pattern: letters with the digits between them, and after a slash
    // a non-standard break: "replacement,index,cut".
    char word[MAX_CHARS];
    char pattern[MAX_CHARS + 1];
    int j = 0;
    pattern[j] = '0';
    char* repl = std::strchr(buf, '/');
    signed char replindex = 0;
    signed char replcut = 0;
    if (repl) {
        char* index = std::strchr(repl + 1, ',');
        *repl = '\0';
        if (index) {
            char* index2 = std::strchr(index + 1, ',');
            *index = '\0';
            if (index2) {
                *index2 = '\0';
                replindex = static_cast<signed char>(std::atoi(index + 1) - 1);
                replcut = static_cast<signed char>(std::atoi(index2 + 1));
            }
        } else {
            // The replacement ends at the line's end.
            char* end = repl + 1 + std::strlen(repl + 1);
            while (end > repl + 1 && (end[-1] == '\n' || end[-1] == '\r'))
                *--end = '\0';
            replindex = 0;
            replcut = static_cast<signed char>(std::strlen(buf));
        }
        repl = level.strings.copyOf(repl + 1);
    }
    for (int i = 0; static_cast<unsigned char>(buf[i]) > static_cast<unsigned char>(' '); ++i) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            pattern[j] = buf[i];
        } else {
            word[j] = buf[i];
            pattern[++j] = '0';
        }
    }
    word[j] = '\0';
    pattern[j + 1] = '\0';

    int i = 0;
    if (!repl) {
        while (pattern[i] == '0')
            ++i;
    } else {
        if (*word == '.')
            ++i;
        // The replacement's positions count characters; the states count bytes.
        if (utf8) {
            int pu = -1;
            int ps = -1;
            std::size_t pc = *word == '.' ? 1 : 0;
            for (; pc < std::strlen(word) + 1; ++pc) {
                if ((static_cast<unsigned char>(word[pc]) >> 6) != 2)
                    ++pu;
                if (ps < 0 && replindex == pu) {
                    ps = replindex;
                    replindex = static_cast<signed char>(pc);
                }
                if (ps >= 0 && pu - ps == replcut) {
                    replcut = static_cast<signed char>(pc - replindex);
                    break;
                }
            }
            if (*word == '.')
                --replindex;
        }
    }

    HyphenState& state = level.states[level.stateOf(word)];
    state.match = level.strings.copyOf(pattern + i);
    state.repl = repl;
    state.replindex = replindex;
    state.replcut = replcut ? replcut : static_cast<signed char>(std::strlen(word));
}

// Each state falls back to its longest proper suffix that is a state. As
// every prefix of a state is a state, that suffix is found from the parent's
// fallback, parents before children (breadth first).
void setFallbacks(Level& level)
{
    std::vector<int> queue{0};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int parent = queue[head];
        for (int edge = level.chains[parent].firstEdge; edge >= 0; edge = level.edges[edge].nextEdge) {
            const HyphenTrans transition = level.edges[edge].transition;
            int suffix = level.states[parent].fallback_state;
            int fallback = 0;
            for (; suffix >= 0; suffix = level.states[suffix].fallback_state) {
                if (const int following = level.next(suffix, transition.ch); following >= 0) {
                    fallback = following;
                    break;
                }
            }
            level.states[transition.new_state].fallback_state = fallback;
            queue.push_back(transition.new_state);
        }
    }
}

// Lays each state's transitions out side by side, as libhyphen reads them.
void finish(Level& level, PatternLevel& finished, const char* cset, bool utf8)
{
    finished.transitions.resize(level.edges.size());
    std::size_t taken = 0;
    for (std::size_t index = 0; index < level.states.size(); ++index) {
        HyphenState& state = level.states[index];
        state.trans = state.num_trans > 0 ? finished.transitions.data() + taken : nullptr;
        for (int edge = level.chains[index].firstEdge; edge >= 0; edge = level.edges[edge].nextEdge)
            finished.transitions[taken++] = level.edges[edge].transition;
    }
    finished.states = std::move(level.states);
    HyphenDict& dictionary = finished.dictionary;
    dictionary.lhmin = level.lhmin;
    dictionary.rhmin = level.rhmin;
    dictionary.clhmin = level.clhmin;
    dictionary.crhmin = level.crhmin;
    dictionary.nohyphen = level.nohyphen;
    dictionary.nohyphenl = level.nohyphenl;
    dictionary.num_states = static_cast<int>(finished.states.size());
    std::strncpy(dictionary.cset, cset, sizeof(dictionary.cset) - 1);
    dictionary.utf8 = utf8;
    dictionary.states = finished.states.data();
    dictionary.nextlevel = nullptr;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::unique_ptr<HyphenationPatterns> loadHyphenationPatterns(const std::string& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return {};
    char cset[MAX_NAME] = {};
    if (std::fgets(cset, sizeof cset, file.get())) {
        for (char& c : cset)
            if (c == '\r' || c == '\n')
                c = 0;
    } else {
        cset[0] = 0;
    }
    const bool utf8 = std::strcmp(cset, "UTF-8") == 0;

    // The patterns make a state for every four bytes of the file or so; room
    // for one in three is reserved, as pages never written cost nothing.
    std::error_code unknownSize;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, unknownSize);
    std::unique_ptr<HyphenationPatterns> patterns(new HyphenationPatterns);
    HyphenationPatterns::Levels& built = *patterns->m_levels;
    Level levels[2] = {Level(built.strings, unknownSize ? 0 : fileSize / 3), Level(built.strings, 0)};
    bool nextLevel = false;
    char buf[lineBufferSize];
    while (std::fgets(buf, sizeof buf, file.get())) {
        if (std::strncmp(buf, "NEXTLEVEL", 9) == 0) {
            nextLevel = true;
            break;
        }
        if (buf[0] != '%')
            addLine(buf, levels[0], utf8);
    }
    if (nextLevel) {
        while (std::fgets(buf, sizeof buf, file.get())) {
            if (std::strncmp(buf, "NEXTLEVEL", 9) == 0)
                break;
            if (buf[0] != '%')
                addLine(buf, levels[1], utf8);
        }
    } else {
        // Without a level of its own for compounds, the first level breaks
        // at hyphens and apostrophes only.
        std::vector<std::string> lines{utf8 ? "NOHYPHEN ',\xe2\x80\x93,\xe2\x80\x99,-\n" : "NOHYPHEN ',-\n", "1-1\n", "1'1\n"};
        if (utf8) {
            lines.emplace_back("1\xe2\x80\x93"
                               "1\n");
            lines.emplace_back("1\xe2\x80\x99"
                               "1\n");
        }
        for (std::string& line : lines)
            addLine(line.data(), levels[1], utf8);
    }
    setFallbacks(levels[0]);
    setFallbacks(levels[1]);

    finish(levels[0], built.levels[0], cset, utf8);
    finish(levels[1], built.levels[1], cset, utf8);
    HyphenDict* first = &built.levels[0].dictionary;
    HyphenDict* second = &built.levels[1].dictionary;
    if (nextLevel) {
        first->nextlevel = second;
        built.first = first;
        return patterns;
    }
    second->nextlevel = first;
    second->lhmin = first->lhmin;
    second->rhmin = first->rhmin;
    second->clhmin = first->clhmin ? first->clhmin : (first->lhmin ? first->lhmin : 3);
    second->crhmin = first->crhmin ? first->crhmin : (first->rhmin ? first->rhmin : 3);
    built.first = second;
    return patterns;
}

} // namespace zentrope::render
