// Building the structure tree and reading it in reading order.
#include "render/structure/structure_tree.h"

#include <algorithm>

namespace zentrope::render {
namespace {

// PDF's headings go no deeper than six levels.
constexpr int deepestHeading = 6;

} // namespace

StructureTree::StructureTree()
{
    // The root goes in first, so index 0 (root) is always the document with no parent; element
    // handles are indices into m_nodes and are never removed.
    m_nodes.push_back(Node{"Document", std::nullopt, {}, 0, 0, std::nullopt, std::nullopt, std::nullopt, {}});
}

StructureTree::Element StructureTree::add(Element parent, std::string type, double rank)
{
    // The new element's handle is its index, taken before push_back.
    const Element element = m_nodes.size();
    Node node;
    node.type = std::move(type);
    node.parent = parent;
    node.rank = rank;
    m_nodes.push_back(std::move(node));
    // The parent is looked up only after push_back, because growing m_nodes can move nodes; at()
    // throws std::out_of_range for a parent handle that does not exist.
    m_nodes.at(parent).kids.push_back(Kid{Kid::Kind::Element, element});
    return element;
}

StructureTree::Element StructureTree::addHeading(Element parent, int headingStyle, double rank)
{
    // A heading is stored as "P" plus its style; typeOf turns it into H1 to H6 only when the tree
    // is written.
    const Element element = add(parent, "P", rank);
    m_nodes[element].headingStyle = headingStyle;
    return element;
}

void StructureTree::setAlternativeText(Element element, std::string text)
{
    m_nodes.at(element).alternativeText = std::move(text);
}

void StructureTree::setBox(Element element, std::size_t page, StructureBox box)
{
    Node& node = m_nodes.at(element);
    node.boxPage = page;
    node.box = box;
}

int StructureTree::markContent(Element element, std::size_t page)
{
    // Pages not yet seen are added as empty owner lists, so marking content on page 3 first also
    // creates empty lists for pages 0 to 2.
    if (m_contentOwners.size() <= page)
        m_contentOwners.resize(page + 1);
    std::vector<Element>& owners = m_contentOwners[page];
    // Ids count from 0 on each page and equal the owner's index: the first mark on a page gets 0,
    // the next 1, and so on.
    const int id = static_cast<int>(owners.size());
    owners.push_back(element);
    Kid kid{Kid::Kind::Content, 0, page, id, 0};
    m_nodes.at(element).kids.push_back(kid);
    return id;
}

void StructureTree::addAnnotation(Element element, std::size_t page, std::size_t annotation)
{
    m_nodes.at(element).kids.push_back(Kid{Kid::Kind::Annotation, 0, page, 0, annotation});
    // Owners are kept in the order addAnnotation is called, across all pages.
    m_annotationOwners.push_back({page, annotation, element});
}

std::vector<StructureTree::Kid> StructureTree::orderedKids(Element element) const
{
    std::vector<Kid> kids = m_nodes.at(element).kids;
    // Marked content and annotations rank 0, and the sort is stable, so they keep their place
    // among rank-0 elements; a child with a negative rank moves ahead of them.
    auto rankOf = [this](const Kid& kid) { return kid.kind == Kid::Kind::Element ? m_nodes[kid.element].rank : 0.0; };
    std::stable_sort(kids.begin(), kids.end(), [&](const Kid& a, const Kid& b) { return rankOf(a) < rankOf(b); });
    return kids;
}

bool StructureTree::holdsContent(Element element) const
{
    // Looks through the whole subtree: any content or annotation kid at any depth is enough.
    for (const Kid& kid : m_nodes.at(element).kids)
        if (kid.kind != Kid::Kind::Element || holdsContent(kid.element))
            return true;
    return false;
}

std::optional<std::size_t> StructureTree::firstPage(Element element) const
{
    // Goes depth first in reading order and stops at the first content or annotation it meets.
    for (const Kid& kid : orderedKids(element)) {
        if (kid.kind != Kid::Kind::Element)
            return kid.page;
        if (const auto page = firstPage(kid.element))
            return page;
    }
    return std::nullopt;
}

void StructureTree::collectHeadingStyles(Element element, std::vector<int>& styles) const
{
    const Node& node = m_nodes[element];
    // Only headings that hold content are counted, and each style is counted once, so an empty
    // heading never takes up a level.
    if (node.headingStyle > 0 && holdsContent(element) && std::find(styles.begin(), styles.end(), node.headingStyle) == styles.end())
        styles.push_back(node.headingStyle);
    for (const Kid& kid : orderedKids(element))
        if (kid.kind == Kid::Kind::Element)
            collectHeadingStyles(kid.element, styles);
}

std::vector<int> StructureTree::headingStylesInOrder() const
{
    std::vector<int> styles;
    collectHeadingStyles(root, styles);
    return styles;
}

std::string StructureTree::typeOf(Element element, const std::vector<int>& headingStyles) const
{
    const Node& node = m_nodes.at(element);
    if (node.headingStyle <= 0)
        return node.type;
    const auto found = std::find(headingStyles.begin(), headingStyles.end(), node.headingStyle);
    if (found == headingStyles.end())
        return node.type;
    // The level is the style's position plus 1, capped at 6: with styles {3, 1}, style 3 gives
    // "H1" and style 1 gives "H2", and the seventh style and any after it all give "H6".
    const int level = std::min(deepestHeading, static_cast<int>(found - headingStyles.begin()) + 1);
    return "H" + std::to_string(level);
}

std::vector<StructureTree::Element> StructureTree::contentOwners(std::size_t page) const
{
    // A page that never had content marked gives an empty list.
    return page < m_contentOwners.size() ? m_contentOwners[page] : std::vector<Element>{};
}

std::vector<StructureTree::AnnotationOwner> StructureTree::annotationOwners() const
{
    return m_annotationOwners;
}

} // namespace zentrope::render
