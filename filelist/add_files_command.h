// "Add Publisher File(s)": the documents the user picks in the open dialog.
#pragma once

#include "platform/platform.h"

#include <cstddef>

namespace zentrope {

/// How many characters the chosen names may take in the dialog's answer.
inline constexpr std::size_t chosenNamesLimit = 30000;

/// The length, in characters, of the answer the dialog gives for this choice:
/// the full path alone for one file, otherwise the folder, then each name,
/// each followed by a NUL, and a closing NUL.
std::size_t chosenNamesLength(const ChosenFiles& chosen);

/// Shows the open dialog and appends the chosen files in the dialog's order;
/// a choice too long for the dialog's answer is refused with a message.
void PushButton1_Click(Platform& platform);

} // namespace zentrope
