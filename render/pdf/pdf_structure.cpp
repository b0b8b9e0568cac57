// Writing the structure tree: one StructElem per element that owns
// content, marked content on its own page as plain ids and on other pages
// as marked-content references, annotations as object references, and the
// ParentTree that leads from each page's ids and each annotation back to
// its element.
#include "render/pdf/pdf_structure.h"

#include <map>
#include <string>

namespace zentrope::render {
namespace {

// Adds the leading slash that libqpdf names need, so "StructElem" becomes /StructElem.
QPDFObjectHandle name(const std::string& text)
{
    return QPDFObjectHandle::newName("/" + text);
}

// Writes StructElem objects depth first and records each element's object in m_objects.
// addStructureTree reads them back through objectOf to fill the ParentTree, so write must run
// before objectOf is called.
class StructureWriter {
public:
    StructureWriter(QPDF& pdf, const StructureTree& tree, const std::vector<QPDFObjectHandle>& pages,
                    const std::vector<std::vector<QPDFObjectHandle>>& annotations)
        : m_pdf(pdf), m_tree(tree), m_pages(pages), m_annotations(annotations), m_headingStyles(tree.headingStylesInOrder())
    { }

    // The element's StructElem, its kids written too; parent is its
    // parent's object.
    QPDFObjectHandle write(StructureTree::Element element, QPDFObjectHandle parent)
    {
        const StructureTree::Node& node = m_tree.node(element);
        QPDFObjectHandle object = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        // Recorded before the kids are written, so each kid gets this object as its /P.
        m_objects[element] = object;
        object.replaceKey("/Type", name("StructElem"));
        object.replaceKey("/S", name(m_tree.typeOf(element, m_headingStyles)));
        object.replaceKey("/P", parent);
        // The element's first page becomes its /Pg. If that index is past the pages given, the
        // element has no /Pg.
        const std::optional<std::size_t> page = m_tree.firstPage(element);
        if (page && *page < m_pages.size())
            object.replaceKey("/Pg", m_pages[*page]);
        if (node.alternativeText)
            object.replaceKey("/Alt", QPDFObjectHandle::newUnicodeString(*node.alternativeText));
        if (!node.language.empty())
            object.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(node.language));
        // The layout box is added only when it lies on the same page as /Pg, because its
        // coordinates belong to that page. newReal's second argument keeps two decimal places.
        if (node.box && node.boxPage == page) {
            QPDFObjectHandle layout = QPDFObjectHandle::newDictionary();
            layout.replaceKey("/O", name("Layout"));
            layout.replaceKey("/BBox",
                              QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                  QPDFObjectHandle::newReal(node.box->left, 2), QPDFObjectHandle::newReal(node.box->bottom, 2),
                                  QPDFObjectHandle::newReal(node.box->right, 2), QPDFObjectHandle::newReal(node.box->top, 2)}));
            // A picture standing on the page is a block of its own, not a
            // part of a line.
            if (node.type == "Figure")
                layout.replaceKey("/Placement", name("Block"));
            object.replaceKey("/A", layout);
        }
        // Kids are written in the tree's order and keep it in /K.
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        for (const StructureTree::Kid& kid : m_tree.orderedKids(element)) {
            switch (kid.kind) {
            case StructureTree::Kid::Kind::Element:
                // A child element that holds no content is skipped together with everything under
                // it.
                if (m_tree.holdsContent(kid.element))
                    kids.appendItem(write(kid.element, object));
                break;
            case StructureTree::Kid::Kind::Content:
                // Content on the element's own /Pg page is written as a bare MCID. For example, an
                // element first on page 2 has its id 5 on page 2 written as 5, while an id on page
                // 3 becomes an MCR dictionary naming page 3. With no first page, every content kid
                // takes the MCR form. Content on a page past the pages given is dropped.
                if (kid.page == page) {
                    kids.appendItem(QPDFObjectHandle::newInteger(kid.markedContentId));
                } else if (kid.page < m_pages.size()) {
                    QPDFObjectHandle reference = QPDFObjectHandle::newDictionary();
                    reference.replaceKey("/Type", name("MCR"));
                    reference.replaceKey("/Pg", m_pages[kid.page]);
                    reference.replaceKey("/MCID", QPDFObjectHandle::newInteger(kid.markedContentId));
                    kids.appendItem(reference);
                }
                break;
            case StructureTree::Kid::Kind::Annotation:
                // An annotation index outside the given arrays adds no kid.
                if (kid.page < m_annotations.size() && kid.annotation < m_annotations[kid.page].size()) {
                    QPDFObjectHandle reference = QPDFObjectHandle::newDictionary();
                    reference.replaceKey("/Type", name("OBJR"));
                    reference.replaceKey("/Pg", m_pages[kid.page]);
                    reference.replaceKey("/Obj", m_annotations[kid.page][kid.annotation]);
                    kids.appendItem(reference);
                }
                break;
            }
        }
        object.replaceKey("/K", kids);
        return object;
    }

    // Elements that were never written (those without content) give null, so their places in the
    // ParentTree arrays stay filled.
    QPDFObjectHandle objectOf(StructureTree::Element element) const
    {
        const auto found = m_objects.find(element);
        return found == m_objects.end() ? QPDFObjectHandle::newNull() : found->second;
    }

private:
    QPDF& m_pdf;
    const StructureTree& m_tree;
    const std::vector<QPDFObjectHandle>& m_pages;
    const std::vector<std::vector<QPDFObjectHandle>>& m_annotations;
    // Computed once, then shared by typeOf for every element written.
    const std::vector<int> m_headingStyles;
    std::map<StructureTree::Element, QPDFObjectHandle> m_objects;
};

} // namespace

void addStructureTree(QPDF& pdf, const StructureTree& tree, const std::vector<QPDFObjectHandle>& pages,
                      const std::vector<std::vector<QPDFObjectHandle>>& annotations)
{
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", name("StructTreeRoot"));
    StructureWriter writer(pdf, tree, pages, annotations);
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    // A root without content leaves /K an empty array.
    if (tree.holdsContent(StructureTree::root))
        kids.appendItem(writer.write(StructureTree::root, root));
    root.replaceKey("/K", kids);

    // Keys 0 to n - 1: the pages' marked content by id; then the annotations.
    QPDFObjectHandle numbers = QPDFObjectHandle::newArray();
    // Page i takes ParentTree key i. A reader indexes its array by MCID, so contentOwners must
    // list the page's owners in id order.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        QPDFObjectHandle owners = QPDFObjectHandle::newArray();
        for (const StructureTree::Element owner : tree.contentOwners(page))
            owners.appendItem(writer.objectOf(owner));
        numbers.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(page)));
        numbers.appendItem(pdf.makeIndirectObject(owners));
        QPDFObjectHandle pageObject = pages[page];
        // /Tabs /S makes tab order follow the structure tree.
        pageObject.replaceKey("/StructParents", QPDFObjectHandle::newInteger(static_cast<long long>(page)));
        pageObject.replaceKey("/Tabs", name("S"));
    }
    // Annotation keys continue after the page keys. With 3 pages, keys 0 to 2 go to the pages and
    // 3, 4 and so on to the annotations. A skipped owner takes no key, so the keys stay
    // consecutive and /ParentTreeNextKey ends one past the last key used.
    long long key = static_cast<long long>(pages.size());
    for (const StructureTree::AnnotationOwner& owner : tree.annotationOwners()) {
        if (owner.page >= annotations.size() || owner.annotation >= annotations[owner.page].size())
            continue;
        QPDFObjectHandle annotation = annotations[owner.page][owner.annotation];
        annotation.replaceKey("/StructParent", QPDFObjectHandle::newInteger(key));
        numbers.appendItem(QPDFObjectHandle::newInteger(key));
        numbers.appendItem(writer.objectOf(owner.element));
        ++key;
    }
    // One number-tree node with no /Kids: /Nums alternates key and value in ascending key order,
    // which the loops above produce.
    QPDFObjectHandle parentTree = QPDFObjectHandle::newDictionary();
    parentTree.replaceKey("/Nums", numbers);
    root.replaceKey("/ParentTree", pdf.makeIndirectObject(parentTree));
    root.replaceKey("/ParentTreeNextKey", QPDFObjectHandle::newInteger(key));

    // /Marked true declares the PDF tagged. /DisplayDocTitle tells viewers to show the Info title
    // instead of the file name.
    QPDFObjectHandle catalog = pdf.getRoot();
    catalog.replaceKey("/StructTreeRoot", root);
    QPDFObjectHandle markInfo = QPDFObjectHandle::newDictionary();
    markInfo.replaceKey("/Marked", QPDFObjectHandle::newBool(true));
    catalog.replaceKey("/MarkInfo", markInfo);
    QPDFObjectHandle preferences = QPDFObjectHandle::newDictionary();
    preferences.replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
    catalog.replaceKey("/ViewerPreferences", preferences);
}

} // namespace zentrope::render
