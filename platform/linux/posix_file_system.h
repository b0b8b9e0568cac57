// The file system on this machine, through POSIX calls: stat for every
// existence and type test (so no FIFO or device is ever opened), and
// directory listings in the order the file system returns them.
#pragma once

#include "platform/file_system.h"

namespace zentrope {

class PosixFileSystem final : public FileSystem {
public:
    bool modificationTimeReadable(const std::string& path) override;
    Result<std::uint32_t> attributes(const std::string& path) override;
    bool isRootFolder(const std::string& path) override;
    Result<FolderIdentity> folderIdentity(const std::string& path) override;
    Result<std::vector<std::string>> subfolderNames(const std::string& folder) override;
    std::vector<std::string> fileNames(const std::string& folder, const std::string& pattern) override;
    bool isExistingFile(const std::string& path) override;
    void removeLeftTemporaries(const std::string& folder) override;
};

/// The wildcard match of file name patterns: letter case ignored, "*" any run
/// of characters, "?" any one character, and "*.*" every name.
bool matchesWildcard(const std::string& name, const std::string& pattern);

} // namespace zentrope
