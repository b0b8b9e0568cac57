// Reading the properties with libgsf's property-set reader.
#include "render/readers/summary_information.h"

#include "render/container/gsf_library.h"
#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-docprop-vector.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-timestamp.h>

namespace zentrope::render {
namespace {

// Gives the named property's string. It is empty when the property is missing, holds another type
// or holds a null string, so an absent value and an empty one look the same.
std::string textOf(GsfDocMetaData* metadata, const char* name)
{
    GsfDocProp* property = gsf_doc_meta_data_lookup(metadata, name);
    const GValue* value = property ? gsf_doc_prop_get_val(property) : nullptr;
    if (!value || !G_VALUE_HOLDS_STRING(value) || !g_value_get_string(value))
        return {};
    return g_value_get_string(value);
}

// Gives the named timestamp's timet seconds. It is nothing when the property is missing or is not
// a timestamp.
std::optional<std::int64_t> timeOf(GsfDocMetaData* metadata, const char* name)
{
    GsfDocProp* property = gsf_doc_meta_data_lookup(metadata, name);
    const GValue* value = property ? gsf_doc_prop_get_val(property) : nullptr;
    if (!value || !G_VALUE_HOLDS(value, GSF_TIMESTAMP_TYPE))
        return std::nullopt;
    const auto* stamp = static_cast<const GsfTimestamp*>(g_value_get_boxed(value));
    // A zero time is a property never set.
    if (!stamp || stamp->timet == 0)
        return std::nullopt;
    return std::int64_t(stamp->timet);
}

} // namespace

SummaryInformation readSummaryInformation(const std::string& summaryInformation)
{
    // An empty stream gives default properties without touching libgsf.
    if (summaryInformation.empty())
        return {};
    // libgsf has to be set up before any of its objects are created.
    initialiseGsfOnce();
    // FALSE tells the memory input not to free the buffer, so it only borrows summaryInformation's
    // bytes. Those bytes outlive it, since the input is released before returning.
    GsfInput* input
        = gsf_input_memory_new(reinterpret_cast<const guint8*>(summaryInformation.data()), gsf_off_t(summaryInformation.size()), FALSE);
    GsfDocMetaData* metadata = gsf_doc_meta_data_new();
    GError* error = gsf_doc_meta_data_read_from_msole(metadata, input);
    SummaryInformation properties;
    // On a read error no field is filled, so a partly read set yields only defaults.
    if (error) {
        g_error_free(error);
    } else {
        properties.title = textOf(metadata, GSF_META_NAME_TITLE);
        properties.subject = textOf(metadata, GSF_META_NAME_SUBJECT);
        properties.author = textOf(metadata, GSF_META_NAME_CREATOR);
        properties.keywords = textOf(metadata, GSF_META_NAME_KEYWORDS);
        properties.createdSeconds = timeOf(metadata, GSF_META_NAME_DATE_CREATED);
        properties.modifiedSeconds = timeOf(metadata, GSF_META_NAME_DATE_MODIFIED);
    }
    // Both objects are released on either path, so neither is kept when reading fails.
    g_object_unref(metadata);
    g_object_unref(input);
    return properties;
}

} // namespace zentrope::render
