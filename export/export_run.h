// The export run behind "Start Exporting to PDF": every listed document, in
// list order, opened in its own Publisher instance, printed to the PDF
// printer into the output folder, and that instance ended once the printer
// has written the PDF.
#pragma once

#include "platform/platform.h"

namespace zentrope {

/// The run's own guard: true while a run is in progress.
struct ExportState {
    bool ExportRunning = false;
};

/// The click handler of the start button.
void PushButton2_Click(Platform& platform, ExportState& state);

} // namespace zentrope
