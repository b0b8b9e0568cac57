// The fonts of a PDF: every face that text is drawn in goes in as a subset
// of the glyphs drawn with it (made with HarfBuzz's subsetter, glyph ids
// kept, so the content streams show glyph ids as Qt shaped them), as a CID
// font with Identity-H encoding, its widths and a ToUnicode map from the
// text each glyph was shaped from, so that text extraction reads the words.
// A face that has no tables to subset (Type 1) goes in as Type 3 fonts of
// its glyphs' outlines, with the same widths and ToUnicode maps.
#pragma once

#include "core/result.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QFontEngine;

namespace zentrope::render {

/// A ToUnicode CMap mapping each character code (of codeBytes bytes) to
/// its text; codes without text are left out.
std::string toUnicodeCMap(const std::map<unsigned, std::u16string>& textOfCodes, int codeBytes);

/// A CID font's /W array content for glyph widths in thousandths of an em:
/// runs of consecutive glyph ids as "first [w w ...]".
std::string cidWidths(const std::map<unsigned, int>& widths);

/// What the content stream shows for one glyph: the font resource, the
/// character code as a hexadecimal string, and the glyph's advance in
/// thousandths of an em.
struct PdfGlyphCode {
    QPDFObjectHandle font;
    std::string code;
    int width = 0;
};

class PdfFonts {
public:
    explicit PdfFonts(QPDF& pdf);
    ~PdfFonts();
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;

    struct Face;

    /// The embedded face that engine draws with; null for Qt's box engine
    /// (no font at all).
    Face* faceOf(QFontEngine* engine);
    /// Notes that glyph was shaped from text (may be empty) in face.
    static void noteText(Face& face, unsigned glyph, std::u16string_view text);
    /// How glyph of face is shown. A face without TrueType or CFF tables
    /// (a Type 1 font) shows a glyph shaped from one character in the
    /// OpenType face of the same PostScript name where fontconfig knows
    /// one; its other glyphs go in as Type 3 fonts of up to 256 glyphs
    /// drawn from its outlines, which engine gives.
    PdfGlyphCode codeOf(Face& face, QFontEngine& engine, unsigned glyph);

    /// Writes every face's subset, widths and ToUnicode map. Fails naming the
    /// font when HarfBuzz cannot subset it.
    Status finish();

private:
    bool embed(Face& face, const std::function<bool(unsigned, std::string&)>& read);
    Face* twinOf(const Face& face);
    Status finishEmbedded(Face& face);
    void finishOutlines(Face& face);

    QPDF& m_pdf;
    std::map<std::string, std::unique_ptr<Face>> m_faces;
};

} // namespace zentrope::render
