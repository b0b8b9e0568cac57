// The folder commands' walk: the folder dialog, and the collection of every
// folder below a start folder in level order, leaving out folders that must
// not be entered.
#pragma once

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/file_system.h"

#include <functional>
#include <string>
#include <vector>

namespace zentrope {

/// Full folder paths, each ending in a separator, in walk order. Entries are
/// compared as exact texts.
using FolderList = std::vector<std::string>;

/// Asks the user for a folder, starting at `startFolder` (the dialog's own
/// default position when empty). The chosen folder without a trailing
/// separator, except the root folder; the empty text when cancelled.
std::string BrowseForFolder(Dialogs& dialogs, const std::string& title, const std::string& startFolder);

/// Told of a failure of the walk outside the handling of one folder, with
/// the line of the walk's step: the window shows it in the error report
/// under the walk's own location text, and the walk goes on.
using WalkFailure = std::function<void(int line, const Error& error)>;

/// The walk's numbered lines where a failure is reported: the attributes of a
/// collected folder, read to append it to the list (a failure counts as
/// scannable, so the folder is appended).
inline constexpr int walkAppendLine = 138;

/// Extends `list` in place with every scannable folder below its entries, in
/// level order: the entries, then their subfolders grouped by parent, then
/// the next level, and so on (`recurse` false: one level only). A folder that
/// cannot be listed for lack of access, or that has vanished, is removed from
/// the list together with everything below it. Subfolders with unsafe names,
/// hidden system folders, and links to folders already on the walk are left
/// out. Yields to the window once per folder examined, once per subfolder
/// seen and once per collected folder appended.
void GetSubDirectories2016(FileSystem& files, Clock& clock, FolderList& list, bool recurse, const WalkFailure& failed);

/// True when the name holds a character that a path must not carry: a code
/// point below 32, from 127 to 159, the question mark, or bytes that are not
/// valid UTF-8. False for the empty name.
bool HasUnsafeChars(const std::string& name);

} // namespace zentrope
