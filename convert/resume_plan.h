// What --resume leaves out: documents a run converted already. Only a PDF
// that exists counts, because the printer puts a PDF in place only whole; a
// document whose last record says it failed is tried again.
#pragma once

#include "convert/conversion_worker.h"
#include "convert/manifest.h"

#include <vector>

namespace zentrope {

struct ResumeSplit {
    std::vector<ConversionJob> toConvert;
    std::vector<ConversionJob> skipped;
};

/// Skips a job when its PDF exists and either the last record of its
/// document in `earlier` says it was converted to that PDF, or, without a
/// record, the PDF is newer than the document.
ResumeSplit splitForResume(const std::vector<ConversionJob>& jobs, const std::vector<ManifestRecord>& earlier);

} // namespace zentrope
