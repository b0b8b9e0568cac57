// The PDF each document becomes, by one rule over the whole sorted list:
// every worker of a sharded run computes the same list, so "report (2).pdf"
// names the same document on every machine.
#pragma once

#include "convert/conversion_worker.h"
#include "convert/document_collection.h"

#include <vector>

namespace zentrope {

/// Sorts the documents by path, bytewise, and gives each its output path in
/// `outputFolder`: its PDF name there or, with `keepTree`, at its path
/// relative to the folder argument it was found under. A path taken by an
/// earlier document of the list gets " (2)", " (3)", ... before ".pdf".
std::vector<ConversionJob> planJobs(std::vector<FoundDocument> documents, const std::string& outputFolder, bool keepTree);

} // namespace zentrope
