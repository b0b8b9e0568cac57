// The sample documents delivered in the "Samples" folder beside the program:
// a flyer, a two-page newsletter with a table and a picture, a greeting card
// on a card-sized page, and a menu whose file name has spaces and accents.
#pragma once

#include "mkpub/document.h"
#include "core/result.h"

#include <string>
#include <vector>

namespace zentrope::mkpub {

struct NamedDocument {
    std::string fileName; // UTF-8
    Document document;
};

std::vector<NamedDocument> sampleDocuments();

/// Writes every sample into `folder`, creating it when missing.
Status writeSamples(const std::string& folder);

} // namespace zentrope::mkpub
