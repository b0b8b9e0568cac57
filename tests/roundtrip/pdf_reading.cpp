// Reading PDFs back with poppler's command-line tools.
#include "tests/roundtrip/pdf_reading.h"

#include "tests/render/test_support.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace zentrope::roundtrip {

using render::testing::runCommand;

namespace {

// pdftotext -bbox writes the words as XML-escaped text.
std::string unescaped(std::string text)
{
    // &amp; comes last, so an escaped entity such as "&amp;lt;" becomes the literal "&lt;" rather
    // than being decoded twice into "<".
    const std::pair<const char*, const char*> entities[]
        = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    // Each search resumes one past the last replacement, so a replaced character is never read
    // again as the start of an entity.
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

} // namespace

std::vector<PlacedWord> wordsOf(const std::string& pdf)
{
    const std::string html = runCommand("pdftotext", {"-bbox", pdf, "-"}).output;
    // The "<page " alternative captures no groups; it only counts pages, so words before any page
    // marker would get page 0.
    static const std::regex element(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    // Starts at 0 and is raised at each page element, so the first page's words carry page 1.
    int page = 0;
    for (auto match = std::sregex_iterator(html.begin(), html.end(), element); match != std::sregex_iterator(); ++match) {
        // An unmatched first group means the match was a page element, not a word.
        if (!(*match)[1].matched) {
            ++page;
            continue;
        }
        words.push_back(PlacedWord{page, unescaped((*match)[5]), std::stod((*match)[1]), std::stod((*match)[2]), std::stod((*match)[3]),
                                   std::stod((*match)[4])});
    }
    return words;
}

// Returns the first word whose text is exactly equal, or an empty PlacedWord when none is; callers
// detect a missing word by its empty text.
PlacedWord findWord(const std::vector<PlacedWord>& words, const std::string& word)
{
    for (const PlacedWord& placed : words)
        if (placed.text == word)
            return placed;
    return {};
}

std::string fontNamesOf(const std::string& pdf)
{
    // pdffonts prints two header lines, then a font a line, its name first.
    std::istringstream lines(runCommand("pdffonts", {pdf}).output);
    std::string line;
    std::string names;
    for (int number = 0; std::getline(lines, line); ++number)
        if (number >= 2)
            names += line.substr(0, line.find(' ')) + "\n";
    return names;
}

// Returns a null QImage if the folder or pdftoppm fails. With -singlefile the file is named
// prefix.png, with no page number added, and it is loaded before the folder is removed.
QImage renderedPage(const std::string& pdf, int page, int dotsPerInch)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const std::string prefix = folder.path().toStdString() + "/page";
    const std::string number = std::to_string(page);
    const auto outcome
        = runCommand("pdftoppm", {"-r", std::to_string(dotsPerInch), "-f", number, "-l", number, "-singlefile", "-png", pdf, prefix});
    if (outcome.exitCode != 0)
        return {};
    return QImage(QString::fromStdString(prefix + ".png"));
}

mkpub::Color colourAt(const QImage& image, mkpub::Point inches)
{
    // Inches become pixels at 72 a inch, so the point lands where it should only on an image
    // rendered at 72 dots per inch.
    const QRgb pixel = image.pixel(static_cast<int>(std::lround(inches.x * 72)), static_cast<int>(std::lround(inches.y * 72)));
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)), static_cast<std::uint8_t>(qBlue(pixel))};
}

bool closeTo(mkpub::Color actual, mkpub::Color expected, int tolerance)
{
    // Each channel is compared on its own: with tolerance 2, (100, 50, 0) is close to (102, 49, 0)
    // but not to (103, 50, 0).
    return std::abs(actual.red - expected.red) <= tolerance && std::abs(actual.green - expected.green) <= tolerance
        && std::abs(actual.blue - expected.blue) <= tolerance;
}

} // namespace zentrope::roundtrip
