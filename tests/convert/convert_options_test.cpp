// The command line of zentrope-convert as a table: each line of arguments
// gives either the options read from it or a refusal naming what is wrong.
#include "convert/convert_options.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zentrope;

namespace {

// The processor count handed to parseConvertOptions; the table's default for jobs equals it.
constexpr int cores = 3;

struct OptionsCase {
    const char* name;
    // The arguments after the program's name.
    std::vector<std::string> arguments;
    /// The options read, or nothing when the line is refused.
    std::optional<ConvertOptions> expected;
    /// A part of the refusal: the option or value it names.
    std::string refusalNames;
};

// Builds the expected options from the five fields the table sets most often, with the defaults
// every row assumes unless it says otherwise: output ".", jobs equal to cores, extension "pub",
// help off; the other fields keep ConvertOptions' own defaults.
ConvertOptions options(std::vector<std::string> inputs, std::string outputFolder = ".", int jobs = cores, std::string extension = "pub",
                       bool help = false)
{
    ConvertOptions expected;
    expected.inputs = std::move(inputs);
    expected.outputFolder = std::move(outputFolder);
    expected.jobs = jobs;
    expected.extension = std::move(extension);
    expected.help = help;
    return expected;
}

/// The options of `inputs` with one change made by `change`.
template <typename Change> ConvertOptions optionsWith(std::vector<std::string> inputs, Change change)
{
    // Starts from those defaults so that a row can set one of the later fields, which options()
    // has no parameter for, through a lambda.
    auto changed = options(std::move(inputs));
    change(changed);
    return changed;
}

// The rows show the rules: inputs keep their order even with options between them, "-" is an input
// and so is everything after "--"; a value may be attached ("-j1"), joined by "=" or given apart;
// a job count must be a whole number of at least 1 with nothing after it, so "2x" is refused; long
// names must match exactly, so "--job=2" is unknown; --merge-manifests takes the output as its
// value and the manifests as inputs, refusing a line with none; a refusal names the value in
// quotes or the option.
const OptionsCase optionsCases[] = {
    {"FilesAndFoldersInOrder", {"b.pub", "folder", "a.pub"}, options({"b.pub", "folder", "a.pub"}), {}},
    {"OutputFolder", {"-o", "out", "a.pub"}, options({"a.pub"}, "out"), {}},
    {"OptionsBetweenInputs", {"a.pub", "-j", "2", "folder", "-o", "out"}, options({"a.pub", "folder"}, "out", 2), {}},
    {"Jobs", {"-j", "4", "a.pub"}, options({"a.pub"}, ".", 4), {}},
    {"Extension", {"-e", "PUBX", "folder"}, options({"folder"}, ".", cores, "PUBX"), {}},
    {"EveryFile", {"-e", "*", "folder"}, options({"folder"}, ".", cores, "*"), {}},
    {"Help", {"--help"}, options({}, ".", cores, "pub", true), {}},
    {"ShortHelpWithInputs", {"a.pub", "-h"}, options({"a.pub"}, ".", cores, "pub", true), {}},
    {"DashIsAnInput", {"-"}, options({"-"}), {}},
    {"AfterDoubleDashEverythingIsAnInput", {"a.pub", "--", "-j", "--help", "-o"}, options({"a.pub", "-j", "--help", "-o"}), {}},
    {"ZeroJobs", {"-j", "0", "a.pub"}, std::nullopt, "\"0\""},
    {"NegativeJobs", {"-j", "-1", "a.pub"}, std::nullopt, "\"-1\""},
    {"WordForJobs", {"-j", "x", "a.pub"}, std::nullopt, "\"x\""},
    {"JobsWithATail", {"-j", "2x", "a.pub"}, std::nullopt, "\"2x\""},
    {"JobsWithoutValue", {"a.pub", "-j"}, std::nullopt, "-j"},
    {"OutputWithoutValue", {"a.pub", "-o"}, std::nullopt, "-o"},
    {"ExtensionWithoutValue", {"a.pub", "-e"}, std::nullopt, "-e"},
    {"EmptyExtension", {"-e", "", "a.pub"}, std::nullopt, "-e"},
    {"UnknownOption", {"--verbose", "a.pub"}, std::nullopt, "\"--verbose\""},
    {"NoInput", {"-o", "out", "-j", "2"}, std::nullopt, "No document or folder"},
    {"NothingAtAll", {}, std::nullopt, "No document or folder"},
    {"OnlyDoubleDash", {"--"}, std::nullopt, "No document or folder"},
    // Values attached or apart, short or long.
    {"JobsAttached", {"-j1", "a.pub"}, options({"a.pub"}, ".", 1), {}},
    {"JobsLongWithEquals", {"--jobs=2", "a.pub"}, options({"a.pub"}, ".", 2), {}},
    {"JobsLongApart", {"--jobs", "2", "a.pub"}, options({"a.pub"}, ".", 2), {}},
    {"OutputAttached", {"-oout", "a.pub"}, options({"a.pub"}, "out"), {}},
    {"OutputLongWithEquals", {"--output=out/deeper", "a.pub"}, options({"a.pub"}, "out/deeper"), {}},
    {"ExtensionLong", {"--extension=bak", "folder"}, options({"folder"}, ".", cores, "bak"), {}},
    {"JobsAttachedWord", {"-jx", "a.pub"}, std::nullopt, "\"x\""},
    {"JobsLongEmpty", {"--jobs=", "a.pub"}, std::nullopt, "\"\""},
    {"OutputLongEmpty", {"--output=", "a.pub"}, std::nullopt, "--output"},
    {"FlagWithValue", {"--keep-tree=yes", "a.pub"}, std::nullopt, "--keep-tree"},
    {"LongOptionPrefixIsUnknown", {"--job=2", "a.pub"}, std::nullopt, "\"--job=2\""},
    {"Version", {"--version"}, optionsWith({}, [](auto& o) { o.version = true; }), {}},
    // The worker's options.
    {"KeepTree", {"--keep-tree", "folder"}, optionsWith({"folder"}, [](auto& o) { o.keepTree = true; }), {}},
    {"Shard",
     {"--shard", "2/5", "folder"},
     optionsWith({"folder"},
                 [](auto& o) {
                     // A shard K/N is accepted for 0 ≤ K < N: the rows below refuse 5/5, -1/5, 0/0
                     // and a value without a slash.
                     o.shard = Shard{2, 5};
                 }),
     {}},
    {"ShardAttached",
     {"--shard=0/1", "folder"},
     optionsWith({"folder"},
                 [](auto& o) {
                     // The smallest valid shard: the whole set as one part.
                     o.shard = Shard{0, 1};
                 }),
     {}},
    {"ShardAuto", {"--shard=auto", "folder"}, optionsWith({"folder"}, [](auto& o) { o.shardFromEnvironment = true; }), {}},
    {"ShardAutoWithShards",
     {"--shard", "auto", "--shards=4", "folder"},
     optionsWith({"folder"},
                 [](auto& o) {
                     // "auto" sets shardFromEnvironment instead of shard; --shards is accepted
                     // only beside it, as ShardsWithoutAuto shows.
                     o.shardFromEnvironment = true;
                     o.shards = 4;
                 }),
     {}},
    {"ShardPastCount", {"--shard=5/5", "folder"}, std::nullopt, "\"5/5\""},
    {"ShardNegative", {"--shard=-1/5", "folder"}, std::nullopt, "\"-1/5\""},
    {"ShardZeroCount", {"--shard=0/0", "folder"}, std::nullopt, "\"0/0\""},
    {"ShardWithoutSlash", {"--shard=3", "folder"}, std::nullopt, "\"3\""},
    {"ShardsWithoutAuto", {"--shards=4", "folder"}, std::nullopt, "--shards"},
    {"FilesFromAlone", {"--files-from", "list.txt"}, optionsWith({}, [](auto& o) { o.filesFrom = "list.txt"; }), {}},
    {"FilesFromNulSeparated",
     {"-0", "--files-from=list"},
     optionsWith({},
                 [](auto& o) {
                     // -0 goes with a list of files; without --files-from it is refused, as
                     // NulWithoutList shows.
                     o.filesFrom = "list";
                     o.nulSeparated = true;
                 }),
     {}},
    {"NulWithoutList", {"-0", "a.pub"}, std::nullopt, "-0"},
    {"ManifestAndResume",
     {"--manifest=m.jsonl", "--resume", "a.pub"},
     optionsWith({"a.pub"},
                 [](auto& o) {
                     o.manifest = "m.jsonl";
                     o.resume = true;
                 }),
     {}},
    {"MergeManifests",
     {"--merge-manifests", "all.jsonl", "a.jsonl", "b.jsonl"},
     optionsWith({"a.jsonl", "b.jsonl"}, [](auto& o) { o.mergedManifest = "all.jsonl"; }),
     {}},
    {"MergeManifestsWithoutInputs", {"--merge-manifests=all.jsonl"}, std::nullopt, "No manifest"},
    {"RecycleAndMemory",
     {"--recycle-after=50", "--max-memory", "900", "a.pub"},
     optionsWith({"a.pub"},
                 [](auto& o) {
                     // Both take whole numbers; the memory limit is kept in megabytes, and a
                     // recycle count of 0 is refused by the next row.
                     o.recycleAfter = 50;
                     o.maxMemoryMegabytes = 900;
                 }),
     {}},
    {"RecycleAfterZero", {"--recycle-after=0", "a.pub"}, std::nullopt, "\"0\""},
    {"TimeLimit", {"--time-limit", "30", "a.pub"}, optionsWith({"a.pub"}, [](auto& o) { o.timeLimitSeconds = 30; }), {}},
    {"TimeLimitZero", {"--time-limit=0", "a.pub"}, std::nullopt, "--time-limit must be a whole number of at least 1"},
    {"TimeLimitFraction", {"--time-limit=1.5", "a.pub"}, std::nullopt, "\"1.5\""},
};

void PrintTo(const OptionsCase& optionsCase, std::ostream* stream)
{
    *stream << optionsCase.name;
}

class ConvertOptionsTable : public ::testing::TestWithParam<OptionsCase> { };

TEST_P(ConvertOptionsTable, ReadsTheLineOrRefusesItNamingTheFault)
{
    const OptionsCase& optionsCase = GetParam();
    const auto parsed = parseConvertOptions(optionsCase.arguments, cores);
    // In a refusal row only the containment of refusalNames in the description is checked, so a
    // row may name any part of the message.
    if (!optionsCase.expected) {
        ASSERT_FALSE(parsed.ok()) << "accepted";
        EXPECT_NE(parsed.error().description.find(optionsCase.refusalNames), std::string::npos) << parsed.error().description;
        return;
    }
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    const ConvertOptions& expected = *optionsCase.expected;
    // The first five fields are compared one by one so a failure shows which one differs; the
    // operator== below covers the rest.
    EXPECT_EQ(parsed.value().inputs, expected.inputs);
    EXPECT_EQ(parsed.value().outputFolder, expected.outputFolder);
    EXPECT_EQ(parsed.value().jobs, expected.jobs);
    EXPECT_EQ(parsed.value().extension, expected.extension);
    EXPECT_EQ(parsed.value().help, expected.help);
    EXPECT_TRUE(parsed.value() == expected) << "an option beyond the first five differs";
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvertOptionsTable, ::testing::ValuesIn(optionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertOptions, WithoutCoresCountedOneDocumentAtATime)
{
    // With a count of 0 cores the default falls back to one job.
    const auto parsed = parseConvertOptions({"a.pub"}, 0);
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    EXPECT_EQ(parsed.value().jobs, 1);
}

TEST(ConvertOptions, HelpTellsEveryOption)
{
    const std::string usage = convertUsage();
    // Each option must appear as written, with its short form and value name, e.g. "-j, --jobs=N".
    for (const char* option : {"-o, --output=DIR", "-j, --jobs=N", "-e, --extension=EXT", "--keep-tree", "--files-from=LIST", "-0, --null",
                               "--shard=K/N", "--shard=auto", "--shards=N", "--manifest=FILE", "--resume", "--merge-manifests=OUT",
                               "--recycle-after=N", "--max-memory=MB", "--time-limit=S", "-h, --help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Each exit status is looked for with two spaces on each side, so a digit elsewhere in the
    // text does not count.
    for (const char* exitStatus : {"  0  ", "  1  ", "  2  "})
        EXPECT_NE(usage.find(exitStatus), std::string::npos) << "exit status" << exitStatus;
}

TEST(ConvertOptions, VersionIsTheProjectVersion)
{
    // The version line ends with a newline and carries ZENTROPE_PROJECT_VERSION from the build.
    EXPECT_EQ(convertVersion(), std::string("zentrope-convert ") + ZENTROPE_PROJECT_VERSION + "\n");
}

} // namespace
