// The file list's shared rules: appending a path, the exact membership test,
// and the clean-up of doubled separators that joining a root folder with a
// file name leaves behind.
#pragma once

#include "platform/controls.h"

#include <string>

namespace zentrope {

/// The header of the list's one column and its width in twips.
inline constexpr const char* fileListColumnHeader = "Publisher File(s)";
inline constexpr int fileListColumnWidthTwips = 7000;

/// Adds the path at the end of the list; checks nothing.
void Append(FileListControl& list, const std::string& path);

/// True when an item's text equals `text` exactly (letter case counts, no
/// trimming, no normalisation).
bool ListContainsFile(const FileListControl& list, const std::string& text);

/// Collapses each pair of adjacent separators into one in a single left-to-
/// right pass (so "///" becomes "//"); a leading run of separators becomes
/// one, as POSIX has no network prefix.
std::string RemoveDoubleBackslashes(const std::string& path);

} // namespace zentrope
