// The folders a run writes its PDFs into, made and checked before any
// document starts: a folder that cannot take a file (a read-only file
// system, one that cannot be made) fails all its documents with one reason,
// told once, instead of each document finding it out through a stand-in.
#pragma once

#include "convert/conversion_worker.h"

#include <string>
#include <vector>

namespace zentrope {

/// An output folder that takes no PDF, and the documents meant for it.
struct UnwritableOutputFolder {
    std::string folder;
    std::string reason; ///< names the folder and the system's reason
    std::vector<ConversionJob> jobs;
};

struct OutputFolderCheck {
    std::vector<ConversionJob> writable; ///< in the order given
    std::vector<UnwritableOutputFolder> unwritable;
};

/// Makes each job's folder with its parents, removes the temporaries that
/// dead printers left in it, and tries a file there.
OutputFolderCheck prepareOutputFolders(const std::vector<ConversionJob>& jobs);

} // namespace zentrope
