// The document's properties as libqpdf objects: the trailer's Info, the
// catalog's Metadata and Lang.
#include "render/pdf/pdf_properties.h"

#include "render/pdf/xmp_packet.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <ctime>

namespace zentrope::render {
namespace {

// The name written alone as /Creator and used again as the first word of the producer string, so
// Info and XMP name the same program.
constexpr char creator[] = "Zentrope";

// Turns seconds since the epoch into a PDF date in UTC: "D:", then year, month, day, hour, minute
// and second as fixed-width digits, then Z. That is 17 characters, which fit in the 32-byte buffer
// with the terminator.
std::string pdfDateOf(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &parts);
    return text;
}

// An empty value adds no key, so a property the document lacks leaves no empty string in Info.
void setText(QPDFObjectHandle& dictionary, const char* key, const std::string& value)
{
    if (!value.empty())
        dictionary.replaceKey(key, QPDFObjectHandle::newUnicodeString(value));
}

// The dictionary is built direct; addDocumentProperties makes it indirect before the trailer
// points to it.
QPDFObjectHandle infoDictionaryOf(const DocumentProperties& properties)
{
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    setText(info, "/Title", properties.title);
    setText(info, "/Author", properties.author);
    setText(info, "/Subject", properties.subject);
    setText(info, "/Keywords", properties.keywords);
    if (properties.createdSeconds)
        setText(info, "/CreationDate", pdfDateOf(*properties.createdSeconds));
    if (properties.modifiedSeconds)
        setText(info, "/ModDate", pdfDateOf(*properties.modifiedSeconds));
    setText(info, "/Creator", creator);
    setText(info, "/Producer", pdfProducer());
    return info;
}

} // namespace

std::string pdfProducer()
{
    return std::string(creator) + " " + ZENTROPE_VERSION;
}

void addDocumentProperties(QPDF& document, const DocumentProperties& properties)
{
    // Replaces any /Info already in the trailer.
    document.getTrailer().replaceKey("/Info", document.makeIndirectObject(infoDictionaryOf(properties)));

    QPDFObjectHandle catalog = document.getRoot();
    // The XMP stream takes the same producer string as /Producer in Info, so the two agree.
    QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&document, xmpPacketOf(properties, pdfProducer()));
    metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    catalog.replaceKey("/Metadata", document.makeIndirectObject(metadata));
    // An empty language removes /Lang rather than writing an empty one, so no earlier value stays
    // behind.
    if (properties.language.empty())
        catalog.removeKey("/Lang");
    else
        catalog.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(properties.language));
}

} // namespace zentrope::render
