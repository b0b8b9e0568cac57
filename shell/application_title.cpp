// The application title.
#include "shell/application_title.h"

namespace zentrope {

std::string shortApplicationTitle(const std::string& title)
{
    constexpr std::size_t longest = 40;
    std::string result = title;
    // At least one word is always cut: "Zentrope" has no space and stays whole, while "A B",
    // though under 40 characters, still becomes "A".
    do {
        auto lastSpace = result.rfind(' ');
        if (lastSpace == std::string::npos)
            break;
        result.erase(lastSpace);
    } while (result.size() > longest);
    return result;
}

void SetApplicationTitle(Dialogs& dialogs)
{
    dialogs.setApplicationTitle(shortApplicationTitle(productTitle));
}

} // namespace zentrope
