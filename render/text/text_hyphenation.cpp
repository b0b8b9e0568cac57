// Dictionaries are loaded once per language and kept for the process: the
// stand-in converts many documents.
#include "render/text/text_hyphenation.h"

#include "render/text/hyphenation_patterns.h"
#include "render/text/line_ends.h"

#include <hyphen.h>
#include <iconv.h>

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zentrope::render {
namespace {

const char* const dictionaryFolder = "/usr/share/hyphen/";
// Publisher breaks no word shorter than this, and leaves at least two
// letters on either side of a break whatever the patterns' own minimum
// (English's asks three at the end, yet Publisher breaks "common-ly",
// "recommend-ed", "negative-ly").
constexpr int shortestWord = 5;
constexpr char fewestLetters = 2;

// The hyphens and dashes that join words. The word after one breaks there
// alone: Publisher sets "socio-" and "electro-" at a line's end, never
// "socio-econom-", though it breaks the word before one ("com-ma-separated").
bool joinsWords(QChar character)
{
    return character == QChar('-') || character == QChar(0x2010) || character == QChar(0x2013) || character == QChar(0x2014);
}

// The dictionary for language and country (hyph_es_ES.dic, else hyph_es.dic),
// or null. Debian links most country names to one file; each file is loaded
// once, as loading a large one (German's) takes seconds.
HyphenDict* dictionaryFor(const QString& language, const QString& country)
{
    static std::mutex mutex;
    static std::map<QString, HyphenDict*> byLanguage;
    static std::map<QString, std::unique_ptr<HyphenationPatterns>> byFile;
    const std::lock_guard lock(mutex);
    const QString key = language.toLower() + '_' + country.toUpper();
    if (const auto found = byLanguage.find(key); found != byLanguage.end())
        return found->second;
    HyphenDict* dictionary = nullptr;
    for (const QString& name :
         {QString("hyph_%1_%2.dic").arg(language.toLower(), country.toUpper()), QString("hyph_%1.dic").arg(language.toLower())}) {
        const QString file = QFileInfo(dictionaryFolder + name).canonicalFilePath();
        if (language.isEmpty() || file.isEmpty())
            continue;
        auto [loaded, added] = byFile.try_emplace(file);
        if (added) {
            loaded->second = loadHyphenationPatterns(QFile::encodeName(file).toStdString());
            // libhyphen takes the larger of the dictionary's minimum and the caller's.
            if (loaded->second)
                loaded->second->dictionary()->lhmin = loaded->second->dictionary()->rhmin = fewestLetters;
        }
        dictionary = loaded->second ? loaded->second->dictionary() : nullptr;
        if (dictionary)
            break;
    }
    return byLanguage.emplace(key, dictionary).first->second;
}

// A word in a dictionary's character set: its bytes, and for each of its
// characters the entry of libhyphen's break marks that tells whether the
// word may break after it, with the QString position just past it. libhyphen
// marks a UTF-8 word by character, a word of an 8-bit set by byte.
struct EncodedWord {
    QByteArray bytes;
    std::vector<std::pair<int, int>> characterMarks; // (mark index, QString end)
};

struct IconvCloser {
    void operator()(iconv_t converter) const { iconv_close(converter); }
};

// word in the character set the dictionary's first line names (UTF-8 for
// most, ISO8859-1 for German); nothing when the set is unknown or lacks one
// of the word's characters.
std::optional<EncodedWord> encodedFor(const HyphenDict& dictionary, const QString& word)
{
    EncodedWord encoded;
    std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> converter;
    if (!dictionary.utf8) {
        const iconv_t opened = iconv_open(dictionary.cset, "UTF-8");
        if (opened == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        converter.reset(opened);
    }
    for (qsizetype position = 0; position < word.size();) {
        const qsizetype length = word[position].isHighSurrogate() && position + 1 < word.size() ? 2 : 1;
        QByteArray character = word.mid(position, length).toUtf8();
        position += length;
        if (converter) {
            char out[16];
            char* in = character.data();
            char* next = out;
            std::size_t inLeft = static_cast<std::size_t>(character.size()), outLeft = sizeof out;
            if (iconv(converter.get(), &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
                return std::nullopt;
            character = QByteArray(out, next - out);
        }
        encoded.bytes += character;
        const int mark = dictionary.utf8 ? static_cast<int>(encoded.characterMarks.size()) : static_cast<int>(encoded.bytes.size()) - 1;
        encoded.characterMarks.emplace_back(mark, static_cast<int>(position));
    }
    return encoded;
}

// The positions (in QString characters from the word's start) after which
// word may break.
std::vector<int> breakPoints(HyphenDict* dictionary, const QString& word)
{
    // Points are told in the word's own positions: a word whose lower case
    // differs in length ("İ") is left whole.
    const QString lower = word.toLower();
    if (lower.size() != word.size())
        return {};
    const std::optional<EncodedWord> encoded = encodedFor(*dictionary, lower);
    if (!encoded)
        return {};
    const QByteArray& bytes = encoded->bytes;
    std::vector<char> hyphens(bytes.size() + 5);
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    const int failed = hnj_hyphen_hyphenate3(dictionary, bytes.constData(), static_cast<int>(bytes.size()), hyphens.data(), nullptr,
                                             &replacements, &positions, &cuts, fewestLetters, fewestLetters, 0, 0);
    // Non-standard breaks (spelling changes) are not taken; their arrays are freed.
    if (replacements) {
        for (int index = 0; index < bytes.size(); ++index)
            std::free(replacements[index]);
        std::free(replacements);
        std::free(positions);
        std::free(cuts);
        return {};
    }
    std::vector<int> points;
    if (failed)
        return points;
    for (std::size_t index = 0; index + 1 < encoded->characterMarks.size(); ++index) {
        const auto [mark, characterEnd] = encoded->characterMarks[index];
        if (hyphens[mark] & 1)
            points.push_back(characterEnd);
    }
    return points;
}

} // namespace

QString withHyphenationPoints(const QString& text, const QString& language, const QString& country)
{
    HyphenDict* dictionary = dictionaryFor(language, country);
    if (!dictionary)
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 4);
    qsizetype position = 0;
    while (position < text.size()) {
        if (!text[position].isLetter()) {
            result += text[position++];
            continue;
        }
        qsizetype end = position;
        while (end < text.size() && (text[end].isLetter() || text[end].isMark()))
            ++end;
        const QString word = text.mid(position, end - position);
        const bool afterJoin = position > 1 && joinsWords(text[position - 1]) && text[position - 2].isLetter();
        if (word.size() < shortestWord || afterJoin) {
            result += word;
        } else {
            int taken = 0;
            for (const int point : breakPoints(dictionary, word)) {
                result += word.mid(taken, point - taken);
                result += QChar(QChar::SoftHyphen);
                taken = point;
            }
            result += word.mid(taken);
        }
        position = end;
    }
    return result;
}

namespace {

// Characters after which a line may break outside a word's hyphenation
// points: spaces, and the hyphens and dashes that join words.
bool breaksAfter(QChar character)
{
    return character.isSpace() || joinsWords(character);
}

} // namespace

void keepToHyphenationZone(QTextLine& line, const QString& text, double width, double zone)
{
    const int end = lineEnd(line);
    if (end <= line.textStart() || end >= text.size() || text[end - 1] != QChar(QChar::SoftHyphen))
        return;
    int wordStart = end - 1;
    while (wordStart > line.textStart() && !breaksAfter(text[wordStart - 1]))
        --wordStart;
    if (wordStart <= line.textStart())
        return;
    // The room is measured from the end of the line's last whole word, as
    // Publisher's own line ends show (a hyphen where a word moved whole would
    // have left 20 pt against its quarter-inch zone, none at 17 pt).
    const bool beforeWord = endLineBy(line, width, wordStart);
    if (!beforeWord || width - line.naturalTextWidth() > zone)
        line.setLineWidth(width);
}

} // namespace zentrope::render
