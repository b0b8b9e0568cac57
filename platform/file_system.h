// The file system as the program sees it: attributes in the familiar flag
// values, existence tests that never open a file, folder and file listings
// by pattern, and the clearing of our own left temporaries. Nothing here
// ever opens a FIFO or a device.
#pragma once

#include "core/paths.h"
#include "core/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentrope {

/// File attribute flags; an attribute value is their sum.
enum FileAttribute : std::uint32_t {
    ReadOnlyAttribute = 1, ///< the user may not write the file
    HiddenAttribute = 2,   ///< the name begins with "."
    SystemAttribute = 4,   ///< a device, FIFO or socket
    VolumeAttribute = 8,
    DirectoryAttribute = 16,
    ArchiveAttribute = 32,        ///< a regular file
    ReparsePointAttribute = 1024, ///< a symbolic link
    CompressedAttribute = 2048,
};

/// Identifies a folder on disk (device and inode), so that a walk can tell
/// when a link leads back to a folder it has already seen.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The platform's path separator.
    static constexpr char separator = pathSeparator;

    /// The length, in bytes, from which a path is too long to be used.
    static constexpr std::size_t maximumPathLength = 4096;

    /// True when the modification time of the path can be read: an existing
    /// file or folder.
    virtual bool modificationTimeReadable(const std::string& path) = 0;

    /// The attribute value of the path; fails for a missing or invalid path.
    virtual Result<std::uint32_t> attributes(const std::string& path) = 0;

    /// True for the root folder.
    virtual bool isRootFolder(const std::string& path) = 0;

    /// The folder's identity, following links.
    virtual Result<FolderIdentity> folderIdentity(const std::string& path) = 0;

    /// The names of the folder's direct subfolders, in the order the file
    /// system lists them. Fails with PermissionDenied or PathNotFound when
    /// the folder cannot be listed.
    virtual Result<std::vector<std::string>> subfolderNames(const std::string& folder) = 0;

    /// The names of the folder's entries that are not folders and match the
    /// wildcard pattern (letter case ignored; "*" any run of characters; "*.*"
    /// every name), in the order the file system lists them. A folder that
    /// cannot be listed gives no names.
    virtual std::vector<std::string> fileNames(const std::string& folder, const std::string& pattern) = 0;

    /// True when the path names an existing file, not a folder, that the user
    /// may query. Never opens the file.
    virtual bool isExistingFile(const std::string& path) = 0;

    /// Removes from the folder the temporaries of our PDF writers that died
    /// before renaming them (see core/replacing_file.h); a run calls it on
    /// its output folder as it starts. Anything else is left alone.
    virtual void removeLeftTemporaries(const std::string& folder) = 0;
};

} // namespace zentrope
