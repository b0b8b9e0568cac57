// The logical structure of a tagged PDF as plain values: a tree of elements
// (a page's Div, a text box's Art and Sect, paragraphs, figures, tables,
// links), each owning the marked content and annotations that show it. The
// painters add elements and mark content as they draw; the PDF writer
// (pdf/pdf_structure.h) reads the finished tree. Elements are added in
// painting order; each may carry a rank that puts it among its siblings in
// reading order instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zentrope::render {

/// A rectangle on a page, in the page's points from its bottom-left corner.
struct StructureBox {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    bool operator==(const StructureBox&) const = default;
};

class StructureTree {
public:
    using Element = std::size_t;

    /// What an element holds, in order: another element, a marked-content
    /// sequence (its id on its page) or an annotation (its index among its
    /// page's annotations).
    struct Kid {
        enum class Kind { Element, Content, Annotation };
        Kind kind = Kind::Element;
        std::size_t element = 0;
        std::size_t page = 0;
        int markedContentId = 0;
        std::size_t annotation = 0;
    };

    struct Node {
        std::string type;
        std::optional<Element> parent;
        std::vector<Kid> kids;
        /// Where the element stands among its siblings: lower first, equal
        /// ranks in the order they were added.
        double rank = 0;
        /// A heading's style (1 for the document's heading 1 style, ...):
        /// its level is given by headingLevels(); 0 for other elements.
        int headingStyle = 0;
        std::optional<std::string> alternativeText;
        std::optional<std::size_t> boxPage;
        std::optional<StructureBox> box;
        /// The language of the element's text, where it differs from the
        /// document's ("en-GB").
        std::string language;
    };

    /// A tree of one element, the document ("Document"), the root.
    StructureTree();

    static constexpr Element root = 0;

    /// Adds an element of type (a standard structure type: "Div", "P",
    /// "Figure") as the last child of parent, ranked rank among its
    /// siblings.
    Element add(Element parent, std::string type, double rank = 0);
    /// Adds a paragraph of a heading style (from 1): a heading whose level
    /// the order of the document's heading styles gives.
    Element addHeading(Element parent, int headingStyle, double rank = 0);

    void setAlternativeText(Element element, std::string text);
    /// The element's bounding box on page (for figures and tables).
    void setBox(Element element, std::size_t page, StructureBox box);

    /// Gives element the next marked-content id of page, which the content
    /// drawn for it is marked with.
    int markContent(Element element, std::size_t page);
    /// Ties annotation, the index-th annotation of page, to element.
    void addAnnotation(Element element, std::size_t page, std::size_t annotation);

    const Node& node(Element element) const { return m_nodes.at(element); }
    std::size_t size() const { return m_nodes.size(); }

    /// The element's children in reading order: by rank, equal ranks in the
    /// order they were added.
    std::vector<Kid> orderedKids(Element element) const;
    /// Whether element or an element below it owns marked content or an
    /// annotation: an element that owns none is left out of the PDF.
    bool holdsContent(Element element) const;
    /// The page of element's first marked content or annotation in reading
    /// order; nothing for an element that holds none.
    std::optional<std::size_t> firstPage(Element element) const;
    /// The document's heading styles in the order they first appear in
    /// reading order.
    std::vector<int> headingStylesInOrder() const;
    /// The structure type element is written as: a heading's level ("H1" to
    /// "H6") by where its style stands in headingStyles (what
    /// headingStylesInOrder gives), as Publisher numbers them, else its type.
    std::string typeOf(Element element, const std::vector<int>& headingStyles) const;

    /// The element that owns each marked-content id of page, by id.
    std::vector<Element> contentOwners(std::size_t page) const;
    /// The element that owns each annotation tied to the tree, with its page
    /// and index.
    struct AnnotationOwner {
        std::size_t page = 0;
        std::size_t annotation = 0;
        Element element = 0;
    };
    std::vector<AnnotationOwner> annotationOwners() const;

private:
    void collectHeadingStyles(Element element, std::vector<int>& styles) const;

    std::vector<Node> m_nodes;
    std::vector<std::vector<Element>> m_contentOwners; // by page, then id
    std::vector<AnnotationOwner> m_annotationOwners;
};

} // namespace zentrope::render
