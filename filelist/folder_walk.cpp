// The folder walk.
#include "filelist/folder_walk.h"

#include "platform/file_queries.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace zentrope {

std::string BrowseForFolder(Dialogs& dialogs, const std::string& title, const std::string& startFolder)
{
    return dialogs.browseForFolder(title, startFolder);
}

namespace {

// Hidden + system + directory, and the same on a link: folders the walk
// neither enters nor returns (unless they are the root folder).
constexpr std::uint32_t hiddenSystemFolder = HiddenAttribute | SystemAttribute | DirectoryAttribute;
constexpr std::uint32_t hiddenSystemLink = hiddenSystemFolder | ReparsePointAttribute;

constexpr std::size_t longestName = 259;

struct Walk {
    FileSystem& files;
    Clock& clock;
    const WalkFailure& failed;
    // Every folder collected so far, by device and inode, so that a link
    // back up the tree (or across to a folder already taken) is not entered
    // a second time.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;

    bool firstVisit(const std::string& folder)
    {
        auto identity = files.folderIdentity(folder);
        if (!identity)
            return false;
        return seen.emplace(identity.value().device, identity.value().inode).second;
    }
};

bool isScannable(FileSystem& files, const std::string& folder, std::uint32_t attributes)
{
    return files.isRootFolder(folder) || (attributes != hiddenSystemFolder && attributes != hiddenSystemLink);
}

bool meansFolderIsGone(const Error& error)
{
    return error.number == PermissionDenied || error.number == PathNotFound;
}

bool isCollectableName(const std::string& name)
{
    return name.size() <= longestName && !HasUnsafeChars(name) && name.find('?') == std::string::npos && name != "." && name != "..";
}

enum class FolderOutcome { Examined, Gone };

// Collects the scannable-to-be subfolders of one folder into `subList`.
FolderOutcome collectSubfolders(Walk& walk, const std::string& folder, FolderList& subList)
{
    if (!FolderExists(walk.files, folder))
        return FolderOutcome::Examined;
    if (folder.size() >= FileSystem::maximumPathLength)
        return FolderOutcome::Examined;
    auto attributes = walk.files.attributes(folder);
    walk.clock.yield();
    if (!attributes)
        return meansFolderIsGone(attributes.error()) ? FolderOutcome::Gone : FolderOutcome::Examined;
    if (!isScannable(walk.files, folder, attributes.value()))
        return FolderOutcome::Examined;
    auto names = walk.files.subfolderNames(folder);
    if (!names)
        return meansFolderIsGone(names.error()) ? FolderOutcome::Gone : FolderOutcome::Examined;
    for (const auto& name : names.value()) {
        walk.clock.yield();
        if (!isCollectableName(name))
            continue;
        auto subfolder = folder + name + FileSystem::separator;
        if (walk.firstVisit(subfolder))
            subList.push_back(std::move(subfolder));
    }
    return FolderOutcome::Examined;
}

// Removes the first entry equal to `folder`.
void removeFirst(FolderList& list, const std::string& folder)
{
    if (auto found = std::find(list.begin(), list.end(), folder); found != list.end())
        list.erase(found);
}

void walkLevel(Walk& walk, FolderList& list, bool recurse)
{
    FolderList subList;
    for (std::size_t position = 0; position < list.size();) {
        const auto folder = list[position];
        if (collectSubfolders(walk, folder, subList) == FolderOutcome::Gone)
            // The first equal entry is at `position` or before it, so the
            // entry that followed the examined one is now at `position`.
            removeFirst(list, folder);
        else
            ++position;
    }
    if (recurse && !subList.empty())
        walkLevel(walk, subList, true);
    for (auto& subfolder : subList) {
        if (!FolderExists(walk.files, subfolder))
            continue;
        walk.clock.yield();
        // A failure here is reported and, as a failed test is, taken for a
        // pass: the folder is appended.
        auto attributes = walk.files.attributes(subfolder);
        if (!attributes)
            walk.failed(walkAppendLine, attributes.error());
        if (!attributes || isScannable(walk.files, subfolder, attributes.value()))
            list.push_back(std::move(subfolder));
    }
}

// Decodes one UTF-8 sequence at `position`; none when the bytes there are
// not valid UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> nextCodePoint(const std::string& text, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80)
        return lead;
    int length;
    char32_t codePoint;
    char32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < length; ++i) {
        if (position >= text.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(text[position++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return codePoint;
}

} // namespace

void GetSubDirectories2016(FileSystem& files, Clock& clock, FolderList& list, bool recurse, const WalkFailure& failed)
{
    Walk walk{files, clock, failed, {}};
    for (const auto& folder : list)
        (void)walk.firstVisit(folder);
    walkLevel(walk, list, recurse);
}

bool HasUnsafeChars(const std::string& name)
{
    for (std::size_t position = 0; position < name.size();) {
        auto codePoint = nextCodePoint(name, position);
        if (!codePoint || *codePoint < 32 || (*codePoint >= 127 && *codePoint <= 159) || *codePoint == U'?')
            return true;
    }
    return false;
}

} // namespace zentrope
