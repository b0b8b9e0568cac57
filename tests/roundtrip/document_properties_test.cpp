// A document's properties, written into its property-set streams with
// libgsf, come out in the PDF: each value exactly in what pdfinfo reports
// and in the XMP metadata stream, in Latin, Greek and CJK text and in code
// page 1252. A damaged set converts without properties; a document without
// the sets gets none.
#include "tests/roundtrip/conversion.h"
#include "tests/render/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
using render::testing::runCommand;
using TextRun = zentrope::mkpub::Run;

// One text box keeps the page from being empty; a nullopt argument leaves the document without
// property sets.
Document onePageWith(std::optional<Properties> properties)
{
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 4, 1}, {makeParagraph(TextRun{"Properties"})}}}});
    document.properties = std::move(properties);
    return document;
}

// 2024-05-01 12:30:00 and 2024-06-02 08:15:30, UTC.
constexpr std::int64_t created = 1714566600;
constexpr std::int64_t modified = 1717316130;

struct PropertiesCase {
    const char* name;
    Properties properties;
};

// After title, subject, author and keywords come the two times and two more fields; the last is
// 1200 in three cases and 1252 in the case named after that code page, whose umlauts fit it.
const PropertiesCase propertiesCases[] = {
    {"Latin",
     {"Annual report & accounts", "Finances of the year", "Jane Doe;John Roe", "report, finance", created, modified, "Acme", 1200}},
    {"Greek", {"Ετήσια έκθεση", "Οικονομικά του έτους", "Γιώργος Παπαδόπουλος", "έκθεση, οικονομικά", created, modified, "Ακμή", 1200}},
    {"Cjk", {"年度報告書", "今年の財務", "山田太郎", "報告, 財務", created, modified, "株式会社", 1200}},
    {"CodePage1252", {"Prüfbericht", "Größen", "Moritz Wanzenböck", "ö, ä", created, modified, "Wien", 1252}},
};

// With -isodates pdfinfo prints dates in ISO 8601 form, which the expected date lines match.
std::string pdfinfoOf(const std::string& pdf)
{
    return runCommand("pdfinfo", {"-isodates", pdf}).output;
}

// With -meta pdfinfo prints the XMP metadata stream instead of the info fields.
std::string xmpOf(const std::string& pdf)
{
    return runCommand("pdfinfo", {"-meta", pdf}).output;
}

// pdfinfo pads every field name to one width.
std::string infoLine(const std::string& field, const std::string& value)
{
    // The value starts after 17 characters: "Title" gets a colon and 11 spaces, "CreationDate" a
    // colon and 4. The trailing newline makes the whole value end the line, so a longer value does
    // not match.
    return field + ":" + std::string(17 - field.size() - 1, ' ') + value + "\n";
}

class CarriesProperties : public ::testing::TestWithParam<PropertiesCase> { };

TEST_P(CarriesProperties, IntoInfoAndXmp)
{
    const Properties& properties = GetParam().properties;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto pdf = convertToPdf(onePageWith(properties), folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;

    const std::string info = pdfinfoOf(pdf.value());
    EXPECT_NE(info.find(infoLine("Title", properties.title)), std::string::npos) << info;
    EXPECT_NE(info.find(infoLine("Subject", properties.subject)), std::string::npos) << info;
    EXPECT_NE(info.find(infoLine("Author", properties.author)), std::string::npos) << info;
    EXPECT_NE(info.find(infoLine("Keywords", properties.keywords)), std::string::npos) << info;
    // The version macro joins the literal through string literal concatenation.
    EXPECT_NE(info.find(infoLine("Producer", "Zentrope " ZENTROPE_VERSION)), std::string::npos) << info;
    // The created and modified times, written as seconds since the epoch, must come out in UTC.
    EXPECT_NE(info.find(infoLine("CreationDate", "2024-05-01T12:30:00Z")), std::string::npos) << info;
    EXPECT_NE(info.find(infoLine("ModDate", "2024-06-02T08:15:30Z")), std::string::npos) << info;

    // Only the ampersand is escaped, which the Latin title holds: "Annual report & accounts" is
    // expected as "Annual report &amp; accounts". Searching again from one past the inserted
    // entity keeps its own ampersand from being replaced a second time.
    const auto escaped = [](std::string text) {
        for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
            text.replace(at, 1, "&amp;");
        return text;
    };
    const std::string xmp = xmpOf(pdf.value());
    EXPECT_NE(xmp.find("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escaped(properties.title) + "</rdf:li>"), std::string::npos)
        << xmp;
    // The Latin author "Jane Doe;John Roe" must stay one list item, not split at the semicolon.
    EXPECT_NE(xmp.find("<dc:creator><rdf:Seq><rdf:li>" + properties.author + "</rdf:li>"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + properties.subject + "</rdf:li>"), std::string::npos)
        << xmp;
    // Keywords appear twice, in dc:subject and in pdf:Keywords, each time as the single string
    // written.
    EXPECT_NE(xmp.find("<dc:subject><rdf:Bag><rdf:li>" + properties.keywords + "</rdf:li>"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<pdf:Keywords>" + properties.keywords + "</pdf:Keywords>"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<xmp:CreateDate>2024-05-01T12:30:00Z</xmp:CreateDate>"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<xmp:ModifyDate>2024-06-02T08:15:30Z</xmp:ModifyDate>"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<pdf:Producer>Zentrope " ZENTROPE_VERSION "</pdf:Producer>"), std::string::npos) << xmp;
}

INSTANTIATE_TEST_SUITE_P(Scripts, CarriesProperties, ::testing::ValuesIn(propertiesCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WithoutPropertiesCase {
    const char* name;
    std::optional<Properties> properties;
    Fault fault;
};

class ConvertsWithoutProperties : public ::testing::TestWithParam<WithoutPropertiesCase> { };

// Nothing is invented: no title, author or dates, only our producer.
TEST_P(ConvertsWithoutProperties, NamesNoTitleOrAuthor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The case's fault reaches the writer through WriteOptions.
    const auto pdf = convertToPdf(onePageWith(GetParam().properties), folder.path().toStdString(), WriteOptions{GetParam().fault});
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;
    const std::string info = pdfinfoOf(pdf.value());
    // Any occurrence of these field names fails, so no field may appear at all, not even an empty
    // one.
    for (const char* field : {"Title:", "Author:", "Subject:", "Keywords:", "CreationDate:", "ModDate:"})
        EXPECT_EQ(info.find(field), std::string::npos) << field << " in\n" << info;
    EXPECT_NE(info.find(infoLine("Producer", "Zentrope " ZENTROPE_VERSION)), std::string::npos) << info;
    // A page count of 1 shows the conversion still produced its page.
    EXPECT_NE(info.find(infoLine("Pages", "1")), std::string::npos) << info;
    const std::string xmp = xmpOf(pdf.value());
    EXPECT_EQ(xmp.find("dc:title"), std::string::npos) << xmp;
    EXPECT_EQ(xmp.find("dc:creator"), std::string::npos) << xmp;
}

// The damaged case writes the Latin case's full properties with Fault::DamagedProperties, yet
// expects none of them in the PDF.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertsWithoutProperties,
                         ::testing::Values(WithoutPropertiesCase{"NoPropertySets", std::nullopt, Fault::None},
                                           WithoutPropertiesCase{"DamagedSummaryInformation", propertiesCases[0].properties,
                                                                 Fault::DamagedProperties}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::roundtrip
