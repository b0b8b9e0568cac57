// The two OLE property-set streams of a document's properties, written with
// libgsf's property-set writer: SummaryInformation (title, subject, author,
// keywords, times) and DocumentSummaryInformation (company).
#pragma once

#include "mkpub/compound_file.h"
#include "mkpub/document.h"
#include "core/result.h"

#include <vector>

namespace zentrope::mkpub {

/// The SummaryInformation and DocumentSummaryInformation streams holding
/// `properties`, under their names in the compound file's root.
Result<std::vector<StreamData>> makePropertySetStreams(const Properties& properties);

} // namespace zentrope::mkpub
