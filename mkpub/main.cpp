// zentrope-mkpub: writes the sample documents delivered beside the program,
// or a benchmark corpus of Publisher documents.
//
//   zentrope-mkpub samples DIR
//   zentrope-mkpub corpus DIR --count N [--seed S]
//   zentrope-mkpub scale DIR --kind KIND --size N
#include "mkpub/corpus.h"
#include "mkpub/samples.h"
#include "mkpub/scale.h"
#include "core/result.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zentrope;

constexpr const char* helpText = "Usage:\n"
                                 "  zentrope-mkpub samples DIR\n"
                                 "      Write the sample documents (a flyer, a newsletter, a greeting card\n"
                                 "      and a menu) into DIR, creating it when missing.\n"
                                 "  zentrope-mkpub corpus DIR --count N [--seed S]\n"
                                 "      Write N documents of mixed content and size into a tree of folders\n"
                                 "      under DIR. The same seed (default 1) always gives the same files.\n"
                                 "  zentrope-mkpub scale DIR --kind KIND --size N\n"
                                 "      Write DIR/KIND-N.pub, a document big in one way, for measuring\n"
                                 "      how costs grow: text-boxes (N text boxes on one page), pages (N\n"
                                 "      pages), table-cells (a table of N cells), unbroken (a story of N\n"
                                 "      letters without a space), long-words (a hyphenated story of N\n"
                                 "      letters in words of 1,000).\n"
                                 "  zentrope-mkpub --help\n"
                                 "      Show this text.\n";

// Help is also the default, so a run with no arguments prints the usage text and exits with 0.
enum class Command { Help, Samples, Corpus, Scale };

// Filled by parseOptions: `corpus` is read only for the corpus command, and `scaleKind` and
// `scaleSize` only for scale, where parsing has already made sure the kind is set and the size is
// above zero.
struct Options {
    Command command = Command::Help;
    std::string folder;
    mkpub::CorpusOptions corpus;
    std::optional<mkpub::ScaleKind> scaleKind;
    std::size_t scaleSize = 0;
};

// The whole text must be consumed. "12x" fails because from_chars stops at 'x', and empty text, a
// sign or a value beyond 64 bits fail too; `option` only names the flag in the message.
Result<std::uint64_t> parseNumber(std::string_view option, std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return Error::invalidArgument(std::string(option) + " needs a whole number, not \"" + std::string(text) + "\".");
    return value;
}

// The options of the scale command after its folder.
Status parseScaleOptions(const std::vector<std::string_view>& arguments, Options& options)
{
    // Index 0 is the command and index 1 the folder, so options are read in option/value pairs
    // from index 2. A repeated option overrides the earlier one: "--size 3 --size 5" gives 5.
    for (std::size_t index = 2; index < arguments.size(); index += 2) {
        const std::string_view option = arguments[index];
        if (option != "--kind" && option != "--size")
            return Error::invalidArgument("Unexpected argument \"" + std::string(option) + "\"; see --help.");
        // An option left last, with no value after it, is rejected here rather than read past the
        // end.
        if (index + 1 == arguments.size())
            return Error::invalidArgument(std::string(option) + " needs a value.");
        const std::string_view value = arguments[index + 1];
        if (option == "--kind") {
            options.scaleKind = mkpub::scaleKindNamed(value);
            if (!options.scaleKind)
                return Error::invalidArgument("Unknown kind \"" + std::string(value) + "\"; see --help.");
        } else {
            options.scaleSize = TRY(parseNumber(option, value));
        }
    }
    // A size of 0 counts as missing, so "--size 0" gets the same message as leaving --size out.
    if (!options.scaleKind || options.scaleSize == 0)
        return Error::invalidArgument("The scale command needs --kind KIND and --size N; see --help.");
    return {};
}

Result<Options> parseOptions(const std::vector<std::string_view>& arguments)
{
    Options options;
    // --help and -h are only recognised as the first argument; later on they are rejected like any
    // other unknown argument.
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h")
        return options;
    if (arguments[0] != "samples" && arguments[0] != "corpus" && arguments[0] != "scale")
        return Error::invalidArgument("Unknown command \"" + std::string(arguments[0]) + "\"; see --help.");
    options.command = arguments[0] == "samples" ? Command::Samples : arguments[0] == "corpus" ? Command::Corpus : Command::Scale;
    // A second argument starting with "--" is taken as a misplaced option, so "corpus --count 5"
    // reports the missing folder instead of writing into a folder named "--count".
    if (arguments.size() < 2 || arguments[1].starts_with("--"))
        return Error::invalidArgument("The " + std::string(arguments[0]) + " command needs a folder; see --help.");
    options.folder = arguments[1];
    if (options.command == Command::Scale) {
        TRY_STATUS(parseScaleOptions(arguments, options));
        return options;
    }
    bool countGiven = false;
    // For samples, `known` is always false, so any argument after the folder is rejected. For
    // corpus, the value is consumed through ++index, which is why the loop steps one at a time.
    for (std::size_t index = 2; index < arguments.size(); ++index) {
        const std::string_view option = arguments[index];
        const bool known = options.command == Command::Corpus && (option == "--count" || option == "--seed");
        if (!known)
            return Error::invalidArgument("Unexpected argument \"" + std::string(option) + "\"; see --help.");
        if (index + 1 == arguments.size())
            return Error::invalidArgument(std::string(option) + " needs a value.");
        // A repeated --count or --seed keeps the last value. A seed left out keeps whatever
        // CorpusOptions starts with.
        const std::uint64_t value = TRY(parseNumber(option, arguments[++index]));
        if (option == "--count") {
            options.corpus.count = value;
            countGiven = true;
        } else {
            options.corpus.seed = value;
        }
    }
    if (options.command == Command::Corpus && !countGiven)
        return Error::invalidArgument("The corpus command needs --count N; see --help.");
    return options;
}

// Carries out one parsed command; any failure from the writers comes back as the Status for main
// to report.
Status run(const Options& options)
{
    switch (options.command) {
    case Command::Help:
        std::fputs(helpText, stdout);
        return {};
    case Command::Samples:
        return mkpub::writeSamples(options.folder);
    case Command::Corpus:
        return mkpub::writeCorpus(options.folder, options.corpus);
    case Command::Scale: {
        // Dereferencing the kind relies on parseScaleOptions having rejected a missing --kind. The
        // file name is built from the kind and size, so the path is printed to tell the caller
        // where it went.
        const auto path = TRY(mkpub::writeScaleDocument(options.folder, *options.scaleKind, options.scaleSize));
        std::printf("%s\n", path.c_str());
        return {};
    }
    }
    // Reached only for a value outside the four commands.
    return {};
}

} // namespace

int main(int argumentCount, char** argumentValues)
{
    // Skips the first entry, the program's name, so arguments[0] is the command.
    const std::vector<std::string_view> arguments(argumentValues + 1, argumentValues + argumentCount);
    const Result<Options> options = parseOptions(arguments);
    // A parse error is turned into a Status so that both kinds of failure are reported by the same
    // lines below.
    const Status status = options ? run(options.value()) : Status(options.error());
    if (!status) {
        // Every failure goes to standard error with the program's name prefixed, and the exit code
        // is 1.
        std::fprintf(stderr, "zentrope-mkpub: %s\n", status.error().description.c_str());
        return 1;
    }
    return 0;
}
