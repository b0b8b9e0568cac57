// The finishing pass with libqpdf: parse the bytes, put the passed pictures
// in their placeholders' place, replace the trailer's Info and the catalog's
// Metadata and Lang, write again with stream data passed through untouched.
#include "render/pdf/pdf_properties.h"

#include "render/pdf/xmp_packet.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <ctime>
#include <exception>

namespace zentrope::render {
namespace {

constexpr char creator[] = "Zentrope";

std::string pdfDateOf(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &parts);
    return text;
}

void setText(QPDFObjectHandle& dictionary, const char* key, const std::string& value)
{
    if (!value.empty())
        dictionary.replaceKey(key, QPDFObjectHandle::newUnicodeString(value));
}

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

// Puts each passed picture's bytes in its placeholder's place: a one-row
// grey image whose samples name the picture becomes the JPEG itself.
void putPassedPictures(QPDF& document, const PassedPictures& passedPictures)
{
    if (passedPictures.empty())
        return;
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dictionary = object.getDict();
        if (!dictionary.getKey("/Subtype").isNameAndEquals("/Image") || !dictionary.getKey("/Height").isInteger()
            || dictionary.getKey("/Height").getIntValue() != 1 || !dictionary.getKey("/Width").isInteger()
            || dictionary.getKey("/Width").getIntValue() != placeholderWidth || !object.pipeStreamData(nullptr, 0, qpdf_dl_generalized))
            continue;
        const auto samples = object.getStreamData(qpdf_dl_generalized);
        const PassedPicture* picture
            = passedPictures.pictureOf(std::string_view(reinterpret_cast<const char*>(samples->getBuffer()), samples->getSize()));
        if (!picture)
            continue;
        object.replaceStreamData(picture->bytes, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
        dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(picture->layout.width));
        dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(picture->layout.height));
        dictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName(picture->layout.components == 1 ? "/DeviceGray" : "/DeviceRGB"));
        dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        for (const char* key : {"/SMask", "/Mask", "/Decode", "/ImageMask"})
            dictionary.removeKey(key);
    }
}

} // namespace

std::string pdfProducer()
{
    return std::string(creator) + " " + ZENTROPE_VERSION;
}

Result<std::string> withDocumentProperties(std::string_view pdf, const DocumentProperties& properties, const PassedPictures& passedPictures)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("PDF", pdf.data(), pdf.size());
        putPassedPictures(document, passedPictures);
        document.getTrailer().replaceKey("/Info", document.makeIndirectObject(infoDictionaryOf(properties)));

        QPDFObjectHandle catalog = document.getRoot();
        QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&document, xmpPacketOf(properties, pdfProducer()));
        metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        catalog.replaceKey("/Metadata", metadata);
        if (properties.language.empty())
            catalog.removeKey("/Lang");
        else
            catalog.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(properties.language));

        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setDeterministicID(true);
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception& error) {
        return failure(std::string("the PDF's properties could not be set: ") + error.what());
    }
}

} // namespace zentrope::render
