// The drawing-call contract between the stages of the renderer: the kinds of
// call recorded from libmspub (and made by our own readers), and the names
// of the properties of our own that the joining stage adds to the calls and
// the painters read. Every "zentrope:" property is named here, once.
#pragma once

#include <librevenge/librevenge.h>

namespace zentrope::render {

/// What a recorded call asked for; one value per librevenge drawing call that
/// the painter uses.
enum class DrawingCallKind {
    SetStyle,
    DrawRectangle,
    DrawEllipse,
    DrawPolygon,
    DrawPolyline,
    DrawPath,
    DrawGraphicObject,
    DrawConnector,
    OpenGroup,
    CloseGroup,
    StartTextObject,
    EndTextObject,
    StartTableObject,
    EndTableObject,
    OpenTableRow,
    CloseTableRow,
    OpenTableCell,
    CloseTableCell,
    InsertCoveredTableCell,
    OpenParagraph,
    CloseParagraph,
    OpenListElement,
    CloseListElement,
    OpenSpan,
    CloseSpan,
    InsertText,
    InsertTab,
    InsertSpace,
    InsertLineBreak,
    /// WordArt, which libmspub leaves out: the call's text (its lines split
    /// by "\n") in the box svg:x, svg:y, svg:width, svg:height (inches on the
    /// page), set in style:font-name with fo:font-weight and fo:font-style,
    /// its letters painted with the graphic style's properties (draw:fill,
    /// draw:fill-color, draw:stroke, svg:stroke-color, svg:stroke-width,
    /// draw:shadow, draw:shadow-color, draw:shadow-opacity,
    /// draw:shadow-offset-x and -y) and laid out as wordArtKindProperty says.
    DrawWordArt,
};

/// One recorded call with its own copy of the properties (and, for
/// InsertText, the text).
struct DrawingCall {
    DrawingCallKind kind;
    librevenge::RVNGPropertyList properties;
    librevenge::RVNGString text;
};

// ---- Which shape of the file a call draws.
/// Set on the start of a text or table object and on a style that stretches
/// a picture over a shape: the sequence number (an int) of the shape's
/// Contents chunk.
inline constexpr const char* shapeKeyProperty = "zentrope:shape";
/// Set on the start of a text or table object: the id (an int) of the story
/// it shows.
inline constexpr const char* storyKeyProperty = "zentrope:story";
/// Set with the story's id: where the box stands among the boxes its story
/// flows through (an int, 0 for the first and for a box that holds its story
/// alone).
inline constexpr const char* chainIndexProperty = "zentrope:chain-index";

// ---- A text object's start call.

/// Whether the words of the text object's story may break at their
/// language's hyphenation points (an int, nonzero when they may).
inline constexpr const char* hyphenateProperty = "zentrope:hyphenate";
/// The room a line must otherwise leave at its end for its last word to be
/// broken (inches).
inline constexpr const char* hyphenationZoneProperty = "zentrope:hyphenation-zone";
/// The objects anchored in the text, in the order of their U+FFFC
/// characters: a vector of each object's svg:width and svg:height and its
/// distances from the text around it (fo:margin-left, -top, -right and
/// -bottom), in inches.
inline constexpr const char* inlineObjectsProperty = "zentrope:inline-objects";
/// Marks a text object nested in a text box's calls as the text of the box's
/// inline object of this index (an int).
inline constexpr const char* inlineObjectProperty = "zentrope:inline-object";
/// A vector of rectangles (svg:x, svg:y, svg:width, svg:height, in inches on
/// the page) that the text object's lines keep out of, each with
/// wrapWholeLineProperty.
inline constexpr const char* wrapAroundProperty = "zentrope:wrap-around";
/// Whether the whole of a line, below its baseline included, keeps out of the
/// rectangle, or only its part above the baseline (a bool).
inline constexpr const char* wrapWholeLineProperty = "zentrope:wrap-whole-line";

// ---- A span's open call.

/// Whether the span's lines are as tall as its face's horizontal header
/// says, whatever its OS/2 table (a bool): set on every span of a document
/// of the older layout (pubformat/contents.h).
inline constexpr const char* linesByHeaderProperty = "zentrope:lines-by-header";

/// The address the span's text links to (a string): the text is a live
/// link.
inline constexpr const char* linkProperty = "zentrope:link";

// ---- A paragraph's open call.

/// A list item's label: a bullet or a number such as "IV." (a string).
inline constexpr const char* listLabelProperty = "zentrope:list-label";
/// The font a bullet label's character is a code of (a string), where the
/// document names one: a symbol font's code shows the character
/// fonts/font_data.h symbolCharacterOf gives.
inline constexpr const char* listLabelFontProperty = "zentrope:list-label-font";
/// A bullet's own size (inches); without it, the bullet takes the size of
/// the paragraph's first run.
inline constexpr const char* listLabelSizeProperty = "zentrope:list-label-size";
/// The heading style of the paragraph's style (an int: 1 for the document's
/// heading 1 style, ...); absent for body text.
inline constexpr const char* headingStyleProperty = "zentrope:heading-style";

// ---- A style call that stretches a picture over a shape.

/// How much of the picture is cut off at each edge, as a fraction of its
/// width or height (negative: a blank margin).
inline constexpr const char* cropLeftProperty = "zentrope:crop-left";
inline constexpr const char* cropTopProperty = "zentrope:crop-top";
inline constexpr const char* cropRightProperty = "zentrope:crop-right";
inline constexpr const char* cropBottomProperty = "zentrope:crop-bottom";
/// The picture's alternative text, which a tagged PDF gives its figure (a
/// string).
inline constexpr const char* alternativeTextProperty = "zentrope:alternative-text";
/// How the picture's pixels are changed, in this order: their distance
/// from mid-grey scaled by the contrast (a double; absent: 1), moved toward
/// white (brightness above 0) or black (below) by the brightness (a double
/// from -1 to 1; absent: 0), and, with a recolour ("#rrggbb"), each made
/// a tint of that colour by its lightness (the picture's darkest pixels the
/// colour itself, white ones white). Pixels of the transparent colour
/// ("#rrggbb") are left out first.
inline constexpr const char* pictureContrastProperty = "zentrope:picture-contrast";
inline constexpr const char* pictureBrightnessProperty = "zentrope:picture-brightness";
inline constexpr const char* pictureRecolorProperty = "zentrope:picture-recolor";
inline constexpr const char* pictureTransparentProperty = "zentrope:picture-transparent";

// ---- A style call that fills a shape with a gradient.

/// How the gradient's colours are laid out (an int, the file's signed
/// percentage, pubformat::escher::FillFocusProperty). libmspub passes a
/// negative focus as the fill colour at both ends and the back colour
/// between; Publisher draws it the other way round.
inline constexpr const char* fillFocusProperty = "zentrope:fill-focus";

// ---- A WordArt call.

/// The WordArt's shape kind (an int, pubformat::escher::PlainTextKind or
/// another text-path kind): how its lines fill its box.
inline constexpr const char* wordArtKindProperty = "zentrope:word-art-kind";

// ---- A table's start call.

/// A vector of border bars, each a horizontal or vertical segment of a grid
/// line (lines counted from 0 at the table's top and left edges), painted as
/// a bar of its colour and width centred on the line, inside the table at its
/// outer edges.
inline constexpr const char* tableBordersProperty = "zentrope:table-borders";
inline constexpr const char* borderHorizontalProperty = "zentrope:horizontal";
inline constexpr const char* borderStartRowProperty = "zentrope:start-row";
inline constexpr const char* borderStartColumnProperty = "zentrope:start-column";
inline constexpr const char* borderEndRowProperty = "zentrope:end-row";
inline constexpr const char* borderEndColumnProperty = "zentrope:end-column";
inline constexpr const char* borderColorProperty = "svg:stroke-color";
inline constexpr const char* borderWidthProperty = "svg:stroke-width"; // inches

} // namespace zentrope::render
