// Every allocation is malloc's, as hnj_hyphen_free frees with free.
#include "render/hyphenation_patterns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zentrope::render {
namespace {

// libhyphen reads lines into a buffer of this size (MAX_CHARS): a longer
// line is read as several.
constexpr int lineBufferSize = MAX_CHARS;

char* copyOf(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

// One level of a dictionary while it is built: a trie of the patterns'
// letters, whose states are numbered in the order they are made (0 is the
// empty word). Each state's transitions are a chain through one array of
// edges, so that the states stay small and cheap to move as they grow.
struct Level {
    struct State {
        char* match = nullptr;
        char* repl = nullptr;
        signed char replindex = 0;
        signed char replcut = 0;
        int fallback = -1;
        int firstEdge = -1;
        int lastEdge = -1;
        int transitionCount = 0;
    };
    struct Edge {
        HyphenTrans transition;
        int nextEdge = -1;
    };

    explicit Level(std::size_t expectedStates = 0)
    {
        states.reserve(expectedStates + 1);
        edges.reserve(expectedStates);
        states.emplace_back();
    }

    // The state after ch from state, or -1.
    int next(int state, char ch) const
    {
        for (int edge = states[state].firstEdge; edge >= 0; edge = edges[edge].nextEdge)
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
                states.emplace_back();
            }
            state = following;
        }
        return state;
    }

    char lhmin = 0, rhmin = 0, clhmin = 0, crhmin = 0;
    char* nohyphen = nullptr;
    int nohyphenl = 0;
    std::vector<State> states;
    std::vector<Edge> edges;

private:
    void addEdge(int from, HyphenTrans transition)
    {
        const int edge = static_cast<int>(edges.size());
        edges.push_back({transition, -1});
        State& state = states[from];
        (state.lastEdge < 0 ? state.firstEdge : edges[state.lastEdge].nextEdge) = edge;
        state.lastEdge = edge;
        ++state.transitionCount;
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
        std::free(level.nohyphen);
        level.nohyphen = copyOf(space);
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
        repl = copyOf(repl + 1);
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

    Level::State& state = level.states[level.stateOf(word)];
    std::free(state.match);
    std::free(state.repl);
    state.match = copyOf(pattern + i);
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
        for (int edge = level.states[parent].firstEdge; edge >= 0; edge = level.edges[edge].nextEdge) {
            const HyphenTrans transition = level.edges[edge].transition;
            int suffix = level.states[parent].fallback;
            int fallback = 0;
            for (; suffix >= 0; suffix = level.states[suffix].fallback) {
                if (const int following = level.next(suffix, transition.ch); following >= 0) {
                    fallback = following;
                    break;
                }
            }
            level.states[transition.new_state].fallback = fallback;
            queue.push_back(transition.new_state);
        }
    }
}

HyphenDict* dictionaryOf(Level& level, const char* cset, bool utf8)
{
    auto* dict = static_cast<HyphenDict*>(std::malloc(sizeof(HyphenDict)));
    std::memset(dict, 0, sizeof(HyphenDict));
    dict->lhmin = level.lhmin;
    dict->rhmin = level.rhmin;
    dict->clhmin = level.clhmin;
    dict->crhmin = level.crhmin;
    dict->nohyphen = level.nohyphen;
    level.nohyphen = nullptr;
    dict->nohyphenl = level.nohyphenl;
    dict->num_states = static_cast<int>(level.states.size());
    std::strncpy(dict->cset, cset, sizeof(dict->cset) - 1);
    dict->utf8 = utf8;
    dict->states = static_cast<HyphenState*>(std::malloc(level.states.size() * sizeof(HyphenState)));
    for (std::size_t index = 0; index < level.states.size(); ++index) {
        Level::State& from = level.states[index];
        HyphenState& to = dict->states[index];
        to.match = from.match;
        to.repl = from.repl;
        to.replindex = from.replindex;
        to.replcut = from.replcut;
        to.fallback_state = from.fallback;
        to.num_trans = from.transitionCount;
        to.trans = nullptr;
        if (from.transitionCount > 0) {
            to.trans = static_cast<HyphenTrans*>(std::malloc(from.transitionCount * sizeof(HyphenTrans)));
            HyphenTrans* transition = to.trans;
            for (int edge = from.firstEdge; edge >= 0; edge = level.edges[edge].nextEdge)
                *transition++ = level.edges[edge].transition;
        }
        from.match = from.repl = nullptr;
    }
    dict->nextlevel = nullptr;
    return dict;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

HyphenDict* loadHyphenationPatterns(const std::string& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return nullptr;
    char cset[MAX_NAME] = {};
    if (std::fgets(cset, sizeof cset, file.get())) {
        for (char& c : cset)
            if (c == '\r' || c == '\n')
                c = 0;
    } else {
        cset[0] = 0;
    }
    const bool utf8 = std::strcmp(cset, "UTF-8") == 0;

    // The patterns take about four bytes of the file for each state they make.
    std::error_code unknownSize;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, unknownSize);
    Level levels[2] = {Level(unknownSize ? 0 : fileSize / 4), Level()};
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

    HyphenDict* first = dictionaryOf(levels[0], cset, utf8);
    HyphenDict* second = dictionaryOf(levels[1], cset, utf8);
    if (nextLevel) {
        first->nextlevel = second;
        return first;
    }
    second->nextlevel = first;
    second->lhmin = first->lhmin;
    second->rhmin = first->rhmin;
    second->clhmin = first->clhmin ? first->clhmin : (first->lhmin ? first->lhmin : 3);
    second->crhmin = first->crhmin ? first->crhmin : (first->rhmin ? first->rhmin : 3);
    return second;
}

} // namespace zentrope::render
