// The sample documents delivered in the "Samples" folder beside the program:
// recorded once, then loaded into the list on request.
#pragma once

#include "platform/platform.h"

namespace zentrope {

inline constexpr const char* snapshotSetting = "Snapshot";

/// Records the full paths of the files in the samples folder, joined with
/// "|" and scrambled, as `Snapshot`. Fails when the setting cannot be written.
Status CaptureSampleFiles(Platform& platform);

/// Appends each recorded sample that still exists and is not listed yet, then
/// offers to open the samples folder in the file manager.
Status LoadSampleFiles(Platform& platform);

/// "Load Sample/Example Files".
void PushButton6_Click(Platform& platform);

} // namespace zentrope
