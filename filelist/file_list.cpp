// The file list's shared rules.
#include "filelist/file_list.h"

#include "platform/file_system.h"

namespace zentrope {

void Append(FileListControl& list, const std::string& path)
{
    list.append(path);
}

bool ListContainsFile(const FileListControl& list, const std::string& text)
{
    for (int position = 1; position <= list.count(); ++position) {
        if (list.itemText(position) == text)
            return true;
    }
    return false;
}

static std::string collapseSeparatorPairs(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == FileSystem::separator && i + 1 < text.size() && text[i + 1] == FileSystem::separator)
            ++i;
    }
    return result;
}

std::string RemoveDoubleBackslashes(const std::string& path)
{
    if (path.empty() || path.front() != FileSystem::separator)
        return collapseSeparatorPairs(path);
    auto rest = path.find_first_not_of(FileSystem::separator);
    if (rest == std::string::npos)
        return std::string(1, FileSystem::separator);
    return FileSystem::separator + collapseSeparatorPairs(path.substr(rest));
}

} // namespace zentrope
