// Reading a PDF back the way a person would check it: its words with where
// they sit (pdftotext -bbox), the fonts it embeds (pdffonts), and a page
// rendered at 72 dots per inch (pdftoppm), so one pixel is one point.
#pragma once

#include "mkpub/document.h"

#include <QImage>

#include <string>
#include <vector>

namespace zentrope::roundtrip {

/// A word of the PDF and its box, in points from the page's top-left corner.
struct PlacedWord {
    int page = 0; // from 1
    std::string text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// Every word of every page, in reading order.
std::vector<PlacedWord> wordsOf(const std::string& pdf);

/// The first word of pdf whose text is word; an empty text when absent.
PlacedWord findWord(const std::vector<PlacedWord>& words, const std::string& word);

/// The names of the fonts pdf uses, one a line, as pdffonts lists them.
std::string fontNamesOf(const std::string& pdf);

/// Page `page` (from 1) of pdf at 72 dots per inch, or at dotsPerInch; a
/// null image on failure.
QImage renderedPage(const std::string& pdf, int page, int dotsPerInch = 72);

/// The colour of image at a point given in inches.
mkpub::Color colourAt(const QImage& image, mkpub::Point inches);

/// Whether two colours differ by at most tolerance in every channel.
bool closeTo(mkpub::Color actual, mkpub::Color expected, int tolerance);

} // namespace zentrope::roundtrip
