// Which part of the sorted document list this worker converts.
#include "convert/shard_choice.h"

#include <charconv>
#include <cstdlib>

namespace zentrope {

// Each call reads the environment as it is at that moment; an unset variable gives none, a
// variable set to nothing gives an empty string.
Environment processEnvironment()
{
    return [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str()))
            return std::string(value);
        return std::nullopt;
    };
}

namespace {

// Takes only decimal digits filling the whole text: "", "3x", "+3", "-1" and a number too large
// for long long all fail, naming the variable and its text.
Result<long long> numberVariable(const Environment& environment, const std::string& name)
{
    auto text = environment(name);
    if (!text)
        return failure("--shard auto: " + name + " is not set.");
    long long number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (text->empty() || error != std::errc() || end != text->data() + text->size() || number < 0)
        return failure("--shard auto: " + name + " is \"" + *text + "\", not a whole number.");
    return number;
}

Result<ShardChoice> slurmShard(const Environment& environment)
{
    // Any of the four variables that is unset or not a number ends the choice with that variable's
    // failure.
    const auto id = TRY(numberVariable(environment, "SLURM_ARRAY_TASK_ID"));
    const auto minimum = TRY(numberVariable(environment, "SLURM_ARRAY_TASK_MIN"));
    const auto maximum = TRY(numberVariable(environment, "SLURM_ARRAY_TASK_MAX"));
    const auto count = TRY(numberVariable(environment, "SLURM_ARRAY_TASK_COUNT"));
    // An array holds a task at least, the one running: Slurm's variables
    // that say otherwise are not to be advised on.
    if (count < 1 || minimum > maximum)
        return failure("--shard auto: the Slurm variables disagree: SLURM_ARRAY_TASK_COUNT is " + std::to_string(count)
                       + " for an array from " + std::to_string(minimum) + " to " + std::to_string(maximum) + ".");
    // An unset step counts as 1, and only the exact text "1" passes, so "01" is refused; the
    // message reads the variable again, which is set here because an unset one gives "1".
    if (environment("SLURM_ARRAY_TASK_STEP").value_or("1") != "1")
        return failure("--shard auto: the Slurm array has a step (SLURM_ARRAY_TASK_STEP=" + *environment("SLURM_ARRAY_TASK_STEP")
                       + "); give a range without steps, such as --array=0-" + std::to_string(count - 1) + ".");
    // Without steps the array from minimum to maximum holds maximum - minimum + 1 tasks;
    // --array=0,2,5 gives minimum 0, maximum 5 and count 3 against 6.
    if (maximum - minimum + 1 != count)
        return failure("--shard auto: the Slurm array has gaps (" + std::to_string(count) + " tasks from " + std::to_string(minimum)
                       + " to " + std::to_string(maximum) + "); give a range without gaps, such as --array=0-" + std::to_string(count - 1)
                       + ".");
    if (id < minimum || id > maximum)
        return failure("--shard auto: SLURM_ARRAY_TASK_ID " + std::to_string(id) + " lies outside the array.");
    // The shard's index is the task's offset from the minimum: --array=5-8 with task 7 is shard 2
    // of 4.
    return ShardChoice{{static_cast<int>(id - minimum), static_cast<int>(count)}, "the Slurm job array"};
}

// An indexed Job gives only the index, so the count must come from --shards: index 3 with --shards
// 4 is shard 3 of 4, while index 4 fails.
Result<ShardChoice> indexedJobShard(const ConvertOptions& options, const Environment& environment)
{
    const auto index = TRY(numberVariable(environment, "JOB_COMPLETION_INDEX"));
    if (options.shards < 1)
        return failure("--shard auto with JOB_COMPLETION_INDEX needs --shards N, the Job's completions.");
    if (index >= options.shards)
        return failure("--shard auto: JOB_COMPLETION_INDEX " + std::to_string(index) + " is not below --shards "
                       + std::to_string(options.shards) + ".");
    return ShardChoice{{static_cast<int>(index), options.shards}, "JOB_COMPLETION_INDEX"};
}

} // namespace

// An explicit --shard comes first; without it and without auto, one shard, 0 of 1, takes every
// document. A Slurm array is tried before an indexed Job, so an environment holding both variables
// uses Slurm's.
Result<ShardChoice> chooseShard(const ConvertOptions& options, const Environment& environment)
{
    if (options.shard)
        return ShardChoice{*options.shard, "--shard"};
    if (!options.shardFromEnvironment)
        return ShardChoice{{0, 1}, ""};
    if (environment("SLURM_ARRAY_TASK_ID"))
        return slurmShard(environment);
    if (environment("JOB_COMPLETION_INDEX"))
        return indexedJobShard(options, environment);
    return failure("--shard auto: neither a Slurm job array (SLURM_ARRAY_TASK_ID) nor an indexed Job "
                   "(JOB_COMPLETION_INDEX) is in the environment.");
}

// Round robin over the sorted list: shard K of N takes K, K+N, K+2N and on below `size`, so for 10
// documents shard 1 of 4 takes 1, 5 and 9, and an index at or past `size` takes none.
std::vector<std::size_t> positionsOfShard(std::size_t size, const Shard& shard)
{
    std::vector<std::size_t> positions;
    for (auto position = static_cast<std::size_t>(shard.index); position < size; position += static_cast<std::size_t>(shard.count))
        positions.push_back(position);
    return positions;
}

} // namespace zentrope
