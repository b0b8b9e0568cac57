// Tagged PDFs end to end: a document written with mkpub comes out of
// writePdf with a structure tree that poppler reads in reading order (a Div
// per page; an Art and Sect per text box, one for the boxes of a story on a
// page; headings numbered by the order their styles first appear; lists; a
// Figure per picture with its box and alternative text; Table, TR and TD; a
// Link per hyperlink, tied to its annotation over the link's text), and
// every marked-content id of every page's content leads through the
// ParentTree to the element that lists it.
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"

#include "mkpub/artwork.h"
#include "mkpub/document.h"
#include "mkpub/writer.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QTemporaryDir>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentrope::render {
namespace {

using mkpub::Box;
using mkpub::Document;
using mkpub::TextBox;
using testing::runCommand;

// A structure element as pdfinfo -struct-text prints it: its type, the
// text of the content it holds directly, and all the text it holds, its
// elements' too, in order.
struct Node {
    std::string type;
    std::string text;
    std::vector<Node> kids;
    std::string shown = {};
};

// The tree pdfinfo prints: an element a line ("P (block)", "Figure:"), its
// attributes and texts below it, indented by depth.
Node structureOf(const std::string& pdf)
{
    Node root{"", "", {}};
    std::vector<std::pair<std::size_t, Node*>> open{{0, &root}};
    const std::string printed = runCommand("pdfinfo", {"-struct-text", pdf}).output;
    std::size_t start = 0;
    while (start < printed.size()) {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            end = printed.size();
        const std::string line = printed.substr(start, end - start);
        start = end + 1;
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        const std::string content = line.substr(indent);
        if (content.front() == '"' || content.front() == '/') {
            if (content.front() != '"')
                continue;
            while (open.size() > 1 && open.back().first > indent)
                open.pop_back();
            const std::string text = content.substr(1, content.size() - 2);
            open.back().second->text += text;
            for (auto& [depth, node] : open)
                node->shown += text;
            continue;
        }
        while (open.size() > 1 && open.back().first >= indent + 1)
            open.pop_back();
        Node* parent = open.back().second;
        parent->kids.push_back(Node{content.substr(0, content.find_first_of(" :")), "", {}});
        open.emplace_back(indent + 1, &parent->kids.back());
    }
    return root;
}

std::vector<std::string> typesOf(const Node& node)
{
    std::vector<std::string> types;
    for (const Node& kid : node.kids)
        types.push_back(kid.type);
    return types;
}

// The text a bullet item's label (Symbol's bullet) shows before its own.
constexpr std::string_view bulletLabel = "\u2022";

// The paragraphs of an Art's Sect, each its type and text; a list's items
// each their LI and the text of their LBody after its label.
std::vector<std::string> paragraphsOf(const Node& art)
{
    std::vector<std::string> texts;
    if (art.type != "Art" || art.kids.size() != 1 || art.kids[0].type != "Sect")
        return {"not an Art holding one Sect"};
    for (const Node& paragraph : art.kids[0].kids) {
        if (paragraph.type != "L") {
            texts.push_back(paragraph.type + " " + paragraph.shown);
            continue;
        }
        for (const Node& item : paragraph.kids) {
            const Node* body = item.kids.empty() ? nullptr : &item.kids.back();
            std::string_view text = body && body->type == "LBody" ? std::string_view(body->shown) : "no LBody";
            if (text.substr(0, bulletLabel.size()) == bulletLabel)
                text.remove_prefix(bulletLabel.size());
            texts.push_back(item.type + " " + std::string(text));
        }
    }
    return texts;
}

mkpub::Paragraph plain(const std::string& text, double sizePoints = 12)
{
    return mkpub::makeParagraph(mkpub::Run{text, "Arial", sizePoints});
}

mkpub::Paragraph heading(int style, const std::string& text, double sizePoints = 12)
{
    mkpub::Paragraph paragraph = plain(text, sizePoints);
    paragraph.heading = style;
    return paragraph;
}

mkpub::Paragraph listItem(const std::string& text)
{
    mkpub::Paragraph paragraph = plain(text);
    paragraph.list = mkpub::ListLabel{};
    return paragraph;
}

std::vector<mkpub::Paragraph> numberedParagraphs(int from, int to)
{
    std::vector<mkpub::Paragraph> paragraphs;
    for (int number = from; number <= to; ++number)
        paragraphs.push_back(mkpub::makeParagraph(mkpub::Run{"Paragraph " + std::to_string(number), "Arial", 12}));
    return paragraphs;
}

TextBox linkedBox(Box box)
{
    TextBox linked{box, {}};
    linked.continuesPrevious = true;
    return linked;
}

class TaggedPdf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    std::string pdfOf(const Document& written)
    {
        const std::string pub = m_folder.filePath("tagged.pub").toStdString();
        const std::string pdf = m_folder.filePath("tagged.pdf").toStdString();
        const Status wrote = mkpub::writeDocument(written, pub);
        EXPECT_TRUE(wrote.ok()) << wrote.error().description;
        const auto document = readPublisherDocument(pub);
        EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error().description);
        if (!document.ok())
            return pdf;
        const Status painted = writePdf(document.value(), pdf);
        EXPECT_TRUE(painted.ok()) << (painted.ok() ? "" : painted.error().description);
        EXPECT_EQ(runCommand("qpdf", {"--check", pdf}).exitCode, 0) << "qpdf finds faults in " << pdf;
        return pdf;
    }

private:
    QTemporaryDir m_folder;
};

constexpr const char* linkAddress = "https://example.org/kestrel?from=zentrope";
constexpr const char* alternativeText = "A green hill under a blue sky";

// The story's paragraphs: a heading (of the second heading style to appear
// in the document), a paragraph with a link, a list of two items and ten
// numbered paragraphs.
std::vector<mkpub::Paragraph> storyParagraphs()
{
    mkpub::Run link{"Kestrel", "Arial", 12};
    link.link = linkAddress;
    std::vector<mkpub::Paragraph> paragraphs{heading(3, "Reading on"), mkpub::Paragraph{{mkpub::Run{"Visit ", "Arial", 12}, link}},
                                             listItem("First item"), listItem("Second item")};
    const std::vector<mkpub::Paragraph> numbered = numberedParagraphs(1, 10);
    paragraphs.insert(paragraphs.end(), numbered.begin(), numbered.end());
    return paragraphs;
}

// What the structure holds of the story's paragraphs, in order.
std::vector<std::string> storyStructure()
{
    std::vector<std::string> expected{"H2 Reading on", "P Visit Kestrel", "LI First item", "LI Second item"};
    for (int number = 1; number <= 10; ++number)
        expected.push_back("P Paragraph " + std::to_string(number));
    return expected;
}

// A page of a title (a heading), a picture with its alternative text, a
// line, two linked boxes and a table; the story goes on in a box on a
// second page.
Document storyPictureAndTable()
{
    Document written;
    TextBox title{Box{1, 0.5, 6, 0.6}, {heading(1, "Title of the page", 20)}};
    mkpub::Picture picture{Box{5, 1.5, 2, 1.5}, mkpub::PictureFormat::Png, mkpub::paintLandscape(64, 48, mkpub::PictureFormat::Png)};
    picture.alternativeText = alternativeText;
    mkpub::Line rule{{1, 1.3}, {7, 1.3}, mkpub::Stroke{}};
    TextBox first{Box{1, 1.5, 1.8, 1}, storyParagraphs()};
    mkpub::Table table{
        Box{1, 6, 4, 1},
        {{{mkpub::makeParagraph(mkpub::Run{"North", "Arial", 10})}, {mkpub::makeParagraph(mkpub::Run{"South", "Arial", 10})}},
         {{mkpub::makeParagraph(mkpub::Run{"East", "Arial", 10})}, {mkpub::makeParagraph(mkpub::Run{"West", "Arial", 10})}}},
        {},
        std::nullopt,
        std::nullopt};
    written.pages.push_back({{title, picture, rule, first, linkedBox(Box{3, 1.5, 1.8, 1}), table}});
    written.pages.push_back({{linkedBox(Box{1, 1, 3, 6})}});
    return written;
}

TEST_F(TaggedPdf, HoldsEachItemInReadingOrder)
{
    const std::string pdf = pdfOf(storyPictureAndTable());
    EXPECT_NE(runCommand("pdfinfo", {pdf}).output.find("Tagged:          yes"), std::string::npos);
    const Node root = structureOf(pdf);
    ASSERT_EQ(typesOf(root), std::vector<std::string>{"Document"});
    const Node& document = root.kids[0];
    ASSERT_EQ(typesOf(document), (std::vector<std::string>{"Div", "Div"}));

    // The line is page furniture: no element of its own.
    const Node& first = document.kids[0];
    ASSERT_EQ(typesOf(first), (std::vector<std::string>{"Art", "Figure", "Art", "Table"}));
    EXPECT_EQ(paragraphsOf(first.kids[0]), std::vector<std::string>{"H1 Title of the page"});

    // The story's boxes on the first page share one Art; the box on the
    // second page is an Art of its page; every paragraph, heading and list
    // item is there once, in order, split nowhere.
    const std::vector<std::string> onFirst = paragraphsOf(first.kids[2]);
    const Node& second = document.kids[1];
    ASSERT_EQ(typesOf(second), std::vector<std::string>{"Art"});
    const std::vector<std::string> onSecond = paragraphsOf(second.kids[0]);
    ASSERT_GE(onFirst.size(), 4u) << "both boxes of the first page show paragraphs";
    ASSERT_FALSE(onSecond.empty());
    std::vector<std::string> whole = onFirst;
    whole.insert(whole.end(), onSecond.begin(), onSecond.end());
    EXPECT_EQ(whole, storyStructure());
    // The link's text is a Link of its paragraph's.
    const Node& linking = first.kids[2].kids[0].kids[1];
    ASSERT_EQ(typesOf(linking), std::vector<std::string>{"Link"});
    EXPECT_EQ(linking.text, "Visit ");
    EXPECT_EQ(linking.kids[0].text, "Kestrel");

    const Node& table = first.kids[3];
    ASSERT_EQ(typesOf(table), (std::vector<std::string>{"TR", "TR"}));
    std::vector<std::string> cells;
    for (const Node& row : table.kids) {
        ASSERT_EQ(typesOf(row), (std::vector<std::string>{"TD", "TD"}));
        for (const Node& cell : row.kids)
            cells.push_back(cell.kids.empty() ? "" : cell.kids[0].type + " " + cell.kids[0].text);
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"P North", "P South", "P East", "P West"}));
}

TEST_F(TaggedPdf, ListItemsRightAfterOneAnotherFormOneList)
{
    Document written;
    written.pages.push_back(
        {{TextBox{Box{1, 1, 5, 4}, {plain("Before"), listItem("First"), listItem("Second"), plain("Between"), listItem("Last")}}}});
    const Node root = structureOf(pdfOf(written));
    ASSERT_EQ(typesOf(root), std::vector<std::string>{"Document"});
    ASSERT_EQ(typesOf(root.kids[0]), std::vector<std::string>{"Div"});
    const Node& page = root.kids[0].kids[0];
    ASSERT_EQ(typesOf(page), std::vector<std::string>{"Art"});
    ASSERT_EQ(typesOf(page.kids[0]), std::vector<std::string>{"Sect"});
    const Node& section = page.kids[0].kids[0];
    ASSERT_EQ(typesOf(section), (std::vector<std::string>{"P", "L", "P", "L"}));
    const auto items = [](const Node& list) {
        std::vector<std::string> texts;
        for (const Node& item : list.kids)
            texts.push_back(item.type + " " + (item.kids.empty() ? "" : item.kids[0].type + " " + item.kids[0].text));
        return texts;
    };
    // The label stands before each item's text, in its LBody.
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    const std::vector<std::string> first = items(section.kids[1]), last = items(section.kids[3]);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].rfind("LI LBody ", 0) == 0 && endsWith(first[0], "First")) << first[0];
    EXPECT_TRUE(endsWith(first[1], "Second")) << first[1];
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(endsWith(last[0], "Last")) << last[0];
}

TEST_F(TaggedPdf, FigureHasTheBoxAndAlternativeTextOfItsPicture)
{
    const std::string pdf = pdfOf(storyPictureAndTable());
    QPDF document;
    document.processFile(pdf.c_str());
    QPDFObjectHandle figure;
    for (QPDFObjectHandle object : document.getAllObjects())
        if (object.isDictionary() && object.getKey("/S").isName() && object.getKey("/S").getName() == "/Figure")
            figure = object;
    ASSERT_TRUE(figure.isDictionary()) << "no Figure";
    ASSERT_TRUE(figure.getKey("/Alt").isString());
    EXPECT_EQ(figure.getKey("/Alt").getUTF8Value(), alternativeText);
    std::vector<QPDFObjectHandle> box = figure.getKey("/A").getKey("/BBox").getArrayAsVector();
    ASSERT_EQ(box.size(), 4u);
    // The picture stands 5 to 7 inches from the left, 1.5 to 3 inches from
    // the top of a page 11 inches tall.
    const double expected[] = {5 * 72, (11 - 3) * 72, 7 * 72, (11 - 1.5) * 72};
    for (std::size_t side = 0; side < 4; ++side)
        EXPECT_NEAR(box[side].getNumericValue(), expected[side], 1.0) << "side " << side;
}

// The value the ParentTree gives for key.
QPDFObjectHandle parentTreeEntry(QPDF& document, long long key)
{
    std::vector<QPDFObjectHandle> numbers
        = document.getRoot().getKey("/StructTreeRoot").getKey("/ParentTree").getKey("/Nums").getArrayAsVector();
    for (std::size_t entry = 0; entry + 1 < numbers.size(); entry += 2)
        if (numbers[entry].getIntValue() == key)
            return numbers[entry + 1];
    return QPDFObjectHandle::newNull();
}

// A word's box as pdftotext -bbox gives it: points from the page's top-left.
struct WordBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

std::vector<WordBox> boxesOfWord(const std::string& pdf, int page, const std::string& word)
{
    const std::string number = std::to_string(page);
    const std::string html = runCommand("pdftotext", {"-f", number, "-l", number, "-bbox", pdf, "-"}).output;
    const std::regex words(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<WordBox> boxes;
    for (auto match = std::sregex_iterator(html.begin(), html.end(), words); match != std::sregex_iterator(); ++match)
        if ((*match)[5] == word)
            boxes.push_back({std::stod((*match)[1]), std::stod((*match)[2]), std::stod((*match)[3]), std::stod((*match)[4])});
    return boxes;
}

TEST_F(TaggedPdf, LinkIsAnAnnotationOverItsTextTiedToItsLinkElement)
{
    const std::string pdf = pdfOf(storyPictureAndTable());
    QPDF document;
    document.processFile(pdf.c_str());
    QPDFObjectHandle page = document.getAllPages().front();
    std::vector<QPDFObjectHandle> annotations = page.getKey("/Annots").getArrayAsVector();
    ASSERT_EQ(annotations.size(), 1u) << "one link on one line";
    QPDFObjectHandle annotation = annotations.front();
    EXPECT_EQ(annotation.getKey("/Subtype").getName(), "/Link");
    EXPECT_EQ(annotation.getKey("/A").getKey("/S").getName(), "/URI");
    EXPECT_EQ(annotation.getKey("/A").getKey("/URI").getStringValue(), linkAddress);

    // Its key leads to a Link element of the link's paragraph that lists the
    // annotation and the link's marked text.
    QPDFObjectHandle link = parentTreeEntry(document, annotation.getKey("/StructParent").getIntValue());
    ASSERT_TRUE(link.isDictionary()) << "the annotation's key leads to no element";
    EXPECT_EQ(link.getKey("/S").getName(), "/Link");
    EXPECT_EQ(link.getKey("/P").getKey("/S").getName(), "/P");
    bool listsAnnotation = false, holdsText = false;
    for (QPDFObjectHandle kid : link.getKey("/K").getArrayAsVector()) {
        listsAnnotation = listsAnnotation
            || (kid.isDictionary() && kid.getKey("/Type").isName() && kid.getKey("/Type").getName() == "/OBJR"
                && kid.getKey("/Obj").isSameObjectAs(annotation));
        holdsText = holdsText || kid.isInteger();
    }
    EXPECT_TRUE(listsAnnotation) << "the Link lists its annotation as an OBJR";
    EXPECT_TRUE(holdsText) << "the Link holds the link's marked text";
    const std::string structure = runCommand("pdfinfo", {"-struct-text", pdf}).output;
    EXPECT_NE(structure.find("Link (inline)"), std::string::npos);

    // The rectangle lies over the word the link covers, a line tall.
    const std::vector<WordBox> words = boxesOfWord(pdf, 1, "Kestrel");
    ASSERT_EQ(words.size(), 1u) << "the link's word on the first page";
    const WordBox& word = words.front();
    std::vector<QPDFObjectHandle> rect = annotation.getKey("/Rect").getArrayAsVector();
    ASSERT_EQ(rect.size(), 4u);
    const double pageHeight = page.getKey("/MediaBox").getArrayItem(3).getNumericValue();
    const double left = rect[0].getNumericValue(), bottom = pageHeight - rect[1].getNumericValue();
    const double right = rect[2].getNumericValue(), top = pageHeight - rect[3].getNumericValue();
    constexpr double slack = 1.5; // points
    EXPECT_NEAR(left, word.left, slack);
    EXPECT_NEAR(right, word.right, slack);
    EXPECT_LE(top, word.top + slack);
    EXPECT_GE(bottom, word.bottom - slack);
    EXPECT_LT(bottom - top, 2 * (word.bottom - word.top)) << "a line tall";
}

TEST_F(TaggedPdf, EveryMarkedContentIdLeadsToItsElement)
{
    const std::string pdf = pdfOf(storyPictureAndTable());
    QPDF document;
    document.processFile(pdf.c_str());
    QPDFObjectHandle treeRoot = document.getRoot().getKey("/StructTreeRoot");
    ASSERT_TRUE(treeRoot.isDictionary());
    EXPECT_TRUE(document.getRoot().getKey("/MarkInfo").getKey("/Marked").getBoolValue());
    std::vector<QPDFObjectHandle> numbers = treeRoot.getKey("/ParentTree").getKey("/Nums").getArrayAsVector();
    const std::vector<QPDFObjectHandle> pages = document.getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE("page " + std::to_string(index + 1));
        QPDFObjectHandle page = pages[index];
        EXPECT_EQ(page.getKey("/Tabs").getName(), "/S");
        const long long key = page.getKey("/StructParents").getIntValue();
        QPDFObjectHandle owners;
        for (std::size_t entry = 0; entry + 1 < numbers.size(); entry += 2)
            if (numbers[entry].getIntValue() == key)
                owners = numbers[entry + 1];
        ASSERT_TRUE(owners.isArray());

        // The ids in the content: each once, counted from 0 without a gap.
        const std::shared_ptr<Buffer> content = page.getKey("/Contents").getStreamData(qpdf_dl_generalized);
        const std::string text(reinterpret_cast<const char*>(content->getBuffer()), content->getSize());
        const std::regex marked(R"(/(\w+) <</MCID (\d+) ?>> BDC)");
        std::set<int> ids;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), marked); match != std::sregex_iterator(); ++match)
            EXPECT_TRUE(ids.insert(std::stoi((*match)[2])).second) << "id " << (*match)[2] << " marks two sections";
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(*ids.rbegin() + 1, static_cast<int>(ids.size()));
        ASSERT_EQ(owners.getArrayNItems(), static_cast<int>(ids.size()));

        // Each owner lists its id: on its own page as a number, else as a
        // marked-content reference to this page.
        for (const int id : ids) {
            QPDFObjectHandle owner = owners.getArrayItem(id);
            ASSERT_TRUE(owner.isDictionary()) << "id " << id;
            bool listed = false;
            for (QPDFObjectHandle kid : owner.getKey("/K").getArrayAsVector())
                listed = listed || (kid.isInteger() && kid.getIntValue() == id && owner.getKey("/Pg").isSameObjectAs(page))
                    || (kid.isDictionary() && kid.getKey("/MCID").isInteger() && kid.getKey("/MCID").getIntValue() == id
                        && kid.getKey("/Pg").isSameObjectAs(page));
            EXPECT_TRUE(listed) << "the element of id " << id << " does not list it";
        }
    }
}

} // namespace
} // namespace zentrope::render
