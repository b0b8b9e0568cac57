// The environment of every test process.
#include "tests/support/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace zentrope::test_support {

static std::string& home()
{
    // Empty until setUpTestEnvironment fills it; makeTemporaryFolder and temporaryHome depend on
    // that having run first.
    static std::string folder;
    return folder;
}

const std::string& temporaryHome()
{
    return home();
}

std::string makeTemporaryFolder(const std::string& name)
{
    // One counter is shared by all names, so folders stay unique even for the same name: "out-1",
    // then "sound-2", then "out-3".
    static int counter = 0;
    auto folder = home() + "/work/" + name + "-" + std::to_string(++counter);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string writeFile(const std::string& path, const std::string& contents)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Contents are written as bytes, replacing any existing file.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

void setUpTestEnvironment()
{
    char pattern[] = "/tmp/zentrope-test-XXXXXX";
    // mkdtemp replaces the Xs in place, so pattern then holds the new folder's path.
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary home");
    home() = pattern;
    // Let an unprivileged child (the permission tests) reach its files.
    std::filesystem::permissions(home(), std::filesystem::perms::all);
    for (const char* folder : {"/.config", "/.local/share", "/.cache", "/Desktop"})
        std::filesystem::create_directories(home() + folder);
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home() + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home() + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home() + "/.cache").c_str(), 1);
    // Unset so that no program a test starts finds the user's session runtime folder or display.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace zentrope::test_support
