// How a document that did not become a PDF is told.
#include "export/document_failure.h"

namespace zentrope {

std::string documentFailure(const std::string& document, const std::string& reason)
{
    if (reason.find("\"" + document + "\"") != std::string::npos)
        return reason;
    return "\"" + document + "\" was not converted: " + reason;
}

} // namespace zentrope
