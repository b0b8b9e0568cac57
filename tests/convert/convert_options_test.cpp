// The command line of zentrope-convert as a table: each line of arguments
// gives either the options read from it or a refusal naming what is wrong.
#include "convert/convert_options.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zentrope;

namespace {

constexpr int cores = 3;

struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    /// The options read, or nothing when the line is refused.
    std::optional<ConvertOptions> expected;
    /// A part of the refusal: the option or value it names.
    std::string refusalNames;
};

ConvertOptions options(std::vector<std::string> inputs, std::string outputFolder = ".", int jobs = cores,
                       std::string extension = "pub", bool help = false)
{
    return {std::move(inputs), std::move(outputFolder), jobs, std::move(extension), help};
}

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
};

void PrintTo(const OptionsCase& optionsCase, std::ostream* stream)
{
    *stream << optionsCase.name;
}

class ConvertOptionsTable : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ConvertOptionsTable, ReadsTheLineOrRefusesItNamingTheFault)
{
    const OptionsCase& optionsCase = GetParam();
    const auto parsed = parseConvertOptions(optionsCase.arguments, cores);
    if (!optionsCase.expected) {
        ASSERT_FALSE(parsed.ok()) << "accepted";
        EXPECT_NE(parsed.error().description.find(optionsCase.refusalNames), std::string::npos)
            << parsed.error().description;
        return;
    }
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    const ConvertOptions& expected = *optionsCase.expected;
    EXPECT_EQ(parsed.value().inputs, expected.inputs);
    EXPECT_EQ(parsed.value().outputFolder, expected.outputFolder);
    EXPECT_EQ(parsed.value().jobs, expected.jobs);
    EXPECT_EQ(parsed.value().extension, expected.extension);
    EXPECT_EQ(parsed.value().help, expected.help);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvertOptionsTable, ::testing::ValuesIn(optionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertOptions, WithoutCoresCountedOneDocumentAtATime)
{
    const auto parsed = parseConvertOptions({"a.pub"}, 0);
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    EXPECT_EQ(parsed.value().jobs, 1);
}

TEST(ConvertOptions, HelpTellsEveryOption)
{
    const std::string usage = convertUsage();
    for (const char* option : {"-o DIR", "-j N", "-e EXT", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
