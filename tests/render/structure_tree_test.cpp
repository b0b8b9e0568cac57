// The structure tree as plain values: marked-content ids counted per page
// with their owners, children in reading order by rank, elements without
// content left out, and headings numbered by the order in which their
// styles first appear in reading order.
#include "render/structure/structure_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrope::render {
namespace {

using Element = StructureTree::Element;
using Kind = StructureTree::Kid::Kind;

// The types of element's element children in reading order.
std::vector<std::string> kidTypes(const StructureTree& tree, Element element)
{
    std::vector<std::string> types;
    const std::vector<int> headings = tree.headingStylesInOrder();
    for (const StructureTree::Kid& kid : tree.orderedKids(element))
        if (kid.kind == Kind::Element)
            types.push_back(tree.typeOf(kid.element, headings));
    return types;
}

TEST(StructureTree, CountsMarkedContentPerPageAndKnowsItsOwners)
{
    StructureTree tree;
    const Element first = tree.add(StructureTree::root, "P");
    const Element second = tree.add(StructureTree::root, "P");
    EXPECT_EQ(tree.markContent(first, 0), 0);
    EXPECT_EQ(tree.markContent(second, 0), 1);
    // Each page counts from 0; a paragraph going on to the next page gets
    // that page's next id.
    EXPECT_EQ(tree.markContent(second, 1), 0);
    EXPECT_EQ(tree.markContent(first, 0), 2);
    EXPECT_EQ(tree.contentOwners(0), (std::vector<Element>{first, second, first}));
    EXPECT_EQ(tree.contentOwners(1), (std::vector<Element>{second}));
    EXPECT_TRUE(tree.contentOwners(2).empty());

    // The element's own kids say where its content is.
    const auto kids = tree.orderedKids(second);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0].kind, Kind::Content);
    EXPECT_EQ(kids[0].page, 0u);
    EXPECT_EQ(kids[0].markedContentId, 1);
    EXPECT_EQ(kids[1].page, 1u);
    EXPECT_EQ(kids[1].markedContentId, 0);
}

TEST(StructureTree, OrdersChildrenByRankThenByAddition)
{
    StructureTree tree;
    const Element page = tree.add(StructureTree::root, "Div");
    tree.add(page, "Art", 2);
    tree.add(page, "Figure", 1);
    tree.add(page, "Table", 2);
    tree.add(page, "P", 0.5);
    EXPECT_EQ(kidTypes(tree, page), (std::vector<std::string>{"P", "Figure", "Art", "Table"}));
}

TEST(StructureTree, LeavesOutElementsWithoutContentAndFindsTheFirstPage)
{
    StructureTree tree;
    const Element page = tree.add(StructureTree::root, "Div");
    const Element empty = tree.add(tree.add(page, "Art"), "Sect");
    const Element section = tree.add(tree.add(page, "Art"), "Sect");
    const Element late = tree.add(section, "P", 1);
    const Element early = tree.add(section, "P", 0);
    EXPECT_FALSE(tree.holdsContent(empty));
    EXPECT_FALSE(tree.holdsContent(page));
    EXPECT_EQ(tree.firstPage(page), std::nullopt);

    tree.markContent(late, 3);
    tree.markContent(early, 2);
    EXPECT_TRUE(tree.holdsContent(page));
    EXPECT_FALSE(tree.holdsContent(empty));
    // The page of the first content in reading order, not in painting order.
    EXPECT_EQ(tree.firstPage(section), 2u);
    EXPECT_EQ(tree.firstPage(StructureTree::root), 2u);

    tree.addAnnotation(empty, 4, 0);
    EXPECT_TRUE(tree.holdsContent(empty));
    EXPECT_EQ(tree.firstPage(empty), 4u);
    ASSERT_EQ(tree.annotationOwners().size(), 1u);
    EXPECT_EQ(tree.annotationOwners()[0].element, empty);
    EXPECT_EQ(tree.annotationOwners()[0].page, 4u);
}

TEST(StructureTree, NumbersHeadingsByTheirStylesFirstAppearanceInReadingOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> headings; // (style, rank) in painting order; 0: body text
        std::vector<std::string> types;               // in reading order
    };
    const std::vector<Case> cases{
        {"styles in their own order", {{1, 0}, {0, 1}, {2, 2}, {1, 3}}, {"H1", "P", "H2", "H1"}},
        // Publisher numbers heading 4 H1 when it comes first, heading 1 then H2.
        {"a deeper style first", {{4, 0}, {1, 1}, {4, 2}}, {"H1", "H2", "H1"}},
        {"reading order, not painting order", {{1, 5}, {3, 1}}, {"H1", "H2"}},
        {"no deeper than H6", {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}}, {"H1", "H2", "H3", "H4", "H5", "H6", "H6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StructureTree tree;
        const Element section = tree.add(StructureTree::root, "Sect");
        for (const auto& [style, rank] : c.headings)
            tree.markContent(style > 0 ? tree.addHeading(section, style, rank) : tree.add(section, "P", rank), 0);
        EXPECT_EQ(kidTypes(tree, section), c.types);
    }
}

TEST(StructureTree, AHeadingWithoutContentTakesNoLevel)
{
    StructureTree tree;
    const Element section = tree.add(StructureTree::root, "Sect");
    tree.addHeading(section, 2, 0); // never shown
    tree.markContent(tree.addHeading(section, 5, 1), 0);
    EXPECT_EQ(tree.headingStylesInOrder(), std::vector<int>{5});
}

} // namespace
} // namespace zentrope::render
