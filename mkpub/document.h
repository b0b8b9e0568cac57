// A Publisher document described in code: pages of text boxes, shapes, lines,
// polygons, tables and pictures, with the few properties our sample and
// benchmark documents need. writer.h turns it into a .pub file.
#pragma once

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "pubformat/summary_information.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zentrope::mkpub {

/// An sRGB colour.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Color&) const = default;
};

/// A point on the page in inches from the top-left corner.
struct Point {
    double x = 0;
    double y = 0;
};

/// A rectangle on the page in inches: its top-left corner and its size.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

enum class Alignment { Left, Center, Right, Justify };

/// A stretch of text in one character style. The text is UTF-8; it may hold
/// field codes (pageNumberFieldText).
/// How an underlined run is underlined: one line, two, or one line of twice
/// the usual weight.
enum class UnderlineKind { Single, Double, Thick };

/// Raised or lowered (and smaller) text.
enum class Script { Normal, Superscript, Subscript };

/// Letters drawn beyond the font's own: hollow, shadowed, raised or sunk.
struct LetterEffects {
    bool outline = false;
    bool shadow = false;
    bool emboss = false;
    bool engrave = false;

    bool operator==(const LetterEffects&) const = default;
};

struct Run {
    std::string text;
    std::string font = "Arial";
    double sizePoints = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color{};
    /// The text's language as a Windows locale id (0x0409: English, United States).
    std::uint32_t localeId = 0x0409;
    UnderlineKind underlineKind = UnderlineKind::Single;
    Script script = Script::Normal;
    LetterEffects effects{};
    /// The address the run's text is a hyperlink to ("https://...",
    /// "mailto:..."); empty: no link. A run holding a page number cannot
    /// be a link.
    std::string link = {};
};

/// How a paragraph is spaced: its line spacing in lines (1: single, the
/// face's own line height) and the space before and after it in points.
/// What a paragraph leaves unset, the document's default paragraph style
/// gives.
struct ParagraphSpacing {
    std::optional<double> lines;
    std::optional<double> beforePoints;
    std::optional<double> afterPoints;
};

/// A list item's label: a bullet, whose character is a code of its font
/// (a symbol font's own code, or its private-use form U+F000 + code), or a
/// number in one of Word's numbering formats (pubformat/quill.h).
struct ListLabel {
    std::uint32_t numbering = pubformat::listBullet;
    std::uint32_t bullet = pubformat::defaultBulletCharacter;
    std::string font = pubformat::defaultBulletFont;
    /// A bullet's own size; without it, the bullet takes the first run's.
    std::optional<double> sizePoints = {};
};

struct Paragraph {
    std::vector<Run> runs;
    Alignment alignment = Alignment::Left;
    ParagraphSpacing spacing{};
    /// The left indent of every line, and the first line's indent from it
    /// (negative: a hanging indent), in points.
    double leftIndentPoints = 0;
    double firstLineIndentPoints = 0;
    std::optional<ListLabel> list{};
    /// The paragraph's style is Word's heading style of this number (1 to
    /// 9); 0: the style paragraphs fall back to.
    int heading = 0;
};

/// A solid line, or dashes four widths long with gaps of three.
enum class LineDash { Solid, Dash };

struct Stroke {
    Stroke(Color color = {}, double widthPoints = 1, LineDash dash = LineDash::Solid) : color(color), widthPoints(widthPoints), dash(dash)
    { }

    Color color{};
    double widthPoints = 1;
    LineDash dash = LineDash::Solid;
};

/// A copy of the shape's silhouette in one colour, offset down and right
/// (negative: up and left), drawn under the shape.
struct ShadowStyle {
    Color color{};
    Point offsetPoints{2, 2};
};

/// Gradients from one colour to another: top to bottom, from the outline in
/// to the centre, or from the edges of the box in to its top-left corner.
enum class GradientKind { TopToBottom, OutlineToCentre, EdgesToTopLeft };

struct Gradient {
    GradientKind kind = GradientKind::TopToBottom;
    Color from{};
    Color to{};
    /// How the colours are laid along it (pubformat::escher::FillFocusProperty);
    /// 0, from `from` to `to`, is not written.
    int focus = 0;
};

/// How a closed shape is painted; an absent fill, stroke or shadow is not
/// drawn. A gradient replaces the fill.
struct ShapeStyle {
    ShapeStyle(std::optional<Color> fill = {}, std::optional<Stroke> stroke = {}, std::optional<ShadowStyle> shadow = {},
               std::optional<Gradient> gradient = {})
        : fill(fill), stroke(stroke), shadow(shadow), gradient(gradient)
    { }

    std::optional<Color> fill;
    std::optional<Stroke> stroke;
    std::optional<ShadowStyle> shadow;
    std::optional<Gradient> gradient;
};

/// An object anchored in a text box's text: a box of this size (inches),
/// with its own text (none: an empty box).
struct InlineObject {
    double widthInches = 0;
    double heightInches = 0;
    std::vector<Paragraph> paragraphs = {};
};

struct TextBox {
    Box box{};
    std::vector<Paragraph> paragraphs;
    /// The text fills this many columns one after the other.
    int columns = 1;
    double columnGapInches = 0.08;
    /// Whether Publisher hyphenates the story automatically, and its
    /// hyphenation zone: a word is broken only where moving it whole to the
    /// next line would leave more room than this at the line's end.
    bool hyphenate = false;
    double hyphenationZoneInches = pubformat::defaultHyphenationZone / pubformat::emuPerInch;
    /// The objects anchored in the text, one for each inlineObjectText in
    /// its runs, in order.
    std::vector<InlineObject> inlineObjects = {};
    /// Whether the box is linked after the document's previous text box (on
    /// this page or an earlier one): it shows what that box's story leaves
    /// over, and its own paragraphs and settings are not written.
    bool continuesPrevious = false;
};

enum class ShapeKind { Rectangle, Ellipse };

struct Shape {
    ShapeKind kind = ShapeKind::Rectangle;
    Box box{};
    ShapeStyle style{};
};

struct Line {
    Point from{};
    Point to{};
    Stroke stroke{};
};

/// A closed polygon through at least three points.
struct Polygon {
    std::vector<Point> points;
    ShapeStyle style{};
};

/// The room between a cell's edges and its text, in inches.
struct CellMargins {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

/// A grid of cells of equal width and height filling its box; every row has
/// the same number of cells, and each cell holds paragraphs (none = empty).
struct Table {
    Box box{};
    std::vector<std::vector<std::vector<Paragraph>>> rows;
    /// Cell fills, row by row; a missing or absent colour leaves a cell unfilled.
    std::vector<std::vector<std::optional<Color>>> fills;
    /// The stroke of every grid line, the outer edges included; absent: none.
    std::optional<Stroke> gridLines;
    /// Every cell's margins; absent: the file gives none.
    std::optional<CellMargins> cellMargins;
};

enum class PictureFormat { Png, Jpeg };

/// How a picture fills its box: stretched over it, or tiled at its own size
/// from the top-left corner (a texture fill).
enum class PictureFill { Stretch, Tile };

/// How much of a picture is cut off at each edge, as a fraction of its width
/// or height; what is left fills the box.
struct PictureCrop {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool operator==(const PictureCrop&) const = default;
};

/// An encoded PNG or JPEG image filling its box, at a brightness from 0 to 1
/// (0.5 as the image is; above, washed out toward white), cropped.
struct Picture {
    Picture(Box box = {}, PictureFormat format = PictureFormat::Png, std::vector<std::uint8_t> bytes = {},
            PictureFill fill = PictureFill::Stretch, double brightness = 0.5, PictureCrop crop = {})
        : box(box), format(format), bytes(std::move(bytes)), fill(fill), brightness(brightness), crop(crop)
    { }

    Box box{};
    PictureFormat format = PictureFormat::Png;
    std::vector<std::uint8_t> bytes;
    PictureFill fill = PictureFill::Stretch;
    double brightness = 0.5;
    PictureCrop crop{};
    /// Whether the text of the text boxes the picture is laid over flows
    /// around its rectangle (Publisher's square wrapping) rather than under it.
    bool textFlowsAround = false;
    /// How far that text keeps from each side of the picture; nothing
    /// written when absent, where Publisher's default holds.
    std::optional<double> wrapDistanceInches{};
    /// The colour Publisher recolours the picture with (its dark pixels
    /// that colour, its white ones white), and the colour whose pixels it
    /// leaves out; nothing written when absent.
    std::optional<Color> recolor{};
    std::optional<Color> transparent{};
    /// What the picture shows, for readers who cannot see it (Publisher's
    /// "Alt Text"); nothing written when empty.
    std::string alternativeText{};
};

/// WordArt as Publisher's plain-text kind draws it: each line of its text
/// stretched over the box's width and an equal share of its height, its
/// letters painted with style.
struct WordArt {
    Box box{};
    std::vector<std::string> lines;
    std::string fontFamily = "Arial";
    bool bold = false;
    bool italic = false;
    ShapeStyle style{};
};

using Element = std::variant<TextBox, Shape, Line, Polygon, Table, Picture, WordArt>;

struct Page {
    std::vector<Element> elements;
    /// What fills the whole page under its elements (Publisher's page
    /// background): a colour or a gradient; nothing when absent.
    std::optional<ShapeStyle> background{};
};

/// The properties a document names (its SummaryInformation property set);
/// empty texts and absent times are left out.
struct Properties : pubformat::SummaryInformation {
    std::string company; ///< kept in the DocumentSummaryInformation set
    /// The code page the texts are stored in: 1200 is UTF-16, 1252 Western
    /// European (every text must then be representable in it).
    int codePage = 1200;
};

/// The sheet of paper the document's print setup names, in inches.
struct Sheet {
    double widthInches = 0;
    double heightInches = 0;
};

/// A document: every page has the same size, in inches. With properties,
/// the file holds both property-set streams; with a print sheet, a print
/// setup that names it.
/// A font the document carries: the name its runs give, and its Embedded
/// OpenType file (embedded_open_type.h).
struct EmbeddedFont {
    std::string name;
    std::vector<std::uint8_t> eot;
};

struct Document {
    double widthInches = 8.5;
    double heightInches = 11;
    std::optional<Sheet> printSheet;
    std::vector<Page> pages;
    std::optional<Properties> properties;
    /// The spacing of the paragraph style that paragraphs fall back to.
    ParagraphSpacing defaultSpacing{};
    /// The order of the pages in the document's page list (indices into
    /// pages), as moving pages in Publisher leaves it: each page keeps its
    /// chunk and its drawing, and the list says where it is printed. Empty:
    /// the order of pages.
    std::vector<std::size_t> pageOrder{};
    std::vector<EmbeddedFont> embeddedFonts{};
};

/// Run text standing for the number of the page the run is printed on.
std::string pageNumberFieldText();

/// Run text standing for the text box's next inline object (U+FFFC).
std::string inlineObjectText();

/// A paragraph of one run, for the common case.
Paragraph makeParagraph(const Run& run, Alignment alignment = Alignment::Left);

} // namespace zentrope::mkpub
