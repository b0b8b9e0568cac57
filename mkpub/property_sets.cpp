// Filling a GsfDocMetaData and letting libgsf write each set into memory.
#include "mkpub/property_sets.h"

#include "pubformat/compound_file.h"

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-timestamp.h>

namespace zentrope::mkpub {
namespace {

// Empty text adds no property at all. The copied name and the heap GValue are handed to the
// metadata, which owns them afterwards.
void insertText(GsfDocMetaData* metadata, const char* name, const std::string& text)
{
    if (text.empty())
        return;
    GValue* value = g_new0(GValue, 1);
    g_value_init(value, G_TYPE_STRING);
    g_value_set_string(value, text.c_str());
    gsf_doc_meta_data_insert(metadata, g_strdup(name), value);
}

// `seconds` counts from the Unix epoch. g_value_take_boxed gives the timestamp to the value, so
// nothing is freed here.
void insertTime(GsfDocMetaData* metadata, const char* name, const std::optional<std::int64_t>& seconds)
{
    if (!seconds)
        return;
    GsfTimestamp* stamp = gsf_timestamp_new();
    gsf_timestamp_set_time(stamp, guint64(*seconds));
    GValue* value = g_new0(GValue, 1);
    g_value_init(value, GSF_TIMESTAMP_TYPE);
    g_value_take_boxed(value, stamp);
    gsf_doc_meta_data_insert(metadata, g_strdup(name), value);
}

// The flag picks the set: false writes SummaryInformation and true writes
// DocumentSummaryInformation, each drawing on the same metadata. The bytes are copied only after
// the close succeeds, and the memory output is released on both paths.
Result<std::vector<std::uint8_t>> propertySet(GsfDocMetaData* metadata, bool documentSummary)
{
    GsfOutput* memory = gsf_output_memory_new();
    const bool written = gsf_doc_meta_data_write_to_msole(metadata, memory, documentSummary) && gsf_output_close(memory);
    std::vector<std::uint8_t> bytes;
    if (written) {
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        bytes.assign(data, data + gsf_output_size(memory));
    }
    g_object_unref(memory);
    if (!written)
        return failure("The document's properties could not be written.");
    return bytes;
}

} // namespace

// The code page is inserted whatever the other fields hold, so both sets exist even for empty
// properties.
Result<std::vector<StreamData>> makePropertySetStreams(const Properties& properties)
{
    GsfDocMetaData* metadata = gsf_doc_meta_data_new();
    GValue* codePage = g_new0(GValue, 1);
    g_value_init(codePage, G_TYPE_INT);
    g_value_set_int(codePage, properties.codePage);
    gsf_doc_meta_data_insert(metadata, g_strdup(GSF_META_NAME_CODEPAGE), codePage);
    insertText(metadata, GSF_META_NAME_TITLE, properties.title);
    insertText(metadata, GSF_META_NAME_SUBJECT, properties.subject);
    insertText(metadata, GSF_META_NAME_CREATOR, properties.author);
    insertText(metadata, GSF_META_NAME_KEYWORDS, properties.keywords);
    insertTime(metadata, GSF_META_NAME_DATE_CREATED, properties.createdSeconds);
    insertTime(metadata, GSF_META_NAME_DATE_MODIFIED, properties.modifiedSeconds);
    insertText(metadata, GSF_META_NAME_COMPANY, properties.company);
    auto summary = propertySet(metadata, false);
    auto documentSummary = propertySet(metadata, true);
    // The metadata is released before either result is checked, so it is freed whether or not
    // writing failed.
    g_object_unref(metadata);
    if (!summary)
        return summary.error();
    if (!documentSummary)
        return documentSummary.error();
    std::vector<StreamData> streams;
    // Summary comes first, then document summary, each under its stream name from pubformat.
    streams.push_back({pubformat::summaryInformationStream, std::move(summary.value())});
    streams.push_back({pubformat::documentSummaryInformationStream, std::move(documentSummary.value())});
    return streams;
}

} // namespace zentrope::mkpub
