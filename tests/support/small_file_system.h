// A small file system of the test's own (a tmpfs of a few hundred kilobytes
// mounted on a fresh folder), for the tests of a full disk. Mounting needs
// root, which CI has; elsewhere the test skips, saying why.
#pragma once

#include <string>

namespace zentrope::test_support {

class SmallFileSystem {
public:
    /// Mounts a tmpfs of `size` (mount's notation: "200k") on a new folder.
    explicit SmallFileSystem(const std::string& size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    /// Why it could not be mounted.
    const std::string& failure() const { return m_failure; }
    /// Its root folder.
    const std::string& folder() const { return m_folder; }

    /// Writes a filler file into the folder until the disk is full.
    void fill() const;

    /// Mounts it again read-only, as a write-protected medium; false, with
    /// failure() saying why, when it cannot be.
    bool makeReadOnly();

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_failure;
};

} // namespace zentrope::test_support
