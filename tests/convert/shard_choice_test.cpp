// Which part of the sorted list a worker takes: the partition itself, and
// --shard auto read from a Slurm job array or a Kubernetes indexed Job.
#include "convert/shard_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace zentrope;

namespace {

// Every list size is split into every part count. Each position must be taken by exactly one part,
// and part sizes must differ by at most one. For example, 7 in 3 parts gives sizes 3, 2 and 2 in
// some order. Size 0 checks that empty lists yield empty parts.
TEST(ShardPartition, PartsAreDisjointAndTogetherTheWholeList)
{
    for (std::size_t size : {0u, 1u, 7u, 100u, 1001u}) {
        for (int count : {1, 2, 3, 4, 7, 16}) {
            std::vector<int> taken(size, 0);
            // Starting smallest at size and largest at 0 lets the first part set both bounds.
            std::size_t smallest = size, largest = 0;
            for (int index = 0; index < count; ++index) {
                const auto positions = positionsOfShard(size, {index, count});
                smallest = std::min(smallest, positions.size());
                largest = std::max(largest, positions.size());
                for (auto position : positions) {
                    // This must hold before the position is used as an index into taken.
                    ASSERT_LT(position, size);
                    ++taken[position];
                }
            }
            for (std::size_t position = 0; position < size; ++position)
                EXPECT_EQ(taken[position], 1) << "position " << position << " of " << size << " in " << count << " parts";
            EXPECT_LE(largest - smallest, 1u) << size << " in " << count << " parts";
        }
    }
}

using Variables = std::map<std::string, std::string>;

// The lambda copies the map, so the lookup outlives its argument. A name absent from the map reads
// as an unset variable (nullopt).
Environment environmentOf(Variables variables)
{
    return [variables](const std::string& name) -> std::optional<std::string> {
        auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

// A name of nullopt in expected marks a case that must be refused, and then refusalNames is a
// piece of text the refusal must contain.
struct AutoCase {
    const char* name;
    std::vector<std::string> arguments;
    Variables environment;
    std::optional<Shard> expected; ///< none: refused
    std::string refusalNames;      ///< a part of the refusal
};

// Task 7 of the array 5..8 with step 1 and count 4. Its part is the task's offset from the
// minimum, so it is Shard{7 - 5, 4}, which is {2, 4}.
const Variables slurmArray{{"SLURM_ARRAY_TASK_ID", "7"},
                           {"SLURM_ARRAY_TASK_MIN", "5"},
                           {"SLURM_ARRAY_TASK_MAX", "8"},
                           {"SLURM_ARRAY_TASK_COUNT", "4"},
                           {"SLURM_ARRAY_TASK_STEP", "1"}};

// Returns a modified copy and leaves the base map unchanged, so calls can nest and slurmArray
// stays intact for other cases.
Variables with(Variables variables, const std::string& name, const std::string& value)
{
    variables[name] = value;
    return variables;
}

// Traced cases: task ID 5 gives part 0 of 4. A missing step variable still gives {2, 4}. Step 2 is
// refused even though 5, 7, 9 and 11 agree with count 4. A maximum of 9 with count 4 and step 1
// leaves a gap. Slurm variables take precedence over JOB_COMPLETION_INDEX, giving {2, 4} rather
// than {8, 9}. An indexed Job needs --shards, and its index must lie below it.
const AutoCase autoCases[] = {
    {"WithoutShardTheEnvironmentIsIgnored", {"a.pub"}, slurmArray, Shard{0, 1}, {}},
    {"GivenShardBeatsTheEnvironment", {"--shard=1/3", "a.pub"}, slurmArray, Shard{1, 3}, {}},
    {"SlurmArrayNotStartingAtZero", {"--shard=auto", "a.pub"}, slurmArray, Shard{2, 4}, {}},
    {"SlurmArrayFirstTask", {"--shard=auto", "a.pub"}, with(slurmArray, "SLURM_ARRAY_TASK_ID", "5"), Shard{0, 4}, {}},
    {"SlurmWithoutStepVariable",
     {"--shard=auto", "a.pub"},
     [] {
         // Copies the shared array and then erases one variable, a change that with() cannot
         // express.
         auto v = slurmArray;
         v.erase("SLURM_ARRAY_TASK_STEP");
         return v;
     }(),
     Shard{2, 4},
     {}},
    {"SlurmArrayWithSteps",
     {"--shard=auto", "a.pub"},
     with(with(slurmArray, "SLURM_ARRAY_TASK_STEP", "2"), "SLURM_ARRAY_TASK_MAX", "11"),
     std::nullopt,
     "step"},
    {"SlurmArrayWithGaps", {"--shard=auto", "a.pub"}, with(slurmArray, "SLURM_ARRAY_TASK_MAX", "9"), std::nullopt, "gaps"},
    // Variables that disagree are said to, with no advice on a range.
    {"SlurmCountZero", {"--shard=auto", "a.pub"}, with(slurmArray, "SLURM_ARRAY_TASK_COUNT", "0"), std::nullopt, "disagree"},
    {"SlurmCountZeroWithSteps",
     {"--shard=auto", "a.pub"},
     with(with(slurmArray, "SLURM_ARRAY_TASK_COUNT", "0"), "SLURM_ARRAY_TASK_STEP", "2"),
     std::nullopt,
     "disagree"},
    {"SlurmMinimumPastMaximum", {"--shard=auto", "a.pub"}, with(slurmArray, "SLURM_ARRAY_TASK_MIN", "9"), std::nullopt, "disagree"},
    {"SlurmTaskOutsideTheArray", {"--shard=auto", "a.pub"}, with(slurmArray, "SLURM_ARRAY_TASK_ID", "9"), std::nullopt, "outside"},
    {"SlurmCountMissing",
     {"--shard=auto", "a.pub"},
     [] {
         auto v = slurmArray;
         v.erase("SLURM_ARRAY_TASK_COUNT");
         return v;
     }(),
     std::nullopt,
     "SLURM_ARRAY_TASK_COUNT"},
    {"SlurmIdNotANumber", {"--shard=auto", "a.pub"}, with(slurmArray, "SLURM_ARRAY_TASK_ID", "7a"), std::nullopt, "\"7a\""},
    {"IndexedJob", {"--shard=auto", "--shards=3", "a.pub"}, {{"JOB_COMPLETION_INDEX", "2"}}, Shard{2, 3}, {}},
    {"IndexedJobWithoutShards", {"--shard=auto", "a.pub"}, {{"JOB_COMPLETION_INDEX", "0"}}, std::nullopt, "--shards"},
    {"IndexedJobPastShards", {"--shard=auto", "--shards=3", "a.pub"}, {{"JOB_COMPLETION_INDEX", "3"}}, std::nullopt, "not below"},
    {"SlurmBeforeIndexedJob", {"--shard=auto", "--shards=9", "a.pub"}, with(slurmArray, "JOB_COMPLETION_INDEX", "8"), Shard{2, 4}, {}},
    {"NoEngine", {"--shard=auto", "a.pub"}, {}, std::nullopt, "neither"},
};

// Lets googletest print a case by its name in failure messages, instead of a dump of its bytes.
void PrintTo(const AutoCase& autoCase, std::ostream* stream)
{
    *stream << autoCase.name;
}

class ShardFromEnvironment : public ::testing::TestWithParam<AutoCase> { };

TEST_P(ShardFromEnvironment, TakesThePartTheEngineHandsOrRefusesSayingWhy)
{
    const auto options = parseConvertOptions(GetParam().arguments, 1);
    ASSERT_TRUE(options.ok()) << options.error().description;
    // The shard is chosen from the parsed options plus the variable lookup built from the case's
    // map.
    const auto chosen = chooseShard(options.value(), environmentOf(GetParam().environment));
    if (!GetParam().expected) {
        ASSERT_FALSE(chosen.ok()) << "accepted";
        EXPECT_NE(chosen.error().description.find(GetParam().refusalNames), std::string::npos) << chosen.error().description;
        // Advice names a range Slurm takes: never a negative end.
        EXPECT_EQ(chosen.error().description.find("--array=0--"), std::string::npos) << chosen.error().description;
        // A refused case has no shard to compare, so the test stops here.
        return;
    }
    ASSERT_TRUE(chosen.ok()) << chosen.error().description;
    EXPECT_EQ(chosen.value().shard, *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, ShardFromEnvironment, ::testing::ValuesIn(autoCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
