// How a document that did not become a PDF is told: always naming the
// document, and naming it once.
#pragma once

#include <string>

namespace zentrope {

/// The reason as it stands when it already names the document; otherwise
/// the document's path in quotes, "was not converted: " and the reason.
std::string documentFailure(const std::string& document, const std::string& reason);

} // namespace zentrope
