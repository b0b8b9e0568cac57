// Which part of the sorted document list this worker converts: all of it,
// the part given with --shard K/N, or the part a job engine hands the task
// in its environment (--shard auto).
#pragma once

#include "convert/convert_options.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrope {

/// Reads one environment variable; none when it is unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

/// The process's own environment.
Environment processEnvironment();

struct ShardChoice {
    Shard shard;
    std::string source; ///< where K and N came from, for the run's first line
};

/// The shard of the options: K/N as given; with auto, a Slurm job array
/// (K = SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN, N = SLURM_ARRAY_TASK_COUNT;
/// an array with steps or gaps is refused) or JOB_COMPLETION_INDEX with
/// --shards N. Without --shard the environment is not read: the whole list.
Result<ShardChoice> chooseShard(const ConvertOptions& options, const Environment& environment);

/// The positions in a list of `size` that `shard` takes: every N-th from K,
/// so the parts are disjoint, together the whole list, and of sizes that
/// differ by at most one.
std::vector<std::size_t> positionsOfShard(std::size_t size, const Shard& shard);

} // namespace zentrope
