// A conversion worker over the real stand-ins, with platform objects of its
// own: zentrope-convert and zentrope-serve make one per worker thread.
#pragma once

#include "convert/conversion_worker.h"

#include <chrono>
#include <memory>
#include <optional>

namespace zentrope {

/// Makes a worker that reaches the Publisher stand-in through its own
/// automation, registry and printer list. `documentTimeLimit`, when given,
/// bounds one document from its opening to the printer's word, and
/// `memoryCeilingBytes` each instance's memory, instead of the user's
/// settings.
std::unique_ptr<ConversionWorker> makeStandInWorker(InstanceLimits limits,
                                                    std::optional<std::chrono::milliseconds> documentTimeLimit = std::nullopt,
                                                    std::optional<long long> memoryCeilingBytes = std::nullopt);

/// The memory ceiling of each instance, in bytes: `megabytes` when
/// positive (a command line's), else the user's setting.
long long instanceMemoryCeiling(int megabytes);

} // namespace zentrope
