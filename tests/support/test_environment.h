// Every test process runs in an account of its own: a fresh temporary home
// with its own XDG folders, no display server (Qt's offscreen platform), and
// nothing left of the user's real settings.
#pragma once

#include <string>

namespace zentrope::test_support {

/// The temporary home folder of this test process.
const std::string& temporaryHome();

/// Makes a fresh, empty folder below the temporary home.
std::string makeTemporaryFolder(const std::string& name);

/// Writes a file, creating its folder; returns its path.
std::string writeFile(const std::string& path, const std::string& contents);

/// Sets up the environment; called by the test mains before anything else.
void setUpTestEnvironment();

} // namespace zentrope::test_support
