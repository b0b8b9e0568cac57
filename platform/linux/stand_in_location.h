// Where the Publisher stand-in of this build is: beside the running program,
// as the build and an installation place them.
#pragma once

#include "core/result.h"

#include <string>

namespace zentrope {

/// The path of "zentrope-publisher" in the running program's folder; fails,
/// naming the path, when it is missing or cannot be run.
Result<std::string> standInBesideThisProgram();

} // namespace zentrope
