// Listing the files of one folder by wildcard pattern, and the existence test
// that the listing and the add commands share.
#pragma once

#include "platform/file_system.h"

#include <string>
#include <vector>

namespace zentrope {

/// Bare file names (no folder part) indexed from 1 to upperBound(). An empty
/// listing has the single index 0 holding the empty text, so that a loop
/// from 1 to upperBound() runs zero times.
class FileNameArray {
public:
    /// An array with indices 1 to `upperBound`, all empty.
    explicit FileNameArray(int upperBound);

    int upperBound() const { return m_firstIndex + static_cast<int>(m_names.size()) - 1; }
    const std::string& operator[](int index) const { return m_names.at(static_cast<std::size_t>(index - m_firstIndex)); }
    std::string& operator[](int index) { return m_names.at(static_cast<std::size_t>(index - m_firstIndex)); }

    /// Gives the array indices 1 to `upperBound`, keeping the names that fit.
    void resize(int upperBound);
    /// Replaces the array by the single index 0 holding the empty text.
    void makeEmpty();

    /// The largest upper bound the array has had, for seeing how it grew.
    int largestUpperBound() const { return m_largestUpperBound; }

private:
    std::vector<std::string> m_names;
    int m_firstIndex = 1;
    int m_largestUpperBound = 0;
};

/// The names of the files in `folder` (with or without a trailing separator)
/// that match the wildcard `pattern` and pass IsExistingFile, in the order the
/// file system lists them. Hidden files and special files are included,
/// folders are not. The array starts with 100 slots, grows by 50 and is
/// trimmed to its count at the end.
FileNameArray GetFilesInFolder(FileSystem& files, const std::string& folder, const std::string& pattern);

/// True when the path names an existing file, not a folder, whose attributes
/// the user may query. Only queries the file; never opens it.
bool IsExistingFile(FileSystem& files, const std::string& path);

} // namespace zentrope
