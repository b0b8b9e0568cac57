// Dictionaries are loaded once per language and kept for the process: the
// stand-in converts many documents.
#include "render/text_hyphenation.h"

#include "render/hyphenation_patterns.h"

#include <hyphen.h>

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zentrope::render {
namespace {

const char* const dictionaryFolder = "/usr/share/hyphen/";
// Publisher breaks no word shorter than this, nor leaves fewer letters than
// the dictionary's minimum on either side.
constexpr int shortestWord = 5;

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
        if (added)
            loaded->second = loadHyphenationPatterns(QFile::encodeName(file).toStdString());
        dictionary = loaded->second ? loaded->second->dictionary() : nullptr;
        if (dictionary)
            break;
    }
    return byLanguage.emplace(key, dictionary).first->second;
}

// The positions (in characters from the word's start) after which word may
// break.
std::vector<int> breakPoints(HyphenDict* dictionary, const QString& word)
{
    const QByteArray bytes = word.toLower().toUtf8();
    std::vector<char> hyphens(bytes.size() + 5);
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    const int failed
        = hnj_hyphen_hyphenate3(dictionary, bytes.constData(), static_cast<int>(bytes.size()), hyphens.data(), nullptr, &replacements,
                                &positions, &cuts, std::max<int>(2, dictionary->lhmin), std::max<int>(2, dictionary->rhmin), 0, 0);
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
    // hyphens is indexed by byte; count characters (UTF-8 lead bytes) on the way.
    int characters = 0;
    for (int index = 0; index + 1 < bytes.size(); ++index) {
        if ((static_cast<unsigned char>(bytes[index]) & 0xC0) != 0x80)
            ++characters;
        if ((static_cast<unsigned char>(bytes[index + 1]) & 0xC0) != 0x80 && (hyphens[index] & 1))
            points.push_back(characters);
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
        if (word.size() < shortestWord) {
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

} // namespace zentrope::render
