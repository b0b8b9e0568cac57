// The desktop shell on this machine: XDG folders and xdg-open.
#pragma once

#include "platform/shell.h"

namespace zentrope {

class DesktopShell final : public Shell {
public:
    std::string applicationPath() override;
    Result<std::string> desktopFolder() override;
    Status open(const std::string& target) override;
};

} // namespace zentrope
