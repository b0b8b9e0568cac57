// Listing the files of one folder.
#include "filelist/file_listing.h"

#include "core/paths.h"

#include <algorithm>

namespace zentrope {

static constexpr int initialSlots = 100;
static constexpr int slotsPerGrowth = 50;

FileNameArray::FileNameArray(int upperBound)
{
    resize(upperBound);
}

void FileNameArray::resize(int upperBound)
{
    m_firstIndex = 1;
    m_names.resize(static_cast<std::size_t>(std::max(upperBound, 0)));
    m_largestUpperBound = std::max(m_largestUpperBound, upperBound);
}

void FileNameArray::makeEmpty()
{
    m_firstIndex = 0;
    m_names.assign(1, std::string());
}

FileNameArray GetFilesInFolder(FileSystem& files, const std::string& folder, const std::string& pattern)
{
    FileNameArray names(initialSlots);
    int count = 0;
    const auto folderPath = withTrailingSeparator(folder);
    for (auto& name : files.fileNames(folderPath, pattern)) {
        if (!IsExistingFile(files, folderPath + name))
            continue;
        ++count;
        if (count > names.upperBound())
            names.resize(names.upperBound() + slotsPerGrowth);
        names[count] = std::move(name);
    }
    if (count == 0)
        names.makeEmpty();
    else if (count < names.upperBound())
        names.resize(count);
    return names;
}

bool IsExistingFile(FileSystem& files, const std::string& path)
{
    return files.isExistingFile(path);
}

} // namespace zentrope
