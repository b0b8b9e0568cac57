// Writing the XMP packet as text: each value escaped for XML, characters
// that XML 1.0 cannot hold left out.
#include "render/pdf/xmp_packet.h"

#include <ctime>

namespace zentrope::render {
namespace {

// Escapes the four markup characters and drops control bytes below 0x20 other than tab, newline
// and carriage return, since XML 1.0 cannot hold them. Bytes of 0x80 and above pass through, so
// UTF-8 sequences stay whole.
std::string escapedForXml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            // The cast matters where char is signed: without it, UTF-8 bytes would compare below
            // 0x20 and be dropped.
            if (static_cast<unsigned char>(character) >= 0x20 || character == '\t' || character == '\n' || character == '\r')
                escaped += character;
        }
    }
    return escaped;
}

// An element holding one value, in the container rdf:Alt, rdf:Seq or
// rdf:Bag, or directly when `container` is empty.
std::string element(const std::string& name, const std::string& value, const std::string& container = {})
{
    // An empty value gives an empty string, so a property the document lacks leaves no element in
    // the packet.
    if (value.empty())
        return {};
    const std::string escaped = escapedForXml(value);
    if (container.empty())
        return "   <" + name + ">" + escaped + "</" + name + ">\n";
    // Items in rdf:Alt carry xml:lang="x-default", the default-language entry; rdf:Seq and rdf:Bag
    // items carry no language.
    const std::string item = container == "rdf:Alt" ? "<rdf:li xml:lang=\"x-default\">" : "<rdf:li>";
    return "   <" + name + "><" + container + ">" + item + escaped + "</rdf:li></" + container + "></" + name + ">\n";
}

} // namespace

// The same UTC moment as the PDF date in Info, written in the ISO 8601 form XMP uses, ending in Z.
std::string xmpDateOf(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string xmpPacketOf(const DocumentProperties& properties, const std::string& producer)
{
    // The packet's header and the namespace declarations for the dc, xmp and pdf prefixes used in
    // the elements below.
    std::string packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                         "  <rdf:Description rdf:about=\"\"\n"
                         "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                         "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                         "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
    packet += element("dc:format", "application/pdf");
    packet += element("dc:title", properties.title, "rdf:Alt");
    packet += element("dc:creator", properties.author, "rdf:Seq");
    packet += element("dc:description", properties.subject, "rdf:Alt");
    // The keyword string goes in whole as a single Bag item, and again below as pdf:Keywords,
    // matching /Keywords in Info.
    packet += element("dc:subject", properties.keywords, "rdf:Bag");
    packet += element("dc:language", properties.language, "rdf:Bag");
    if (properties.createdSeconds)
        packet += element("xmp:CreateDate", xmpDateOf(*properties.createdSeconds));
    if (properties.modifiedSeconds)
        packet += element("xmp:ModifyDate", xmpDateOf(*properties.modifiedSeconds));
    packet += element("pdf:Keywords", properties.keywords);
    packet += element("pdf:Producer", producer);
    // end="w" marks the packet as one that may be rewritten in place.
    packet += "  </rdf:Description>\n"
              " </rdf:RDF>\n"
              "</x:xmpmeta>\n"
              "<?xpacket end=\"w\"?>";
    return packet;
}

} // namespace zentrope::render
