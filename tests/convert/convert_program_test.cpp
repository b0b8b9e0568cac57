// zentrope-convert as people run it: the real program, with no display, in
// a private account with the stand-ins registered, over documents that each
// hold a word of their own, so every PDF shows which document it came from.
#include "platform/linux/xdg_settings_store.h"
#include "tests/support/corpus.h"
#include "tests/support/small_file_system.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include "convert/manifest.h"
#include "mkpub/embedded_open_type.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, declared for posix_spawnp so the spawned converter inherits it, TMPDIR
// included.
extern char** environ;

using namespace zentrope;
using namespace zentrope::test_support;
using mkpub::Fault;

namespace {

// Each test starts after registerStandIns and ends by failing if listedPublisherProcesses still
// lists any process, so a test that leaves one running fails even when its own checks pass.
struct ConvertProgram : ::testing::Test {
    ConvertProgram() { registerStandIns(); }
    ~ConvertProgram() override { EXPECT_TRUE(listedPublisherProcesses().empty()) << "a stand-in was left running"; }

    /// Runs the converter with no display server at all.
    static ProgramRun convert(const std::vector<std::string>& arguments)
    {
        // Runs through env to drop QT_QPA_PLATFORM from the inherited environment;
        // ErrorOutput::Apart keeps the error output out of run.output so the tests can check each
        // stream alone.
        std::vector<std::string> command{"env", "-u", "QT_QPA_PLATFORM", std::string(ZENTROPE_APP_DIR) + "/zentrope-convert"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProgram(command, ErrorOutput::Apart);
    }

    /// Expects the PDF to hold its own word and none of the others.
    void expectWordsOf(const std::string& pdf, const std::string& word, const std::vector<std::string>& otherWords)
    {
        // The path is relative to the output folder, so "made/for/it/first.pdf" reaches into
        // subfolders.
        const std::string text = textOfPdf(output + "/" + pdf);
        EXPECT_NE(text.find(word), std::string::npos) << pdf << " lacks " << word << ":\n" << text;
        for (const auto& other : otherWords)
            if (other != word) {
                EXPECT_EQ(text.find(other), std::string::npos) << pdf << " holds " << other << ":\n" << text;
            }
    }

    // For example summary(5, 4, 1) is "5 documents: 4 converted, 1 failed"; tests look for it
    // within the output, so text after it still matches.
    static std::string summary(int documents, int converted, int failed)
    {
        return std::to_string(documents) + " documents: " + std::to_string(converted) + " converted, " + std::to_string(failed) + " failed";
    }

    // Canonical paths have no symbolic links or relative parts, so strings built from them can be
    // searched for in the program's messages as they are.
    const std::string sources = std::filesystem::canonical(makeTemporaryFolder("documents")).string();
    const std::string output = std::filesystem::canonical(makeTemporaryFolder("pdfs")).string();
};

// Eight distinct words, none contained in another, so finding one in a PDF's text ties the PDF to
// one document.
const std::vector<std::string> words{"Amber", "Cobalt", "Saffron", "Viridian", "Crimson", "Ochre", "Indigo", "Umber"};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace

TEST_F(ConvertProgram, ParallelWorkersGiveEachPdfTheWordsOfItsOwnDocument)
{
    // Eight documents shared among four workers.
    std::vector<std::string> arguments{"-j", "4", "-o", output};
    std::vector<std::string> expectedPdfs;
    for (const auto& word : words) {
        arguments.push_back(writeWordDocument(sources + "/" + word + ".pub", word));
        expectedPdfs.push_back(word + ".pdf");
    }

    const auto run = convert(arguments);

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find(summary(static_cast<int>(words.size()), static_cast<int>(words.size()), 0)), std::string::npos) << run.output;
    std::sort(expectedPdfs.begin(), expectedPdfs.end());
    // The expected list is sorted to match the order in which fileNamesIn returns names.
    EXPECT_EQ(fileNamesIn(output), expectedPdfs);
    for (const auto& word : words)
        expectWordsOf(word + ".pdf", word, words);
}

// Numbering follows the sorted paths, not the argument order: alpha gets report.pdf, middle
// "report (2).pdf" and zeta "report (3).pdf", though zeta was given first.
TEST_F(ConvertProgram, DocumentsOfOneNameGetNumberedPdfsInPathOrderWhateverTheArgumentOrder)
{
    const auto zeta = writeWordDocument(sources + "/zeta/report.pub", words[0]);
    const auto alpha = writeWordDocument(sources + "/alpha/report.pub", words[1]);
    const auto middle = writeWordDocument(sources + "/middle/report.pub", words[2]);

    const auto run = convert({"-j", "3", "-o", output, zeta, alpha, middle});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Listed in byte order, where the space of " (" sorts before ".".
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"report (2).pdf", "report (3).pdf", "report.pdf"}));
    expectWordsOf("report.pdf", words[1], words);
    expectWordsOf("report (2).pdf", words[2], words);
    expectWordsOf("report (3).pdf", words[0], words);
}

TEST_F(ConvertProgram, APdfLeftAtTheTargetIsReplacedByTheNewDocument)
{
    // The first run leaves report.pdf with the first word; the second, from another folder under
    // the same name, must replace it rather than number a new one.
    const auto earlier = convert({"-o", output, writeWordDocument(sources + "/old/report.pub", words[0])});
    ASSERT_EQ(earlier.exitStatus, 0) << earlier.errors;
    expectWordsOf("report.pdf", words[0], {});

    const auto run = convert({"-o", output, writeWordDocument(sources + "/new/report.pub", words[1])});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{"report.pdf"});
    expectWordsOf("report.pdf", words[1], {words[0]});
}

namespace {

struct DamageCase {
    const char* name;
    Fault fault;        // Fault::None: a truncated copy of a corpus document
    const char* reason; // a part of the line on the error output
};

const DamageCase damageCases[] = {
    {"TruncatedFile", Fault::TruncatedFile, "not a Publisher document"},
    {"TruncatedContents", Fault::TruncatedContents, "damaged"},
    {"MissingContents", Fault::MissingContents, "not a Publisher document"},
    {"MissingText", Fault::MissingText, "not a Publisher document"},
};

// The corpus row has its own list so it is instantiated apart from the others.
const DamageCase damageCasesOnCorpus[] = {
    {"TruncatedCorpusCopy", Fault::None, "not a Publisher document"},
};

void PrintTo(const DamageCase& damageCase, std::ostream* stream)
{
    *stream << damageCase.name;
}

// The program fixture together with one damage row as its parameter.
struct DamagedDocumentArgument : ConvertProgram, ::testing::WithParamInterface<DamageCase> { };

} // namespace

TEST_P(DamagedDocumentArgument, IsNamedWithItsReasonWhileTheOthersConvert)
{
    // Only the corpus row needs the corpus, so only it is skipped when the corpus is absent.
    if (GetParam().fault == Fault::None)
        ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto damagedPath = sources + "/damaged.pub";
    // Fault::None copies a corpus document cut short; each other fault is written into a word
    // document by writeWordDocument.
    const auto damaged = GetParam().fault == Fault::None ? writeTruncatedCopy(corpusDocument("14.0/REG-TST2-pub2010.pub"), damagedPath)
                                                         : writeWordDocument(damagedPath, words[4], GetParam().fault);
    // The damaged document is the third of five, with two sound documents before it and two after.
    std::vector<std::string> arguments{"-j", "2", "-o", output};
    for (int index : {0, 1})
        arguments.push_back(writeWordDocument(sources + "/" + words[index] + ".pub", words[index]));
    arguments.push_back(damaged);
    for (int index : {2, 3})
        arguments.push_back(writeWordDocument(sources + "/" + words[index] + ".pub", words[index]));

    const auto run = convert(arguments);

    EXPECT_NE(run.exitStatus, 0);
    // runProgram reports -1 when the program did not end by itself.
    EXPECT_NE(run.exitStatus, -1) << "the program did not end by itself";
    const auto firstLineEnd = run.errors.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << "nothing on the error output";
    // The first newline must be the last character: exactly one line on the error output.
    EXPECT_EQ(firstLineEnd + 1, run.errors.size()) << "more than one line:\n" << run.errors;
    EXPECT_NE(run.errors.find("\"" + damaged + "\""), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(GetParam().reason), std::string::npos) << run.errors;
    // Five documents: the four sound ones converted and the damaged one failed.
    EXPECT_NE(run.output.find(summary(5, 4, 1)), std::string::npos) << run.output;
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{words[0] + ".pdf", words[1] + ".pdf", words[2] + ".pdf", words[3] + ".pdf"}));
    for (int index : {0, 1, 2, 3})
        expectWordsOf(words[index] + ".pdf", words[index], words);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDocumentArgument, ::testing::ValuesIn(damageCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(OnCorpus, DamagedDocumentArgument, ::testing::ValuesIn(damageCasesOnCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct FolderCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> pdfs; // sorted
};

// The folder holds top.pub, upper.PUB, nested/deeper.Pub, kept.bak,
// nested/also.BAK and notes.txt; each document's word is its file name's stem.
const FolderCase folderCases[] = {
    {"PublisherDocumentsWhateverTheirLetterCase", {}, {"deeper.pdf", "top.pdf", "upper.pdf"}},
    {"TheChosenExtension", {"-e", "bak"}, {"also.pdf", "kept.pdf"}},
    {"TheChosenExtensionInCapitals", {"-e", "BAK"}, {"also.pdf", "kept.pdf"}},
};

void PrintTo(const FolderCase& folderCase, std::ostream* stream)
{
    *stream << folderCase.name;
}

struct FolderArgument : ConvertProgram, ::testing::WithParamInterface<FolderCase> { };

} // namespace

// Five documents plus notes.txt; each document holds its stem as its word, e.g.
// "nested/deeper.Pub" holds "deeper".
TEST_P(FolderArgument, IsSearchedLikeTheAddFolderCommand)
{
    const std::vector<std::string> documents{"top.pub", "upper.PUB", "nested/deeper.Pub", "kept.bak", "nested/also.BAK"};
    std::vector<std::string> stems;
    for (const auto& document : documents) {
        const auto stem = std::filesystem::path(document).stem().string();
        writeWordDocument(sources + "/" + document, stem);
        stems.push_back(stem);
    }
    writeFile(sources + "/notes.txt", "not a document");
    // The row's options come first, then the output folder and the folder to search.
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {"-o", output, sources});

    const auto run = convert(arguments);

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Without -e, ".pub" matches in any letter case and nested/deeper.Pub gives deeper.pdf at the
    // top of the output; with "-e bak" or "-e BAK" only kept.bak and nested/also.BAK are found;
    // notes.txt matches neither.
    EXPECT_EQ(fileNamesIn(output), GetParam().pdfs);
    for (const auto& pdf : GetParam().pdfs)
        expectWordsOf(pdf, std::filesystem::path(pdf).stem().string(), stems);
}

INSTANTIATE_TEST_SUITE_P(Searches, FolderArgument, ::testing::ValuesIn(folderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertProgram, AMissingInputIsToldAndTheOthersConvert)
{
    const auto missing = sources + "/missing.pub";
    const auto present = writeWordDocument(sources + "/present.pub", words[0]);

    // A missing input gives exit status 1 and a line naming it, while present.pub still converts.
    const auto run = convert({"-o", output, missing, present});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_NE(run.errors.find("\"" + missing + "\" does not exist"), std::string::npos) << run.errors;
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{"present.pdf"});
    expectWordsOf("present.pdf", words[0], {});
}

namespace {

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments; // "OUT" stands for the output folder, "DOC" for a sound document
    int exitStatus;
    const char* told; // a part of what the program writes
};

const RefusalCase refusalCases[] = {
    {"Help", {"--help", "-o", "OUT", "DOC"}, 0, "Usage: zentrope-convert"},
    {"ZeroJobs", {"-j", "0", "-o", "OUT", "DOC"}, 2, "\"0\""},
    {"UnknownOption", {"--fast", "-o", "OUT", "DOC"}, 2, "\"--fast\""},
    {"NoInput", {"-o", "OUT"}, 2, "No document or folder given"},
    {"OutputFolderCannotBeMade", {"-o", "/dev/null/absent", "DOC"}, 2, "/dev/null/absent\" cannot be made"},
    {"Version", {"--version"}, 0, "zentrope-convert " ZENTROPE_PROJECT_VERSION "\n"},
    {"ShardOutOfRange", {"--shard=4/4", "-o", "OUT", "DOC"}, 2, "\"4/4\""},
    {"ShardAutoWithoutAnEngine", {"--shard=auto", "-o", "OUT", "DOC"}, 2, "neither"},
};

void PrintTo(const RefusalCase& refusalCase, std::ostream* stream)
{
    *stream << refusalCase.name;
}

struct CommandLine : ConvertProgram, ::testing::WithParamInterface<RefusalCase> { };

} // namespace

TEST_P(CommandLine, EndsBeforeConvertingAnything)
{
    const auto document = writeWordDocument(sources + "/document.pub", words[0]);
    std::vector<std::string> arguments;
    // An argument starting with "OUT" keeps whatever follows those three letters after the output
    // folder; "DOC" is replaced only when it is the whole argument.
    for (auto argument : GetParam().arguments) {
        if (argument.starts_with("OUT"))
            argument.replace(0, 3, output);
        else if (argument == "DOC")
            argument = document;
        arguments.push_back(argument);
    }

    const auto run = convert(arguments);

    // Output and errors are both printed on failure, since a row's text may be on either stream.
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.output << run.errors;
    // Help and Version exit 0 and the others 2, yet no row may leave a file in the output folder.
    EXPECT_NE((run.output + run.errors).find(GetParam().told), std::string::npos) << run.output << run.errors;
    EXPECT_TRUE(fileNamesIn(output).empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, CommandLine, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

/// Removes this account's registration of the stand-in and the printer.
void forgetRegistration()
{
    // Relies on XDG_CONFIG_HOME being set; the whole Kestrelon folder beneath it goes.
    std::filesystem::remove_all(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Kestrelon");
}

std::string readFile(const std::string& path)
{
    // A missing file gives an empty string, which the resume test relies on while the manifest
    // does not exist yet.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// getline drops each newline and yields no empty line after a final one; a last line without a
// newline is still returned.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(ConvertProgram, AnAccountThatNeverRanTheSetUpConvertsIntoAFolderMadeForItAndKeepsNothing)
{
    // With the registration gone the run must still convert, make the nested output folder, and
    // leave no Kestrelon folder or runtime cache behind.
    forgetRegistration();
    const auto first = writeWordDocument(sources + "/first.pub", words[0]);
    const auto second = writeWordDocument(sources + "/second.pub", words[1]);
    const auto deeper = output + "/made/for/it";

    // "-j2" and "--output=" try the attached forms against the real program.
    const auto run = convert({"-j2", "--output=" + deeper, first, second});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(fileNamesIn(deeper), (std::vector<std::string>{"first.pdf", "second.pdf"}));
    expectWordsOf("made/for/it/first.pdf", words[0], words);
    expectWordsOf("made/for/it/second.pdf", words[1], words);
    // The run's state lived on this host only: nothing in the shared home.
    EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Kestrelon"));
    EXPECT_FALSE(std::filesystem::exists(temporaryHome() + "/.cache/Kestrelon/runtime"));
}

TEST_F(ConvertProgram, WithoutAnyStandInOneLineSaysSoAndTheRunEndsAtOnce)
{
    forgetRegistration();
    const auto lonely = makeTemporaryFolder("lonely") + "/zentrope-convert";
    std::filesystem::copy_file(std::string(ZENTROPE_APP_DIR) + "/zentrope-convert", lonely);
    std::vector<std::string> command{"env", "-u", "QT_QPA_PLATFORM", lonely, "-o", output};
    for (int index : {0, 1, 2})
        command.push_back(writeWordDocument(sources + "/" + words[index] + ".pub", words[index]));

    const auto run = runProgram(command, ErrorOutput::Apart);

    EXPECT_EQ(run.exitStatus, 2) << run.errors;
    ASSERT_EQ(linesOf(run.errors).size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("stand-in"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("zentrope-setup"), std::string::npos) << run.errors;
    EXPECT_TRUE(fileNamesIn(output).empty());
}

TEST_F(ConvertProgram, ShardsTogetherConvertEachDocumentOnceUnderTheUnshardedNames)
{
    // Four of the seven are named report, one as report.PUB, so shards must agree on numbering
    // without converting each other's documents.
    std::vector<std::string> documents{"a/report.pub", "b/report.pub", "c/report.PUB", "d/plain.pub",
                                       "e/other.pub",  "f/report.pub", "g/plain.pub"};
    for (std::size_t i = 0; i < documents.size(); ++i)
        writeWordDocument(sources + "/" + documents[i], words[i]);
    const auto whole = output + "/whole";
    // The unsharded run gives the reference names and texts.
    ASSERT_EQ(convert({"-o", whole, sources}).exitStatus, 0);

    const auto sharded = output + "/sharded";
    std::vector<std::string> seen;
    for (int index = 0; index < 3; ++index) {
        const auto part = sharded + "/" + std::to_string(index);
        const auto run = convert({"--shard", std::to_string(index) + "/3", "-o", part, sources});
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        // Each shard's summary names it as "shard K/3".
        EXPECT_NE(run.output.find("shard " + std::to_string(index) + "/3"), std::string::npos) << run.output;
        for (const auto& pdf : fileNamesIn(part)) {
            seen.push_back(pdf);
            // A PDF in a shard's folder must hold the same text as the unsharded PDF of the same
            // name.
            EXPECT_EQ(textOfPdf(part + "/" + pdf), textOfPdf(whole + "/" + pdf)) << pdf;
        }
    }
    std::sort(seen.begin(), seen.end());
    // Sorted together, the shards' names equal the whole run's: none missing and none repeated.
    EXPECT_EQ(seen, fileNamesIn(whole)) << "a document converted twice or not at all";
}

// A merge names each line it leaves out and counts them, never counts a
// record without its PDF as converted, and is not whole when it left any.
TEST_F(ConvertProgram, MergingManifestsNamesAndCountsTheLinesItLeavesOut)
{
    const auto first = output + "/0.jsonl";
    const auto second = output + "/1.jsonl";
    // The first manifest holds a whole record and a line that is not JSON; the second holds a
    // failed record and a record without its PDF.
    writeFile(first, manifestLine({"/in/a.pub", "/out/a.pdf", "converted", "", 1, 900, 5, "0/2"}) + "\nnot json\n");
    writeFile(second,
              manifestLine({"/in/b.pub", "/out/b.pdf", "failed", "damaged", {}, {}, 5, "1/2"}) + "\n"
                  + "{\"input\":\"/in/c.pub\",\"status\":\"converted\"}\n");
    const auto merged = output + "/all.jsonl";

    const auto run = convert({"--merge-manifests", merged, first, second});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    // Two records survive, one converted and one failed, and the two bad lines are counted as left
    // out.
    EXPECT_NE(run.output.find("2 documents: 1 converted, 1 failed, 0 skipped; 2 lines left out"), std::string::npos) << run.output;
    const auto errors = linesOf(run.errors);
    ASSERT_EQ(errors.size(), 2u) << run.errors;
    // Lines are numbered from 1 within each manifest, and each left-out line gets its own message.
    EXPECT_EQ(errors[0], "zentrope-convert: line 2 of the manifest \"" + first + "\" is left out: it is not a whole record.");
    EXPECT_EQ(errors[1],
              "zentrope-convert: line 2 of the manifest \"" + second + "\" is left out: the record of \"/in/c.pub\" names no PDF.");
    std::istringstream lines(readFile(merged));
    // The merged manifest reads back with nothing left out, its records in input order.
    const auto contents = readManifest(lines);
    EXPECT_TRUE(contents.leftOut.empty());
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[0].input, "/in/a.pub");
    EXPECT_EQ(contents.records[1].input, "/in/b.pub");

    // Merging the merged file into itself leaves nothing out, so there are no error lines and no
    // left-out count, yet the failed record still makes the exit status 1.
    const auto whole = convert({"--merge-manifests", merged, merged});
    EXPECT_EQ(whole.exitStatus, 1) << "a failed document fails the merge";
    EXPECT_TRUE(whole.errors.empty()) << whole.errors;
    EXPECT_NE(whole.output.find("2 documents: 1 converted, 1 failed, 0 skipped\n"), std::string::npos) << whole.output;
}

TEST_F(ConvertProgram, TheTreeIsKeptBelowTheFolderArgument)
{
    writeWordDocument(sources + "/a/b/report.pub", words[0]);
    writeWordDocument(sources + "/a/b/report.PUB", words[1]);
    writeWordDocument(sources + "/top.pub", words[2]);

    const auto run = convert({"--keep-tree", "-o", output, sources});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Both a/b documents map to a/b/report.pdf; in byte order "report.PUB" comes before
    // "report.pub" since capitals sort first, so the .PUB document gets report.pdf and the .pub
    // one "report (2).pdf".
    EXPECT_EQ(fileNamesIn(output + "/a/b"), (std::vector<std::string>{"report (2).pdf", "report.pdf"}));
    expectWordsOf("a/b/report.pdf", words[1], words);
    expectWordsOf("a/b/report (2).pdf", words[0], words);
    expectWordsOf("top.pdf", words[2], words);
}

TEST_F(ConvertProgram, ResumingAKilledWorkerLosesNothingAndConvertsNothingTwice)
{
    // The runs keep their private state here, so what the killed one left is
    // seen; the path is short enough for the stand-ins' sockets below it.
    struct ShortFolder {
        // mkdtemp fills the six X's in place; if it fails the path keeps them and the is_directory
        // assertion below stops the test.
        std::string path = "/tmp/zentrope-resume.XXXXXX";
        ShortFolder() { mkdtemp(path.data()); }
        ~ShortFolder() { std::filesystem::remove_all(path); }
    } shortFolder;
    const auto& temporary = shortFolder.path;
    ASSERT_TRUE(std::filesystem::is_directory(temporary));
    // Set before spawning, so both the killed run and the resumed one inherit it.
    setenv("TMPDIR", temporary.c_str(), 1);
    std::vector<std::string> documents;
    for (int i = 0; i < 80; ++i) {
        // Words repeat every eight documents, so the index is appended: "Amber0", "Cobalt1", …,
        // "Amber8".
        const auto word = words[i % words.size()] + std::to_string(i);
        documents.push_back(writeWordDocument(sources + "/" + word + ".pub", word));
    }
    // The manifest sits beside the output folder, not in it, so fileNamesIn(output) lists PDFs
    // only.
    const auto manifest = output + "/../manifest.jsonl";
    std::vector<std::string> command{
        "env",  "-u",   "QT_QPA_PLATFORM", std::string(ZENTROPE_APP_DIR) + "/zentrope-convert", "-j", "1", "--manifest", manifest, "-o",
        output, sources};
    std::vector<char*> argv;
    for (auto& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t worker = 0;
    // Spawned directly rather than through runProgram so the test holds the pid and can kill the
    // worker while it runs.
    ASSERT_EQ(posix_spawnp(&worker, "env", nullptr, nullptr, argv.data(), environ), 0);
    // Killed once it has recorded a few documents, mid-way through the next.
    for (int waited = 0; waited < 6000 && linesOf(readFile(manifest)).size() < 3; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // SIGKILL allows the worker no cleanup of its own.
    kill(worker, SIGKILL);
    int status = 0;
    waitpid(worker, &status, 0);

    const auto killedLines = linesOf(readFile(manifest));
    ASSERT_GE(killedLines.size(), 3u);
    ASSERT_LT(killedLines.size(), documents.size()) << "the worker finished before it was killed:\n" << readFile(manifest);
    // The last line may have been cut by the kill, so only the lines before it must parse.
    for (std::size_t i = 0; i + 1 < killedLines.size(); ++i)
        EXPECT_TRUE(parseManifestLine(killedLines[i])) << killedLines[i];
    std::set<std::string> convertedFirst;
    for (const auto& line : killedLines)
        if (auto record = parseManifestLine(line); record && record->status == "converted")
            convertedFirst.insert(record->input);
    ASSERT_FALSE(convertedFirst.empty()) << readFile(manifest);
    const auto deletedInput = *convertedFirst.begin();
    // Each input's stem is unique, so its PDF is the stem plus ".pdf" in the output folder.
    const auto deletedPdf = output + "/" + std::filesystem::path(deletedInput).stem().string() + ".pdf";
    ASSERT_TRUE(std::filesystem::remove(deletedPdf)) << deletedPdf;

    // The resumed run uses two workers and writes to the same manifest.
    const auto resumed = convert({"-j", "2", "--resume", "--manifest", manifest, "-o", output, sources});

    EXPECT_EQ(resumed.exitStatus, 0) << resumed.errors;
    // Each input's statuses from both runs, in manifest order.
    std::map<std::string, std::vector<std::string>> statuses; // input -> statuses in order
    std::istringstream lines(readFile(manifest));
    for (const auto& record : readManifest(lines).records)
        statuses[record.input].push_back(record.status);
    for (const auto& document : documents) {
        const auto word = std::filesystem::path(document).stem().string();
        expectWordsOf(word + ".pdf", word, {});
        const auto& history = statuses[document];
        ASSERT_FALSE(history.empty()) << document;
        const auto conversions = std::count(history.begin(), history.end(), "converted");
        // The deleted PDF must be made again: two conversion records, the last one converted.
        if (document == deletedInput) {
            EXPECT_EQ(conversions, 2) << "the deleted PDF was not made again";
            EXPECT_EQ(history.back(), "converted");
        } else if (convertedFirst.count(document)) {
            EXPECT_EQ(conversions, 1) << document << " converted twice";
            EXPECT_EQ(history.back(), "skipped") << document;
        } else {
            // The killed worker may have put the PDF in place without
            // recording it: the whole PDF is kept, not made again.
            EXPECT_LE(conversions, 1) << document;
            EXPECT_NE(history.back(), "failed") << document;
        }
    }
    // Every document must end with exactly one PDF, and nothing else may be in the folder.
    std::vector<std::string> expectedFiles;
    for (const auto& document : documents)
        expectedFiles.push_back(std::filesystem::path(document).stem().string() + ".pdf");
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(fileNamesIn(output), expectedFiles) << "a temporary or half-written file is left";
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the killed run's private state is left";
}

namespace {

struct ConvertProgramOnCorpus : ConvertProgram { };

} // namespace

TEST_F(ConvertProgramOnCorpus, TheErrorOutputHoldsOnlyTheConvertersOwnLines)
{
    // Some of these documents hold pictures that the PNG reader warns about.
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    // A run over the corpus's documents folder; failed documents (exit 1) are accepted, but exit
    // 2, the status of a run refused before converting, is not.
    const auto run = convert({"-j", "2", "-o", output, corpusDirectory() + "/publisher/documents"});

    EXPECT_NE(run.exitStatus, 2) << run.errors;
    // Every error line must carry the program's prefix, so a library's own message reaching the
    // error output fails the test.
    for (const auto& line : linesOf(run.errors))
        EXPECT_TRUE(line.starts_with("zentrope-convert: ")) << line;
}

TEST_F(ConvertProgram, AFullDiskFailsTheDocumentWithTheReasonAndKeepsTheEarlierPdf)
{
    // A small file system, skipped where it cannot be mounted.
    SmallFileSystem disk("200k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure();
    const auto document = writeWordDocument(sources + "/report.pub", words[0]);
    const auto pdf = disk.folder() + "/report.pdf";
    const auto earlier = convert({"-o", disk.folder(), document});
    ASSERT_EQ(earlier.exitStatus, 0) << earlier.errors;
    const auto earlierPdf = contentsOf(pdf);
    // Filled only after the first run, so report.pdf exists before the disk is full.
    disk.fill();

    const auto run = convert({"-o", disk.folder(), document});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_NE(run.errors.find("\"" + document + "\""), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("No space left on device"), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("1 document: 0 converted, 1 failed"), std::string::npos) << run.output;
    // The earlier PDF's bytes are unchanged: the failed write did not replace it.
    EXPECT_EQ(contentsOf(pdf), earlierPdf);
    // Only the filler and the earlier PDF remain; a partly written PDF left behind would show
    // here.
    EXPECT_EQ(fileNamesIn(disk.folder()), (std::vector<std::string>{"filler", "report.pdf"}));
}

// A read-only output folder takes no PDF: every document fails with the
// system's reason, told once, and no stand-in is started for them.
TEST_F(ConvertProgram, AReadOnlyOutputFolderFailsEveryDocumentWithOneLine)
{
    SmallFileSystem disk("200k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure();
    std::vector<std::string> documents;
    for (int i = 0; i < 3; ++i)
        documents.push_back(writeWordDocument(sources + "/" + words[i] + ".pub", words[i]));
    // The first PDF is written before the folder becomes read-only, so its bytes can be checked
    // afterwards.
    const auto earlier = convert({"-o", disk.folder(), documents[0]});
    ASSERT_EQ(earlier.exitStatus, 0) << earlier.errors;
    const auto earlierPdf = contentsOf(disk.folder() + "/" + words[0] + ".pdf");
    if (!disk.makeReadOnly())
        GTEST_SKIP() << disk.failure();
    // The manifest goes to the writable output folder, not the read-only one.
    const auto manifest = output + "/manifest.jsonl";

    // sources holds the three documents, shared by two workers.
    const auto run = convert({"-j", "2", "--manifest", manifest, "-o", disk.folder(), sources});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    const auto reason = "The output folder \"" + disk.folder() + "\" cannot be written: Read-only file system.";
    // Exactly one line: the reason once, then the count of documents not converted.
    EXPECT_EQ(linesOf(run.errors), (std::vector<std::string>{"zentrope-convert: " + reason + " 3 documents are not converted."}));
    EXPECT_NE(run.output.find("3 documents: 0 converted, 3 failed\n"), std::string::npos) << run.output;
    std::istringstream lines(readFile(manifest));
    const auto records = readManifest(lines).records;
    ASSERT_EQ(records.size(), 3u) << readFile(manifest);
    // Each record carries the same reason text as the error line.
    for (const auto& record : records) {
        EXPECT_EQ(record.status, "failed") << record.input;
        EXPECT_EQ(record.reason, reason) << record.input;
    }
    EXPECT_EQ(contentsOf(disk.folder() + "/" + words[0] + ".pdf"), earlierPdf);
}

// Documents that never end (one's opening goes unanswered, the other's
// printing) are stopped at the time limit, long before any call's own
// deadline, and named; a fresh instance converts the next document.
TEST_F(ConvertProgram, DocumentsPastTheTimeLimitAreStoppedAndNamedAndTheRunGoesOn)
{
    // Registers the slow program in place of the usual one for this test only.
    registerPublisherProgram(ZENTROPE_SLOW_PUBLISHER);
    const auto slowOpening = writeWordDocument(sources + "/a slow one.pub", words[0]);
    writeWordDocument(sources + "/b.pub", words[1]);
    const auto slowPrinting = writeWordDocument(sources + "/c slow-print.pub", words[2]);
    writeWordDocument(sources + "/d.pub", words[3]);
    const auto started = std::chrono::steady_clock::now();

    // With one worker the documents follow each other, so b and d can only convert on the fresh
    // instance started after each stop.
    const auto run = convert({"-j", "1", "--time-limit", "2", "-o", output, sources});

    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    auto errors = linesOf(run.errors);
    // Sorted so the comparison does not depend on the order of the lines.
    std::sort(errors.begin(), errors.end());
    const std::string stopped
        = "\" was stopped: it took longer than 2 s, the time limit for one document; its Publisher instance was ended.";
    EXPECT_EQ(errors,
              (std::vector<std::string>{"zentrope-convert: \"" + slowOpening + stopped, "zentrope-convert: \"" + slowPrinting + stopped}));
    EXPECT_NE(run.output.find("4 documents: 2 converted, 2 failed\n"), std::string::npos) << run.output;
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"b.pdf", "d.pdf"}));
    expectWordsOf("b.pdf", words[1], words);
    expectWordsOf("d.pdf", words[3], words);
    // Two documents each stopped at 2 s put the run at 4 s or more.
    EXPECT_GE(took, std::chrono::seconds(4));
    EXPECT_LT(took, std::chrono::seconds(100)) << "stopped by a call's deadline, not the time limit";
}

// A document whose picture needs more memory than the ceiling fails with
// that reason; a fresh instance converts the next documents.
TEST_F(ConvertProgram, ADocumentNeedingMoreThanTheMemoryCeilingFailsAndTheRunGoesOn)
{
    if (!memoryCeilingsAreSet())
        GTEST_SKIP() << "a sanitizer build sets no memory ceiling";
    const auto bomb = writePictureBombDocument(sources + "/a bomb.pub", words[0]);
    writeWordDocument(sources + "/b.pub", words[1]);
    writeWordDocument(sources + "/c.pub", words[2]);

    // The ceiling is given in megabytes for one Publisher instance.
    const auto run = convert({"-j", "1", "--max-memory", "200", "-o", output, sources});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_EQ(linesOf(run.errors),
              (std::vector<std::string>{"zentrope-convert: \"" + bomb
                                        + "\" needs more than 200 MB of memory, the most one Publisher instance may take; its instance "
                                          "was ended."}));
    EXPECT_NE(run.output.find("3 documents: 2 converted, 1 failed\n"), std::string::npos) << run.output;
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"b.pdf", "c.pdf"}));
    expectWordsOf("b.pdf", words[1], words);
    expectWordsOf("c.pdf", words[2], words);
    // The largest process of the run (and of the word documents' runs
    // before it) stayed under the ceiling, with room for what the ceiling
    // leaves out (code, mapped fonts); the picture alone takes 256 MB.
    rusage children{};
    // RUSAGE_CHILDREN covers the waited-for children of the test process, earlier runs included.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    // ru_maxrss is in kilobytes on Linux: (200 + 60) × 1024 = 266240 kB.
    EXPECT_LT(children.ru_maxrss, (200 + 60) * 1024L) << "kB";
}

// Fonts compressed with MicroType Express are decompressed in a child of
// the stand-in: the font sets its document's text and goes into its PDF. A
// decompression bomb (a few hundred bytes for 1.4 GB) in another document's
// font stops at the child's own ceiling, well within its deadline; that
// document converts with another face.
TEST_F(ConvertProgram, CompressedEmbeddedFontsConvertAndABombStopsAtTheChildsCeiling)
{
    // A failure to compress the font stops the test with its description.
    const auto compressed = mkpub::compressedEmbeddedOpenTypeOf(renamedFreeFont());
    ASSERT_TRUE(compressed.ok()) << compressed.error().description;
    writeEmbeddedFontDocument(sources + "/a.pub", words[0], compressed.value());
    // The bomb document is written only when ceilings are set; without them only a.pub is
    // converted.
    if (memoryCeilingsAreSet())
        writeEmbeddedFontDocument(sources + "/b bomb.pub", words[1], mkpub::decompressionBombOf(1400ULL << 20));
    const auto started = std::chrono::steady_clock::now();

    const auto run = convert({"-j", "1", "-o", output, sources});

    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    expectWordsOf("a.pdf", words[0], words);
    // pdffonts lists the PDF's fonts; the embedded face's PostScript name must be among them.
    const std::string fonts = runProgram({"pdffonts", output + "/a.pdf"}).output;
    EXPECT_NE(fonts.find(embeddedFontPostScriptName), std::string::npos) << fonts;
    if (!memoryCeilingsAreSet())
        return;
    expectWordsOf("b bomb.pdf", words[1], words);
    const std::string bombFonts = runProgram({"pdffonts", output + "/b bomb.pdf"}).output;
    // The bomb's document converts with another face, so that name must be absent.
    EXPECT_EQ(bombFonts.find(embeddedFontPostScriptName), std::string::npos) << bombFonts;
    EXPECT_LT(took, std::chrono::seconds(10)) << "the bomb ran to the child's deadline";
    // No process of the run came near the bomb's size.
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    // 1024 × 1024 kB is 1 GiB, below the bomb's 1400 MiB.
    EXPECT_LT(children.ru_maxrss, 1024 * 1024L) << "kB";
}

TEST_F(ConvertProgram, NamesThatAreNotUtf8KeepTheirBytesAndNeverShareAPdf)
{
    // Latin-1 names from an old archive: "café" and "cafè".
    const std::string acute = std::string("caf") + '\xe9';
    const std::string grave = std::string("caf") + '\xe8';
    const auto first = writeWordDocument(sources + "/" + acute + ".pub", words[0]);
    const auto second = writeWordDocument(sources + "/" + grave + ".pub", words[1]);

    const auto run = convert({"-o", output, first, second});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find(summary(2, 2, 0)), std::string::npos) << run.output;
    // In byte order 0xe8 comes before 0xe9, so the grave name is listed first.
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{grave + ".pdf", acute + ".pdf"}));
    expectWordsOf(acute + ".pdf", words[0], words);
    expectWordsOf(grave + ".pdf", words[1], words);
}

TEST_F(ConvertProgram, ALongNameConvertsAgainReplacingTheFirstPdf)
{
    // 247 bytes with the extension; written under a short name, as our
    // document writer's own temporary would not fit beside so long a one.
    const std::string stem(243, 'n');
    const auto document = sources + "/" + stem + ".pub";
    for (int round : {0, 1}) {
        SCOPED_TRACE(round);
        // Each round writes a fresh document with another word and moves it onto the long name.
        std::filesystem::rename(writeWordDocument(sources + "/short.pub", words[round]), document);

        const auto run = convert({"-o", output, document});

        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        // After the second round there is still one PDF, holding words[1] and not words[0].
        EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{stem + ".pdf"});
        expectWordsOf(stem + ".pdf", words[round], {words[0], words[1]});
    }
}

TEST_F(ConvertProgram, APrinterLockHeldInTheAccountDoesNotHoldUpTheConverter)
{
    // The window's lock in the shared home is not the run's: the run's own
    // lock lives in its private folder on this host.
    ASSERT_TRUE(XdgSettingsStore().write("PrinterLockDeadlineSeconds", "0.5"));
    const auto lock = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Kestrelon/printers.ini.spool-lock";
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // An exclusive flock on the account's spool lock, held until the run has ended.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto document = writeWordDocument(sources + "/report.pub", words[0]);

    const auto run = convert({"-o", output, document});
    ::close(held);

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{"report.pdf"});
}

TEST_F(ConvertProgram, TemporariesThatDeadPrintersLeftAreRemovedWhenARunStarts)
{
    // A leftover named like the converter's temporaries, ".zentrope-" and ".part".
    const auto leftover = writeFile(output + "/.zentrope-Ab12Cd.part", "half a PDF");
    // Both the access and the modification time are set an hour back.
    const std::timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), hourAgo, 0), 0);
    // A file the converter did not make, which must survive the run.
    const auto othersFile = writeFile(output + "/notes.txt", "kept");

    const auto run = convert({"-o", output, writeWordDocument(sources + "/report.pub", words[0])});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Only notes.txt and the new PDF remain: the aged temporary was removed.
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"notes.txt", "report.pdf"}));
}

TEST_F(ConvertProgram, ASummaryThatCannotBeWrittenFailsTheRun)
{
    const auto document = writeWordDocument(sources + "/report.pub", words[0]);

    // sh replaces itself with the converter, whose standard output is redirected to /dev/full,
    // where every write fails with "No space left on device"; "$0" takes the converter's path and
    // "$@" the arguments after it.
    const auto run = runProgram({"env", "-u", "QT_QPA_PLATFORM", "sh", "-c", "exec \"$0\" \"$@\" >/dev/full",
                                 std::string(ZENTROPE_APP_DIR) + "/zentrope-convert", "-o", output, document},
                                ErrorOutput::Apart);

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_NE(run.errors.find("summary cannot be written"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("No space left on device"), std::string::npos) << run.errors;
    // The PDF is still written; only the summary fails.
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{"report.pdf"});
}

TEST_F(ConvertProgram, LinksThatLeadNowhereAreToldForWhatTheyAre)
{
    const auto loop = sources + "/loop.pub";
    // A link to itself, which cannot be resolved.
    std::filesystem::create_symlink(loop, loop);
    const auto dangling = sources + "/dangling.pub";
    // A link to a path that was never created.
    std::filesystem::create_symlink(sources + "/gone.pub", dangling);
    const auto present = writeWordDocument(sources + "/present.pub", words[0]);

    const auto run = convert({"-o", output, loop, dangling, present});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_NE(run.errors.find("\"" + loop + "\" is a loop of symbolic links"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\"" + dangling + "\" is a symbolic link to something that does not exist"), std::string::npos) << run.errors;
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{"present.pdf"});
}

TEST_F(ConvertProgram, ADamagedPictureIsLeftOutAndNamedWithoutTheLibrarysMessages)
{
    using namespace mkpub;
    // A PNG whose header chunk fails its checksum: the image library
    // complains, the picture is left out, the page converts, and the
    // converter's own line names the picture.
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // The length 21 is given because the literal holds NUL bytes, at which a plain C-string copy
    // would stop.
    const std::string header = std::string("\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 21) + "BAD!";
    const std::string damaged = signature + header + std::string(64, '\x55');
    Document document;
    // One page with a text box holding words[0] in Arial and the damaged PNG.
    document.pages.push_back(Page{{TextBox{{1, 1, 6, 1}, {makeParagraph(mkpub::Run{words[0], "Arial", 24})}},
                                   Picture{{1, 3, 2, 2}, PictureFormat::Png, {damaged.begin(), damaged.end()}}}});
    const auto path = sources + "/pictured.pub";
    ASSERT_TRUE(writeDocument(document, path, WriteOptions{}));

    const auto run = convert({"-o", output, path});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // The error output is exactly one line, giving the page, the picture's size in bytes and its
    // type.
    EXPECT_EQ(run.errors, "zentrope-convert: \"" + path + "\" was converted without the pictures of it that cannot be decoded: page 1: a picture of "
                              + std::to_string(damaged.size()) + " bytes (image/png).\n");
    expectWordsOf("pictured.pdf", words[0], {});
}
