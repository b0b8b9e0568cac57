// zentrope-mkpub: writes the sample documents delivered beside the program,
// or a benchmark corpus of Publisher documents.
//
//   zentrope-mkpub samples DIR
//   zentrope-mkpub corpus DIR --count N [--seed S]
#include "mkpub/corpus.h"
#include "mkpub/samples.h"
#include "core/result.h"

#include <charconv>
#include <cstdio>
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
                                 "  zentrope-mkpub --help\n"
                                 "      Show this text.\n";

enum class Command { Help, Samples, Corpus };

struct Options {
    Command command = Command::Help;
    std::string folder;
    mkpub::CorpusOptions corpus;
};

Result<std::uint64_t> parseNumber(std::string_view option, std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return Error::invalidArgument(std::string(option) + " needs a whole number, not \"" + std::string(text) + "\".");
    return value;
}

Result<Options> parseOptions(const std::vector<std::string_view>& arguments)
{
    Options options;
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h")
        return options;
    if (arguments[0] != "samples" && arguments[0] != "corpus")
        return Error::invalidArgument("Unknown command \"" + std::string(arguments[0]) + "\"; see --help.");
    options.command = arguments[0] == "samples" ? Command::Samples : Command::Corpus;
    if (arguments.size() < 2 || arguments[1].starts_with("--"))
        return Error::invalidArgument("The " + std::string(arguments[0]) + " command needs a folder; see --help.");
    options.folder = arguments[1];
    bool countGiven = false;
    for (std::size_t index = 2; index < arguments.size(); ++index) {
        const std::string_view option = arguments[index];
        const bool known = options.command == Command::Corpus && (option == "--count" || option == "--seed");
        if (!known)
            return Error::invalidArgument("Unexpected argument \"" + std::string(option) + "\"; see --help.");
        if (index + 1 == arguments.size())
            return Error::invalidArgument(std::string(option) + " needs a value.");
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
    }
    return {};
}

} // namespace

int main(int argumentCount, char** argumentValues)
{
    const std::vector<std::string_view> arguments(argumentValues + 1, argumentValues + argumentCount);
    const Result<Options> options = parseOptions(arguments);
    const Status status = options ? run(options.value()) : Status(options.error());
    if (!status) {
        std::fprintf(stderr, "zentrope-mkpub: %s\n", status.error().description.c_str());
        return 1;
    }
    return 0;
}
