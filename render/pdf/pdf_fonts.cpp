/*
 * Turns the faces Qt draws text in into PDF font objects. faceOf keys each QFontEngine to one
 * Face. codeOf returns, for each drawn glyph, the font object, character code and width a content
 * stream shows, and records which glyphs were used and their text. finish then writes every face
 * once. A face with readable TrueType or CFF tables becomes a HarfBuzz-subset CID font; any other
 * face sends glyphs shaped from one character to a twin that fontconfig finds, and draws the rest
 * from Qt's outlines into Type 3 fonts of up to 256 codes. Font dictionaries are made empty early
 * so pages can refer to them, so finish must follow the last codeOf.
 */
#include "render/pdf/pdf_fonts.h"

#include "render/pdf/pdf_content.h"
#include "render/pdf/pdf_deflate.h"

#include <QtGui/private/qfontengine_p.h>

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>
#include <optional>

namespace zentrope::render {

// One Type 3 font of an outline face: up to 256 glyphs, coded in the order
// they were first drawn.
struct OutlineFont {
    // The Type 3 font dictionary, made empty in codeOf and filled in by finishOutlines.
    QPDFObjectHandle font;
    // glyphs[code] is the glyph id shown by that one-byte code, so the vector's size is the next
    // free code.
    std::vector<unsigned> glyphs; // by code
};

// Everything PdfFonts gathers about one face between its first codeOf and finish. With font set
// the face is an embedded CID font; otherwise its glyphs go to twin where they can and to the
// outline fields where not. Owned by m_faces; one twin may serve several faces.
struct PdfFonts::Face {
    std::string postscriptName;
    QFontEngine::Properties properties;
    // Every glyph drawn gets an entry, with empty text if none was noted, so the keys are also the
    // glyph set the subset keeps and the subset tag hashes.
    std::map<unsigned, std::u16string> textOfGlyphs;
    // Advances in thousandths of an em, filled once per glyph by codeOf.
    std::map<unsigned, int> widths;

    // A face with tables: the tables a PDF font needs, as one font file.
    hb_blob_t* font = nullptr;
    // Made from font, so ids and metrics come from the very tables that get embedded.
    hb_face_t* face = nullptr;
    hb_font_t* metrics = nullptr;
    // Converts font units to thousandths: 2048 units per em gives 1000/2048 ≈ 0.488.
    double thousandthsPerUnit = 1;
    // Made empty by embed so codeOf can return it at once; finishEmbedded fills it.
    QPDFObjectHandle type0;

    // A face without (Type 1): its OpenType twin of the same PostScript
    // name where fontconfig knows one, which shows each glyph shaped from
    // one character; the twin's own character map finds it.
    Face* twin = nullptr;
    // Made from the twin's whole file rather than from font, because font leaves the cmap table
    // out.
    hb_font_t* characterMap = nullptr;
    // The other glyphs' outlines in thousandths of an em (y up), and their
    // Type 3 fonts and codes.
    std::map<unsigned, QPainterPath> outlines;
    // Glyph id to (index into outlineFonts, one-byte code), so a glyph drawn again reuses its
    // first code.
    std::map<unsigned, std::pair<std::size_t, int>> outlineCodes;
    std::vector<OutlineFont> outlineFonts;

    // Frees in reverse of creation, each font before the face and blob it was made from; members
    // never made are still null.
    ~Face()
    {
        hb_font_destroy(characterMap);
        hb_font_destroy(metrics);
        hb_face_destroy(face);
        hb_blob_destroy(font);
    }
};

namespace {

constexpr hb_tag_t tag(const char (&text)[5])
{
    // The fifth array element is the literal's terminator, so four characters form the tag, as
    // "cvt " needs its trailing space.
    return HB_TAG(text[0], text[1], text[2], text[3]);
}

// The tables that draw and measure glyphs; the layout tables stay behind
// (the text is shaped already), and so does the character map (the
// content streams show glyph ids).
constexpr std::array embeddedTables{tag("head"), tag("hhea"), tag("hmtx"), tag("maxp"), tag("loca"), tag("glyf"), tag("cvt "),
                                    tag("fpgm"), tag("prep"), tag("CFF "), tag("OS/2"), tag("post"), tag("name")};

QPDFObjectHandle name(const std::string& text)
{
    return QPDFObjectHandle::newName(text);
}

// Reads one table of a face into data; false when the face has none.
using TableReader = std::function<bool(hb_tag_t table, std::string& data)>;

// The face's tables as one font file, or null when it has no outlines that
// a PDF takes (TrueType or CFF).
hb_blob_t* fontFileOf(const TableReader& read)
{
    // A builder face collects tables; referencing its blob later serialises them into one sfnt
    // file.
    hb_face_t* builder = hb_face_builder_create();
    bool outlines = false;
    for (const hb_tag_t table : embeddedTables) {
        std::string data;
        // Tables the reader cannot supply, or that are empty, are skipped, so a face without
        // hinting tables still embeds.
        if (!read(table, data) || data.empty())
            continue;
        outlines |= table == tag("glyf") || table == tag("CFF ");
        // Duplicate mode copies the bytes, since data dies at the end of this iteration.
        hb_blob_t* blob = hb_blob_create(data.data(), static_cast<unsigned>(data.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
        hb_face_builder_add_table(builder, table, blob);
        hb_blob_destroy(blob);
    }
    // Without glyf or CFF nothing could be drawn, so no file is returned and the caller falls
    // back.
    hb_blob_t* font = outlines ? hb_face_reference_blob(builder) : nullptr;
    hb_face_destroy(builder);
    return font;
}

TableReader tablesOf(const QFontEngine& engine)
{
    // The lambda holds the engine by reference and must not outlive it; faceOf uses it at once.
    return [&engine](hb_tag_t table, std::string& data) {
        uint length = 0;
        // A first call with no buffer only asks for the length.
        if (!engine.getSfntTableData(table, nullptr, &length) || length == 0)
            return false;
        data.assign(length, '\0');
        return engine.getSfntTableData(table, reinterpret_cast<uchar*>(data.data()), &length);
    };
}

TableReader tablesOf(hb_face_t* face)
{
    return [face](hb_tag_t table, std::string& data) {
        // HarfBuzz gives an empty blob for a missing table, whose data may be null, hence the ""
        // guard below.
        hb_blob_t* blob = hb_face_reference_table(face, table);
        unsigned length = 0;
        const char* bytes = hb_blob_get_data(blob, &length);
        data.assign(bytes ? bytes : "", length);
        hb_blob_destroy(blob);
        return length > 0;
    };
}

// The file and index of the TrueType or CFF face that fontconfig knows by
// this PostScript name; none when it knows only others.
std::optional<std::pair<std::string, int>> sfntFaceNamed(const QByteArray& postscriptName)
{
    if (postscriptName.isEmpty())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postscriptName.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::optional<std::pair<std::string, int>> found;
    // Takes the first listed face in one of the two sfnt formats; Type 1 entries of the same name
    // are passed over.
    for (int index = 0; fonts && index < fonts->nfont && !found; ++index) {
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        int faceIndex = 0;
        if (FcPatternGetString(fonts->fonts[index], FC_FONTFORMAT, 0, &format) != FcResultMatch
            || FcPatternGetString(fonts->fonts[index], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // The index stays 0 when the pattern has none.
        FcPatternGetInteger(fonts->fonts[index], FC_INDEX, 0, &faceIndex);
        const std::string kind = reinterpret_cast<const char*>(format);
        if (kind == "CFF" || kind == "TrueType")
            found = std::pair{std::string(reinterpret_cast<const char*>(file)), faceIndex};
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The one character text holds, or none.
std::optional<char32_t> soleCharacterOf(const std::u16string& text)
{
    // toUcs4 joins surrogate pairs, so one character beyond the BMP still counts as one, while
    // ligature text such as "fi" counts as two and gives none.
    const QList<uint> characters = QString::fromStdU16String(text).toUcs4();
    if (characters.size() != 1)
        return std::nullopt;
    return static_cast<char32_t>(characters.front());
}

std::string keyOf(const QFontEngine& engine)
{
    const QFontEngine::FaceId id = engine.faceId();
    // An engine with neither file nor uuid cannot be matched to another, so its address keys a
    // face of its own.
    if (id.filename.isEmpty() && id.uuid.isEmpty())
        return "engine:" + std::to_string(reinterpret_cast<std::uintptr_t>(&engine));
    // NUL separators keep different file/uuid splits from forming the same key.
    return id.filename.toStdString() + '\0' + id.uuid.toStdString() + '\0' + std::to_string(id.index);
}

// A PostScript name as a PDF name may hold it.
std::string cleanName(const QByteArray& postscriptName)
{
    std::string cleaned;
    // Keeps printable ASCII except space, the PDF delimiters and '#', which a name would have to
    // escape.
    for (const char character : postscriptName)
        if (character > ' ' && character < 127 && !std::strchr("()<>[]{}/%#", character))
            cleaned += character;
    // With nothing usable left a fixed name is used, so BaseFont is never a bare "/".
    return cleaned.empty() ? std::string("Font") : cleaned;
}

// Six capitals naming the subset, from the glyphs it holds.
std::string subsetTag(const std::map<unsigned, std::u16string>& glyphs, const std::string& fontName)
{
    // Seeding with the name and folding in each glyph id gives different subsets of a face
    // different tags, and the same glyph set the same tag.
    std::size_t hash = std::hash<std::string>()(fontName);
    for (const auto& entry : glyphs)
        hash = hash * 31 + entry.first;
    std::string tag;
    // Each letter is the hash's next base-26 digit, lowest first.
    for (int letter = 0; letter < 6; ++letter, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag;
}

std::string hex16(unsigned value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Only the low 16 bits show: 0x41 gives "0041", one UTF-16 unit or one two-byte code.
    return {digits[value >> 12 & 15], digits[value >> 8 & 15], digits[value >> 4 & 15], digits[value & 15]};
}

struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;

std::string bytesOf(hb_blob_t* blob)
{
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    return std::string(data, length);
}

// The subset of font holding glyphs (and .notdef), at their own ids.
Blob subsetOf(hb_blob_t* font, const std::map<unsigned, std::u16string>& glyphs)
{
    hb_face_t* face = hb_face_create(font, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 (.notdef) is always kept.
    hb_set_add(glyphSet, 0);
    for (const auto& entry : glyphs)
        hb_set_add(glyphSet, entry.first);
    // Keeping ids leaves the content streams' glyph ids and the /W keys valid in the subset;
    // hinting is dropped.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (!subset)
        return nullptr;
    Blob bytes(hb_face_reference_blob(subset));
    hb_face_destroy(subset);
    return bytes;
}

QPDFObjectHandle integer(double value)
{
    // Rounds to nearest, so 487.8 becomes 488.
    return QPDFObjectHandle::newInteger(std::lround(value));
}

QPDFObjectHandle descriptorOf(QPDF& pdf, const PdfFonts::Face& face, const std::string& fontName, QPDFObjectHandle fontFile, bool cff)
{
    const QFontEngine::Properties& properties = face.properties;
    // Qt's metrics are in font units; scale turns them into thousandths, with an emSquare under 1
    // clamped.
    const double scale = 1000.0 / std::max(1.0, properties.emSquare.toReal());
    const QRectF box = properties.boundingBox;
    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", name("/FontDescriptor"));
    descriptor.replaceKey("/FontName", name("/" + fontName));
    // Symbolic: the glyphs are reached by id, not through a standard encoding.
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4 | (properties.italicAngle != 0 ? 64 : 0)));
    // Qt's box has y down; negating and swapping its top and bottom gives the PDF's y-up box.
    // Example at 2048 units: y -1800 and height 2300 give lly = -500 × 0.488 ≈ -244 and ury = 1800
    // × 0.488 ≈ 879.
    descriptor.replaceKey("/FontBBox",
                          QPDFObjectHandle::newArray({integer(box.x() * scale), integer(-(box.y() + box.height()) * scale),
                                                      integer((box.x() + box.width()) * scale), integer(-box.y() * scale)}));
    // The angle is in degrees, so it is not scaled.
    descriptor.replaceKey("/ItalicAngle", integer(properties.italicAngle.toReal()));
    descriptor.replaceKey("/Ascent", integer(properties.ascent.toReal() * scale));
    // Qt gives descent as a positive distance; PDF wants it below the baseline, hence negative.
    descriptor.replaceKey("/Descent", integer(-properties.descent.toReal() * scale));
    descriptor.replaceKey("/CapHeight", integer(properties.capHeight.toReal() * scale));
    descriptor.replaceKey("/StemV", integer(properties.lineWidth.toReal() * scale));
    // TrueType outlines go in FontFile2, CFF ones in FontFile3, for which the caller sets the
    // OpenType subtype.
    descriptor.replaceKey(cff ? "/FontFile3" : "/FontFile2", fontFile);
    return pdf.makeIndirectObject(descriptor);
}

QPDFObjectHandle flateStream(QPDF& pdf, const std::string& bytes)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    // Only deflated, with no decode parameters; callers make the stream indirect.
    stream.replaceStreamData(deflated(bytes), name("/FlateDecode"), QPDFObjectHandle::newNull());
    return stream;
}

} // namespace

std::string toUnicodeCMap(const std::map<unsigned, std::u16string>& textOfCodes, int codeBytes)
{
    // One-byte codes serve the Type 3 fonts, two-byte codes the Identity-H CID fonts.
    const std::string codeSpace = codeBytes == 1 ? "<00> <FF>" : "<0000> <FFFF>";
    // For one-byte codes the upper two digits are cut: 0x41 gives "41".
    auto hexCode = [codeBytes](unsigned code) { return codeBytes == 1 ? hex16(code).substr(2) : hex16(code); };
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n"
        + codeSpace + "\nendcodespacerange\n";
    std::vector<std::pair<unsigned, const std::u16string*>> mapped;
    const unsigned largestCode = codeBytes == 1 ? 0xFF : 0xFFFF;
    for (const auto& [code, text] : textOfCodes)
        if (!text.empty() && code <= largestCode)
            mapped.emplace_back(code, &text);
    // A CMap block holds at most a hundred mappings.
    for (std::size_t first = 0; first < mapped.size(); first += 100) {
        const std::size_t end = std::min(mapped.size(), first + 100);
        cmap += std::to_string(end - first) + " beginbfchar\n";
        for (std::size_t index = first; index < end; ++index) {
            cmap += '<' + hexCode(mapped[index].first) + "> <";
            // Text goes out as UTF-16BE units: "fi" becomes <00660069>.
            for (const char16_t unit : *mapped[index].second)
                cmap += hex16(unit);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

std::string cidWidths(const std::map<unsigned, int>& widths)
{
    std::string array;
    bool open = false;
    unsigned next = 0;
    for (const auto& [glyph, width] : widths) {
        // A run starts at the first glyph and at each gap in ids: {3:500, 4:600, 7:250} gives "3
        // [500 600] 7 [250]".
        if (!open || glyph != next) {
            if (open)
                array += "] ";
            array += std::to_string(glyph) + " [";
            open = true;
        } else {
            array += ' ';
        }
        array += std::to_string(width);
        // Relies on the map iterating in ascending glyph order.
        next = glyph + 1;
    }
    if (open)
        array += ']';
    return array;
}

PdfFonts::PdfFonts(QPDF& pdf) : m_pdf(pdf)
{ }

PdfFonts::~PdfFonts() = default;

// Makes face's font from its tables; false when they hold no outlines.
bool PdfFonts::embed(Face& face, const std::function<bool(unsigned, std::string&)>& read)
{
    face.font = fontFileOf(read);
    if (!face.font)
        return false;
    face.face = hb_face_create(face.font, 0);
    face.metrics = hb_font_create(face.face);
    // A upem of 0 is clamped to 1 so the factor stays finite.
    face.thousandthsPerUnit = 1000.0 / std::max(1u, hb_face_get_upem(face.face));
    // Made indirect now so pages can refer to it before finishEmbedded fills its keys.
    face.type0 = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    return true;
}

PdfFonts::Face* PdfFonts::faceOf(QFontEngine* engine)
{
    // The box engine draws no font and the multi engine hands glyphs to others, so neither gets a
    // face.
    if (!engine || engine->type() == QFontEngine::Box || engine->type() == QFontEngine::Multi)
        return nullptr;
    // The slot is reserved before the face is built; std::map insertion in twinOf leaves known
    // valid, and twin keys start with "twin:" so they never meet engine keys.
    auto [known, added] = m_faces.try_emplace(keyOf(*engine));
    if (!added)
        return known->second.get();
    auto face = std::make_unique<Face>();
    face->properties = engine->properties();
    face->postscriptName = cleanName(face->properties.postscriptName);
    // Without embeddable tables the face looks for a twin; with none, all its glyphs become Type 3
    // outlines.
    if (!embed(*face, tablesOf(*engine)))
        face->twin = twinOf(*face);
    known->second = std::move(face);
    return known->second.get();
}

PdfFonts::Face* PdfFonts::twinOf(const Face& face)
{
    const auto file = sfntFaceNamed(face.properties.postscriptName);
    if (!file)
        return nullptr;
    // Keyed by file and index, so every Type 1 face naming one file shares one twin and one
    // embedded font.
    auto [known, added] = m_faces.try_emplace("twin:" + file->first + '\0' + std::to_string(file->second));
    // A slot left null by an earlier failed embed returns null without trying again.
    if (!added)
        return known->second.get();
    hb_blob_t* fileBlob = hb_blob_create_from_file(file->first.c_str());
    // The face holds its own reference to the blob, so the handle here can be released at once.
    hb_face_t* fileFace = hb_face_create(fileBlob, static_cast<unsigned>(file->second));
    hb_blob_destroy(fileBlob);
    auto twin = std::make_unique<Face>();
    twin->properties = face.properties;
    twin->postscriptName = face.postscriptName;
    const bool embedded = embed(*twin, tablesOf(fileFace));
    // The font holds a reference to fileFace, so the character map stays usable after the face
    // handle is destroyed.
    twin->characterMap = hb_font_create(fileFace);
    hb_face_destroy(fileFace);
    // On failure the reserved slot stays null, which finish skips, and the twin's character map
    // goes with the unique_ptr.
    if (!embedded)
        return nullptr;
    known->second = std::move(twin);
    return known->second.get();
}

void PdfFonts::noteText(Face& face, unsigned glyph, std::u16string_view text)
{
    // The first non-empty text wins; an empty entry, as codeOf leaves for a glyph drawn before any
    // text was noted, can still be filled later.
    auto [known, added] = face.textOfGlyphs.try_emplace(glyph, text);
    if (!added && known->second.empty())
        known->second = text;
}

PdfGlyphCode PdfFonts::codeOf(Face& face, QFontEngine& engine, unsigned glyph)
{
    if (face.font) {
        // The entry marks the glyph as used for subsetting even when no text was noted.
        face.textOfGlyphs.try_emplace(glyph);
        auto [known, added] = face.widths.try_emplace(glyph);
        if (added)
            known->second = static_cast<int>(std::lround(hb_font_get_glyph_h_advance(face.metrics, glyph) * face.thousandthsPerUnit));
        return {face.type0, pdfGlyphCode(glyph), known->second};
    }
    if (face.twin) {
        // operator[] adds an empty entry for an unseen glyph, which yields no character.
        const auto character = soleCharacterOf(face.textOfGlyphs[glyph]);
        hb_codepoint_t twinGlyph = 0;
        // Only a glyph shaped from one character can be found again through the twin's cmap; a
        // ligature or alternate falls through to an outline.
        if (character && hb_font_get_nominal_glyph(face.twin->characterMap, *character, &twinGlyph)) {
            noteText(*face.twin, twinGlyph, face.textOfGlyphs[glyph]);
            // twinOf returns only embedded twins, so this recursion takes the first branch and
            // returns the twin's Type 0 font.
            return codeOf(*face.twin, engine, twinGlyph);
        }
    }
    auto [known, added] = face.outlineCodes.try_emplace(glyph);
    if (added) {
        // A new Type 3 font starts once the last has used all 256 one-byte codes.
        if (face.outlineFonts.empty() || face.outlineFonts.back().glyphs.size() == 256)
            face.outlineFonts.push_back({m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary()), {}});
        OutlineFont& font = face.outlineFonts.back();
        // Codes count from 0 in first-drawn order: the 300th distinct glyph gets font 1, code 43.
        known->second = {face.outlineFonts.size() - 1, static_cast<int>(font.glyphs.size())};
        font.glyphs.push_back(glyph);
        // Qt's outline is in font units with y down.
        QPainterPath outline;
        glyph_metrics_t metrics;
        engine.getUnscaledGlyph(glyph, &outline, &metrics);
        const double scale = 1000.0 / std::max(1.0, face.properties.emSquare.toReal());
        // The 1000/emSquare scale and y flip give thousandths with y up, matching the 0.001
        // FontMatrix.
        face.outlines[glyph] = QTransform::fromScale(scale, -scale).map(outline);
        face.widths[glyph] = static_cast<int>(std::lround(metrics.xoff.toReal() * scale));
        face.textOfGlyphs.try_emplace(glyph);
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    const int code = known->second.second;
    // The code as two hex digits: 43 gives "<2B>".
    return {face.outlineFonts[known->second.first].font, std::string{'<', hex[code >> 4], hex[code & 15], '>'}, face.widths[glyph]};
}

Status PdfFonts::finish()
{
    for (const auto& [key, face] : m_faces) {
        if (!face)
            continue;
        // Faces with a font file become CID fonts; all others go through finishOutlines, which
        // writes nothing when outlineFonts is empty, as for a face whose glyphs all went to its
        // twin.
        if (face->font)
            TRY_STATUS(finishEmbedded(*face));
        else
            finishOutlines(*face);
    }
    return {};
}

Status PdfFonts::finishEmbedded(Face& face)
{
    const Blob subset = subsetOf(face.font, face.textOfGlyphs);
    if (!subset)
        return failure("the font " + face.postscriptName + " could not be subset for embedding");
    hb_face_t* subsetFace = hb_face_create(subset.get(), 0);
    // A CFF table in the subset chooses CIDFontType0 and FontFile3 over CIDFontType2 and
    // FontFile2.
    hb_blob_t* cffTable = hb_face_reference_table(subsetFace, tag("CFF "));
    const bool cff = hb_blob_get_length(cffTable) > 0;
    hb_blob_destroy(cffTable);
    hb_face_destroy(subsetFace);
    // The tag and '+' mark the font as a subset of the named face.
    const std::string fontName = subsetTag(face.textOfGlyphs, face.postscriptName) + '+' + face.postscriptName;

    const std::string program = bytesOf(subset.get());
    QPDFObjectHandle fontFile = flateStream(m_pdf, program);
    // A CFF-flavoured OpenType file needs the OpenType subtype; a TrueType file instead gives its
    // uncompressed length as Length1.
    if (cff)
        fontFile.getDict().replaceKey("/Subtype", name("/OpenType"));
    else
        fontFile.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(program.size())));

    QPDFObjectHandle cid = QPDFObjectHandle::newDictionary();
    cid.replaceKey("/Type", name("/Font"));
    cid.replaceKey("/Subtype", name(cff ? "/CIDFontType0" : "/CIDFontType2"));
    cid.replaceKey("/BaseFont", name("/" + fontName));
    cid.replaceKey("/CIDSystemInfo", QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
    cid.replaceKey("/FontDescriptor", descriptorOf(m_pdf, face, fontName, m_pdf.makeIndirectObject(fontFile), cff));
    // The /W keys are glyph ids, which equal the CIDs under the identity mappings.
    cid.replaceKey("/W", QPDFObjectHandle::parse("[" + cidWidths(face.widths) + "]"));
    // Identity-H makes each two-byte code the CID, and this maps each CID to the same glyph id,
    // which the kept ids make valid.
    if (!cff)
        cid.replaceKey("/CIDToGIDMap", name("/Identity"));

    QPDFObjectHandle type0 = face.type0;
    type0.replaceKey("/Type", name("/Font"));
    type0.replaceKey("/Subtype", name("/Type0"));
    type0.replaceKey("/BaseFont", name("/" + fontName));
    type0.replaceKey("/Encoding", name("/Identity-H"));
    type0.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({m_pdf.makeIndirectObject(cid)}));
    // Two-byte ToUnicode keyed by the glyph id each code shows.
    type0.replaceKey("/ToUnicode", m_pdf.makeIndirectObject(flateStream(m_pdf, toUnicodeCMap(face.textOfGlyphs, 2))));
    return {};
}

void PdfFonts::finishOutlines(Face& face)
{
    for (OutlineFont& outlineFont : face.outlineFonts) {
        QPDFObjectHandle procedures = QPDFObjectHandle::newDictionary();
        // Differences start at code 0 and then name each code's glyph procedure in order.
        QPDFObjectHandle differences = QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0)});
        QPDFObjectHandle widths = QPDFObjectHandle::newArray();
        std::map<unsigned, std::u16string> textOfCodes;
        QRectF fontBox;
        // code indexes glyphs, keeping the encoding, the widths and the ToUnicode map aligned.
        for (std::size_t code = 0; code < outlineFont.glyphs.size(); ++code) {
            const unsigned glyph = outlineFont.glyphs[code];
            const QPainterPath& outline = face.outlines[glyph];
            const QRectF box = outline.boundingRect();
            fontBox = fontBox.united(box);
            PdfContent procedure;
            // d1: the glyph takes the text's colour; its box for caching.
            procedure.number(face.widths[glyph]).number(0).number(box.left()).number(box.top()).number(box.right()).number(box.bottom());
            // Fills with even-odd or non-zero winding to follow the Qt path's own rule.
            procedure.op("d1").path(outline).op(outline.fillRule() == Qt::OddEvenFill ? "f*" : "f");
            // Glyph ids are unique within a face, so the names are unique within this font.
            const std::string glyphName = "/g" + std::to_string(glyph);
            procedures.replaceKey(glyphName, m_pdf.makeIndirectObject(flateStream(m_pdf, procedure.bytes())));
            differences.appendItem(name(glyphName));
            widths.appendItem(QPDFObjectHandle::newInteger(face.widths[glyph]));
            textOfCodes[static_cast<unsigned>(code)] = face.textOfGlyphs[glyph];
        }
        QPDFObjectHandle encoding = QPDFObjectHandle::newDictionary();
        encoding.replaceKey("/Type", name("/Encoding"));
        encoding.replaceKey("/Differences", differences);
        QPDFObjectHandle font = outlineFont.font;
        font.replaceKey("/Type", name("/Font"));
        font.replaceKey("/Subtype", name("/Type3"));
        font.replaceKey("/Name", name("/" + face.postscriptName));
        // Reads top and bottom as lowest and highest y, as in d1.
        font.replaceKey("/FontBBox",
                        QPDFObjectHandle::newArray(
                            {integer(fontBox.left()), integer(fontBox.top()), integer(fontBox.right()), integer(fontBox.bottom())}));
        font.replaceKey("/FontMatrix", QPDFObjectHandle::parse("[0.001 0 0 0.001 0 0]"));
        font.replaceKey("/CharProcs", procedures);
        font.replaceKey("/Encoding", encoding);
        font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(0));
        // LastChar is the highest code used, so Widths holds one entry for each code from 0.
        font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(static_cast<long long>(outlineFont.glyphs.size()) - 1));
        font.replaceKey("/Widths", widths);
        font.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        // One-byte ToUnicode keyed by code, not glyph id.
        font.replaceKey("/ToUnicode", m_pdf.makeIndirectObject(flateStream(m_pdf, toUnicodeCMap(textOfCodes, 1))));
    }
}

} // namespace zentrope::render
