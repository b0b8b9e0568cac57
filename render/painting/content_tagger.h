// What the painters tell a tagged PDF about what they draw: each item's
// structure element (structure/structure_tree.h) and the marked content
// that shows it, on an output that marks content (marked_content.h). One
// tagger serves a whole document, page after page, so that a story flowing
// through boxes on several pages stays one element.
#pragma once

#include "render/painting/marked_content.h"
#include "render/structure/structure_tree.h"

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace zentrope::render {

class ContentTagger {
public:
    using Element = StructureTree::Element;

    ContentTagger(StructureTree& tree, MarkedContentSink& output) : m_tree(tree), m_output(output) { }

    /// Starts page index (from 0), heightPoints tall and painted in device
    /// units of dotsPerInch: its own Div, which the page's items go in.
    void startPage(std::size_t index, double heightPoints, double dotsPerInch);

    StructureTree& tree() { return m_tree; }
    std::size_t page() const { return m_page; }
    Element pageElement() const { return m_pageElement; }

    /// Opens the marked content of element on the page: what is drawn until
    /// end() shows it.
    void beginContent(Element element);
    /// Opens page furniture (backgrounds, lines, borders), which readers skip.
    void beginArtifact();
    /// Closes what begin opened last.
    void end();

    /// Adds a live link to address over rectangle (device units) on the page,
    /// tied to link, the Link element of the text it covers.
    void addLink(Element link, const QRectF& rectangle, std::string_view address);

    /// The marker the output tells of the linking text it draws; null: none.
    void setLinkTextMarker(LinkTextMarker* marker) { m_output.setLinkTextMarker(marker); }

    /// A rectangle in device units as the page's points.
    StructureBox boxOf(const QRectF& deviceRect) const;

    /// The elements of a story that flows through linked boxes on a page:
    /// its section and its paragraphs by their index in the story, and the
    /// place in the chain of the box that showed it last.
    struct Story {
        Element section = 0;
        std::map<std::size_t, Element> paragraphs;
        int lastChainIndex = -1;
        std::size_t page = 0;
    };
    /// The story of this id that a box at chainIndex goes on with on this
    /// page; nothing when no box before it in the chain showed it here (a
    /// new story, its boxes on another page, which Publisher tags as an Art
    /// of that page, or a copy of a master page's box).
    Story* storyGoingOn(std::uint32_t story, int chainIndex);
    /// Records section as the story's, shown so far up to chainIndex.
    Story& startStory(std::uint32_t story, Element section, int chainIndex);

private:
    StructureTree& m_tree;
    MarkedContentSink& m_output;
    std::size_t m_page = 0;
    Element m_pageElement = StructureTree::root;
    double m_pageHeightPoints = 0;
    double m_pointsPerUnit = 1;
    std::map<std::uint32_t, Story> m_stories;
};

} // namespace zentrope::render
