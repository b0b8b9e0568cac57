// A file system of folders held in memory, for tests that need a folder to
// fail in a way a real disk will not on demand: the attributes of a path can
// be made to fail after a number of reads.
#pragma once

#include "platform/file_system.h"

#include <map>
#include <string>
#include <vector>

namespace zentrope::fakes {

class FakeFileSystem final : public FileSystem {
public:
    /// Adds a folder (a path without trailing separator) below an existing
    /// one, or the root; subfolders are listed in the order they are added.
    void addFolder(const std::string& path, std::uint32_t attributes = DirectoryAttribute)
    {
        m_folders[path] = Folder{attributes, {}, m_nextInode++};
        const auto cut = path.find_last_of(separator);
        if (cut != std::string::npos && cut > 0)
            m_folders[path.substr(0, cut)].subfolders.push_back(path.substr(cut + 1));
    }

    /// After `reads` successful reads, the attributes of `path` fail with `error`.
    void failAttributesAfter(const std::string& path, int reads, Error error)
    {
        m_failures[trimmed(path)] = Failure{reads, std::move(error)};
    }

    bool modificationTimeReadable(const std::string& path) override { return m_folders.contains(trimmed(path)); }

    Result<std::uint32_t> attributes(const std::string& path) override
    {
        const auto key = trimmed(path);
        if (auto failure = m_failures.find(key); failure != m_failures.end() && failure->second.readsLeft-- <= 0)
            return failure->second.error;
        auto folder = m_folders.find(key);
        if (folder == m_folders.end())
            return Error::pathNotFound("No such folder: " + path);
        return folder->second.attributes;
    }

    bool isRootFolder(const std::string& path) override { return trimmed(path).empty(); }

    Result<FolderIdentity> folderIdentity(const std::string& path) override
    {
        auto folder = m_folders.find(trimmed(path));
        if (folder == m_folders.end())
            return Error::pathNotFound("No such folder: " + path);
        return FolderIdentity{1, folder->second.inode};
    }

    Result<std::vector<std::string>> subfolderNames(const std::string& path) override
    {
        auto folder = m_folders.find(trimmed(path));
        if (folder == m_folders.end())
            return Error::pathNotFound("No such folder: " + path);
        return folder->second.subfolders;
    }

    std::vector<std::string> fileNames(const std::string&, const std::string&) override { return {}; }
    bool isExistingFile(const std::string&) override { return false; }
    void removeLeftTemporaries(const std::string&) override { }

private:
    struct Folder {
        std::uint32_t attributes = DirectoryAttribute;
        std::vector<std::string> subfolders;
        std::uint64_t inode = 0;
    };
    struct Failure {
        int readsLeft = 0;
        Error error;
    };

    static std::string trimmed(const std::string& path)
    {
        return !path.empty() && path.back() == separator ? path.substr(0, path.size() - 1) : path;
    }

    std::map<std::string, Folder> m_folders;
    std::map<std::string, Failure> m_failures;
    std::uint64_t m_nextInode = 1;
};

} // namespace zentrope::fakes
