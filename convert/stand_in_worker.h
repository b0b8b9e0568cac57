// A conversion worker over the real stand-ins, with platform objects of its
// own: zentrope-convert and zentrope-serve make one per worker thread.
#pragma once

#include "convert/conversion_worker.h"

#include <chrono>
#include <memory>
#include <optional>

namespace zentrope {

/// Makes a worker that reaches the Publisher stand-in through its own
/// automation, registry and printer list. `documentDeadline`, when given,
/// bounds opening and printing one document instead of the user's settings.
std::unique_ptr<ConversionWorker> makeStandInWorker(InstanceLimits limits,
                                                    std::optional<std::chrono::milliseconds> documentDeadline = std::nullopt);

} // namespace zentrope
