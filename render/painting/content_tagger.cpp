// Marking painted items and building their structure page by page.
#include "render/painting/content_tagger.h"

namespace zentrope::render {

void ContentTagger::startPage(std::size_t index, double heightPoints, double dotsPerInch)
{
    m_page = index;
    m_pageHeightPoints = heightPoints;
    m_pointsPerUnit = 72.0 / dotsPerInch;
    m_pageElement = m_tree.add(StructureTree::root, "Div");
}

void ContentTagger::beginContent(Element element)
{
    const std::string& type = m_tree.node(element).type;
    // The id that markContent gives element on this page goes to the output with the element's
    // type, so the content opened here and the element can find each other.
    m_output.beginTaggedContent(type, m_tree.markContent(element, m_page));
}

void ContentTagger::beginArtifact()
{
    m_output.beginArtifact();
}

void ContentTagger::end()
{
    m_output.endMarkedContent();
}

void ContentTagger::addLink(Element link, const QRectF& rectangle, std::string_view address)
{
    // The index the output gives the new annotation is recorded against link on the current page.
    m_tree.addAnnotation(link, m_page, m_output.addLinkAnnotation(rectangle, address));
}

StructureBox ContentTagger::boxOf(const QRectF& deviceRect) const
{
    const QRectF rect = deviceRect.normalized();
    // Device y grows downward and PDF y upward, so top and bottom swap: on a 792-point page at one
    // point per unit, a rectangle from y 0 to 100 gives bottom 692 and top 792.
    return {rect.left() * m_pointsPerUnit, m_pageHeightPoints - rect.bottom() * m_pointsPerUnit, rect.right() * m_pointsPerUnit,
            m_pageHeightPoints - rect.top() * m_pointsPerUnit};
}

ContentTagger::Story* ContentTagger::storyGoingOn(std::uint32_t story, int chainIndex)
{
    const auto found = m_stories.find(story);
    // Gives null for an unknown id, for a chain index no later than the one last shown (last 2,
    // then 2 again), or for a story last shown on another page.
    if (found == m_stories.end() || found->second.lastChainIndex >= chainIndex || found->second.page != m_page)
        return nullptr;
    found->second.lastChainIndex = chainIndex;
    return &found->second;
}

ContentTagger::Story& ContentTagger::startStory(std::uint32_t story, Element section, int chainIndex)
{
    Story& started = m_stories[story];
    // Overwrites any earlier record of the same id, its paragraphs included.
    started = Story{section, {}, chainIndex, m_page};
    return started;
}

} // namespace zentrope::render
