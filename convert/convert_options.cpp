// The command line of zentrope-convert.
#include "convert/convert_options.h"

#include <charconv>

namespace zentrope {

std::string convertUsage()
{
    return "Usage: zentrope-convert [OPTION]... FILE_OR_FOLDER...\n"
           "Convert Publisher documents to PDF files, one PDF per document, named after it\n"
           "(its file name up to the last dot, then \".pdf\").\n"
           "\n"
           "Folders are searched with every folder below them for files with the\n"
           "extension (letter case ignored).\n"
           "\n"
           "  -o DIR     write the PDFs into DIR (default: the current folder)\n"
           "  -j N       convert N documents at once (default: the number of cores)\n"
           "  -e EXT     the extension a folder search takes, without the dot (default: pub;\n"
           "             * for every file)\n"
           "  --help     show this help and exit\n"
           "\n"
           "Documents of the same name get distinct PDFs: \"report (2).pdf\", in the order\n"
           "given. A PDF already in DIR is replaced. Each failed document is named on the\n"
           "error output with the reason. The exit status is 0 only when every document\n"
           "was converted.\n";
}

Result<ConvertOptions> parseConvertOptions(const std::vector<std::string>& arguments, int defaultJobs)
{
    ConvertOptions options;
    options.jobs = defaultJobs > 0 ? defaultJobs : 1;
    bool onlyInputs = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        auto valueOf = [&](const std::string& option) -> Result<std::string> {
            if (i + 1 >= arguments.size())
                return failure("The option " + option + " needs a value.");
            return arguments[++i];
        };
        if (onlyInputs || argument.empty() || argument[0] != '-' || argument == "-") {
            options.inputs.push_back(argument);
        } else if (argument == "--") {
            onlyInputs = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "-o") {
            options.outputFolder = TRY(valueOf(argument));
        } else if (argument == "-e") {
            options.extension = TRY(valueOf(argument));
            if (options.extension.empty())
                return failure("The extension of -e must not be empty.");
        } else if (argument == "-j") {
            auto text = TRY(valueOf(argument));
            int jobs = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
            if (error != std::errc() || end != text.data() + text.size() || jobs < 1)
                return failure("The value of -j must be a whole number of at least 1, not \"" + text + "\".");
            options.jobs = jobs;
        } else {
            return failure("Unknown option \"" + argument + "\".");
        }
    }
    if (!options.help && options.inputs.empty())
        return failure("No document or folder given.");
    return options;
}

} // namespace zentrope
