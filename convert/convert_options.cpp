// The command line of zentrope-convert.
#include "convert/convert_options.h"

#include "convert/command_line.h"
#include "core/build_settings.h"

namespace zentrope {

// The defaults this text states (the current folder, pub, 300) must match the ConvertOptions field
// defaults and parseConvertOptions, so changing one means changing the others.
std::string convertUsage()
{
    return "Usage: zentrope-convert [OPTION]... FILE_OR_FOLDER...\n"
           "       zentrope-convert --merge-manifests OUT.jsonl MANIFEST...\n"
           "Convert Publisher documents to PDF files, one PDF per document, named after it\n"
           "(its file name up to the last dot, then \".pdf\").\n"
           "\n"
           "Folders are searched with every folder below them for files with the\n"
           "extension (letter case ignored). Options take their value attached or apart:\n"
           "-j4, -j 4, --jobs=4, --jobs 4.\n"
           "\n"
           "  -o, --output=DIR        write the PDFs into DIR, created with its parents\n"
           "                          (default: the current folder)\n"
           "  -j, --jobs=N            convert N documents at once (default: the number of cores)\n"
           "  -e, --extension=EXT     the extension a folder search takes, without the dot\n"
           "                          (default: pub; * for every file)\n"
           "      --keep-tree         write each PDF at the document's path below the folder\n"
           "                          argument it was found under\n"
           "      --files-from=LIST   also convert the paths listed in LIST, one a line\n"
           "                          (- reads standard input)\n"
           "  -0, --null              the paths in LIST end in NUL, not newline\n"
           "      --shard=K/N         convert only the K-th of N parts of the documents (K from 0)\n"
           "      --shard=auto        take K and N from a Slurm job array (SLURM_ARRAY_TASK_ID,\n"
           "                          _MIN, _COUNT; no steps or gaps) or from JOB_COMPLETION_INDEX\n"
           "                          with --shards\n"
           "      --shards=N          the number of parts beside JOB_COMPLETION_INDEX\n"
           "      --manifest=FILE     write one JSON line per document as it ends: input, output,\n"
           "                          status (converted, failed, skipped), reason, pages, bytes,\n"
           "                          milliseconds, shard\n"
           "      --resume            skip each document whose PDF exists and is newer than it\n"
           "                          or recorded converted in the manifest; retry the rest\n"
           "      --merge-manifests=OUT  join the manifests given as arguments into OUT (the last\n"
           "                          record of each document wins) and print the totals\n"
           "      --recycle-after=N   replace each Publisher instance after N documents (default: 300)\n"
           "      --max-memory=MB     let each Publisher instance take at most MB megabytes for\n"
           "                          its data: a document that needs more fails, and its\n"
           "                          instance is replaced; one whose resident memory passes MB\n"
           "                          is replaced between documents (default: the\n"
           "                          InstanceMemoryMegabytes setting, else 1024)\n"
           "      --time-limit=S      stop a document that takes more than S seconds, and go on\n"
           "                          with the next (default: the DocumentTimeLimitSeconds\n"
           "                          setting, else 120)\n"
           "  -h, --help              show this help and exit\n"
           "      --version           show the version and exit\n"
           "\n"
           "The documents are sorted by path before anything else, so names and parts are the\n"
           "same on every machine: documents of the same name get distinct PDFs,\n"
           "\"report (2).pdf\", in that order. A PDF already in DIR is replaced. Each failed\n"
           "document is named on the error output with the reason.\n"
           "\n"
           "Exit status:\n"
           "  0  every document was converted (or skipped by --resume)\n"
           "  1  some documents failed or some inputs were not found\n"
           "  2  a usage or set-up error: nothing was converted\n";
}

// Ends in a newline like the usage text, so both can be printed as they are.
std::string convertVersion()
{
    return std::string("zentrope-convert ") + build_settings::version + "\n";
}

namespace {

const std::vector<OptionRule<ConvertOptions>>& optionRules()
{
    // A function-local static, built on the first call and reused after that. Each rule gives the
    // short spelling (nullptr when there is none), the long spelling, whether a value follows, and
    // a setter. The setter receives the spelling the user typed, so messages name -j or --jobs as
    // written. Each setter assigns rather than adds, so an option given twice keeps its last
    // value.
    static const std::vector<OptionRule<ConvertOptions>> rules{
        {"-o", "--output", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             // Only an empty value is refused here; whether the folder exists is not checked.
             if (v.empty())
                 return failure("The folder of " + spelled + " must not be empty.");
             o.outputFolder = v;
             return {};
         }},
        {"-j", "--jobs", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             // TRY returns wholeNumber's failure from the setter at once. The last argument is the
             // least value accepted, as parseShard's 0 for K and 1 for N show, so -j0 is refused.
             o.jobs = TRY(wholeNumber(spelled, v, 1));
             return {};
         }},
        {"-e", "--extension", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             if (v.empty())
                 return failure("The extension of " + spelled + " must not be empty.");
             o.extension = v;
             return {};
         }},
        {nullptr, "--keep-tree", false,
         [](ConvertOptions& o, const std::string&, const std::string&) -> Status {
             o.keepTree = true;
             return {};
         }},
        {nullptr, "--files-from", true,
         [](ConvertOptions& o, const std::string&, const std::string& v) -> Status {
             // The value is kept as given, "-" included; nothing is opened here.
             o.filesFrom = v;
             return {};
         }},
        {"-0", "--null", false,
         [](ConvertOptions& o, const std::string&, const std::string&) -> Status {
             // Checked in parseConvertOptions, which refuses -0 without --files-from.
             o.nulSeparated = true;
             return {};
         }},
        {nullptr, "--shard", true,
         [](ConvertOptions& o, const std::string&, const std::string& v) -> Status {
             // The last --shard wins either way. auto clears an earlier K/N, and a K/N clears an
             // earlier auto, so --shard=auto --shard=1/3 ends with shard {1, 3} and no environment
             // lookup.
             if (v == "auto") {
                 o.shardFromEnvironment = true;
                 o.shard.reset();
             } else {
                 o.shard = TRY(parseShard(v));
                 o.shardFromEnvironment = false;
             }
             return {};
         }},
        {nullptr, "--shards", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             // shards stays 0 unless this is given, and parseConvertOptions refuses a nonzero
             // count without --shard auto.
             o.shards = TRY(wholeNumber(spelled, v, 1));
             return {};
         }},
        {nullptr, "--manifest", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             if (v.empty())
                 return failure("The file of " + spelled + " must not be empty.");
             o.manifest = v;
             return {};
         }},
        {nullptr, "--resume", false,
         [](ConvertOptions& o, const std::string&, const std::string&) -> Status {
             o.resume = true;
             return {};
         }},
        {nullptr, "--merge-manifests", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             // Setting this switches parseConvertOptions to merge mode, where the positional
             // arguments are manifests.
             if (v.empty())
                 return failure("The file of " + spelled + " must not be empty.");
             o.mergedManifest = v;
             return {};
         }},
        {nullptr, "--recycle-after", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             o.recycleAfter = TRY(wholeNumber(spelled, v, 1));
             return {};
         }},
        {nullptr, "--max-memory", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             // The field keeps 0 to mean "use the setting", so the minimum of 1 stops a typed 0
             // from reading as no option at all; the same holds for --time-limit.
             o.maxMemoryMegabytes = TRY(wholeNumber(spelled, v, 1));
             return {};
         }},
        {nullptr, "--time-limit", true,
         [](ConvertOptions& o, const std::string& spelled, const std::string& v) -> Status {
             o.timeLimitSeconds = TRY(wholeNumber(spelled, v, 1));
             return {};
         }},
        {"-h", "--help", false,
         [](ConvertOptions& o, const std::string&, const std::string&) -> Status {
             o.help = true;
             return {};
         }},
        {nullptr, "--version", false,
         [](ConvertOptions& o, const std::string&, const std::string&) -> Status {
             o.version = true;
             return {};
         }},
    };
    return rules;
}

} // namespace

Result<Shard> parseShard(const std::string& text)
{
    // The split is at the first slash, so in "1/2/3" the count part is "2/3", which wholeNumber
    // refuses.
    auto slash = text.find('/');
    // Every failure gives this one message, and wholeNumber's own messages are dropped. For
    // example, "0/4" gives {0, 4}, while "4/4" is refused because K must be below N.
    auto refuse = [&] { return failure("The value of --shard must be K/N with 0 <= K < N, or auto, not \"" + text + "\"."); };
    if (slash == std::string::npos)
        return refuse();
    auto index = wholeNumber("--shard", text.substr(0, slash), 0);
    auto count = wholeNumber("--shard", text.substr(slash + 1), 1);
    // Both results are checked before value() is read, so value() is only reached on success.
    if (!index || !count || index.value() >= count.value())
        return refuse();
    return Shard{index.value(), count.value()};
}

Result<ConvertOptions> parseConvertOptions(const std::vector<std::string>& arguments, int defaultJobs)
{
    ConvertOptions options;
    // A defaultJobs of 0 or below becomes 1, keeping jobs at least 1 as the -j rule does. Any -j
    // given on the command line then overrides it.
    options.jobs = defaultJobs > 0 ? defaultJobs : 1;
    // Each argument that is not an option is appended to inputs in the order given. A failure from
    // applyArguments is returned unchanged.
    TRY_STATUS(applyArguments(optionRules(), arguments, options, [&](const std::string& input) { options.inputs.push_back(input); }));
    // Help and version skip every check below, so --help is accepted with no inputs.
    if (options.help || options.version)
        return options;
    // In merge mode the checks for converting do not apply; only at least one manifest is
    // required.
    if (!options.mergedManifest.empty()) {
        if (options.inputs.empty())
            return failure("No manifest given to --merge-manifests.");
        return options;
    }
    // A list file alone is enough, so inputs may be empty when --files-from is given.
    if (options.inputs.empty() && options.filesFrom.empty())
        return failure("No document or folder given.");
    if (options.nulSeparated && options.filesFrom.empty())
        return failure("The option -0 needs --files-from.");
    if (options.shards > 0 && !options.shardFromEnvironment)
        return failure("The option --shards goes with --shard auto.");
    return options;
}

} // namespace zentrope
