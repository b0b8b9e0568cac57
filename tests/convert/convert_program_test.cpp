// zentrope-convert as people run it: the real program, with no display, in
// a private account with the stand-ins registered, over documents that each
// hold a word of their own, so every PDF shows which document it came from.
#include "tests/support/corpus.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace zentrope;
using namespace zentrope::test_support;
using mkpub::Fault;

namespace {

struct ConvertProgram : ::testing::Test {
    ConvertProgram() { registerStandIns(); }
    ~ConvertProgram() override { EXPECT_TRUE(listedPublisherProcesses().empty()) << "a stand-in was left running"; }

    /// Runs the converter with no display server at all.
    static ProgramRun convert(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command {"env", "-u", "QT_QPA_PLATFORM", std::string(ZENTROPE_APP_DIR) + "/zentrope-convert"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProgram(command, ErrorOutput::Apart);
    }

    /// Expects the PDF to hold its own word and none of the others.
    void expectWordsOf(const std::string& pdf, const std::string& word, const std::vector<std::string>& otherWords)
    {
        const std::string text = textOfPdf(output + "/" + pdf);
        EXPECT_NE(text.find(word), std::string::npos) << pdf << " lacks " << word << ":\n" << text;
        for (const auto& other : otherWords)
            if (other != word) {
                EXPECT_EQ(text.find(other), std::string::npos) << pdf << " holds " << other << ":\n" << text;
            }
    }

    static std::string summary(int documents, int converted, int failed)
    {
        return std::to_string(documents) + " documents: " + std::to_string(converted) + " converted, "
            + std::to_string(failed) + " failed";
    }

    const std::string sources = std::filesystem::canonical(makeTemporaryFolder("documents")).string();
    const std::string output = std::filesystem::canonical(makeTemporaryFolder("pdfs")).string();
};

const std::vector<std::string> words {"Amber", "Cobalt", "Saffron", "Viridian", "Crimson", "Ochre", "Indigo", "Umber"};

} // namespace

TEST_F(ConvertProgram, ParallelWorkersGiveEachPdfTheWordsOfItsOwnDocument)
{
    std::vector<std::string> arguments {"-j", "4", "-o", output};
    std::vector<std::string> expectedPdfs;
    for (const auto& word : words) {
        arguments.push_back(writeWordDocument(sources + "/" + word + ".pub", word));
        expectedPdfs.push_back(word + ".pdf");
    }

    const auto run = convert(arguments);

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find(summary(static_cast<int>(words.size()), static_cast<int>(words.size()), 0)), std::string::npos)
        << run.output;
    std::sort(expectedPdfs.begin(), expectedPdfs.end());
    EXPECT_EQ(fileNamesIn(output), expectedPdfs);
    for (const auto& word : words)
        expectWordsOf(word + ".pdf", word, words);
}

TEST_F(ConvertProgram, DocumentsOfOneNameGetNumberedPdfsInArgumentOrder)
{
    // The later argument sorts first, so only the argument order can give
    // the names.
    const auto first = writeWordDocument(sources + "/zeta/report.pub", words[0]);
    const auto second = writeWordDocument(sources + "/alpha/report.pub", words[1]);
    const auto third = writeWordDocument(sources + "/middle/report.pub", words[2]);

    const auto run = convert({"-j", "3", "-o", output, first, second, third});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string> {"report (2).pdf", "report (3).pdf", "report.pdf"}));
    expectWordsOf("report.pdf", words[0], words);
    expectWordsOf("report (2).pdf", words[1], words);
    expectWordsOf("report (3).pdf", words[2], words);
}

TEST_F(ConvertProgram, APdfLeftAtTheTargetIsReplacedByTheNewDocument)
{
    const auto earlier = convert({"-o", output, writeWordDocument(sources + "/old/report.pub", words[0])});
    ASSERT_EQ(earlier.exitStatus, 0) << earlier.errors;
    expectWordsOf("report.pdf", words[0], {});

    const auto run = convert({"-o", output, writeWordDocument(sources + "/new/report.pub", words[1])});

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string> {"report.pdf"});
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

const DamageCase damageCasesOnCorpus[] = {
    {"TruncatedCorpusCopy", Fault::None, "not a Publisher document"},
};

void PrintTo(const DamageCase& damageCase, std::ostream* stream)
{
    *stream << damageCase.name;
}

struct DamagedDocumentArgument : ConvertProgram, ::testing::WithParamInterface<DamageCase> {};

} // namespace

TEST_P(DamagedDocumentArgument, IsNamedWithItsReasonWhileTheOthersConvert)
{
    if (GetParam().fault == Fault::None)
        ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto damagedPath = sources + "/damaged.pub";
    const auto damaged = GetParam().fault == Fault::None
        ? writeTruncatedCopy(corpusDocument("14.0/REG-TST2-pub2010.pub"), damagedPath)
        : writeWordDocument(damagedPath, words[4], GetParam().fault);
    std::vector<std::string> arguments {"-j", "2", "-o", output};
    for (int index : {0, 1})
        arguments.push_back(writeWordDocument(sources + "/" + words[index] + ".pub", words[index]));
    arguments.push_back(damaged);
    for (int index : {2, 3})
        arguments.push_back(writeWordDocument(sources + "/" + words[index] + ".pub", words[index]));

    const auto run = convert(arguments);

    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.exitStatus, -1) << "the program did not end by itself";
    const auto firstLineEnd = run.errors.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << "nothing on the error output";
    EXPECT_EQ(firstLineEnd + 1, run.errors.size()) << "more than one line:\n" << run.errors;
    EXPECT_NE(run.errors.find("\"" + damaged + "\""), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(GetParam().reason), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find(summary(5, 4, 1)), std::string::npos) << run.output;
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string> {words[0] + ".pdf", words[1] + ".pdf", words[2] + ".pdf",
                                                              words[3] + ".pdf"}));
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

struct FolderArgument : ConvertProgram, ::testing::WithParamInterface<FolderCase> {};

} // namespace

TEST_P(FolderArgument, IsSearchedLikeTheAddFolderCommand)
{
    const std::vector<std::string> documents {"top.pub", "upper.PUB", "nested/deeper.Pub", "kept.bak", "nested/also.BAK"};
    std::vector<std::string> stems;
    for (const auto& document : documents) {
        const auto stem = std::filesystem::path(document).stem().string();
        writeWordDocument(sources + "/" + document, stem);
        stems.push_back(stem);
    }
    writeFile(sources + "/notes.txt", "not a document");
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {"-o", output, sources});

    const auto run = convert(arguments);

    EXPECT_EQ(run.exitStatus, 0) << run.errors;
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

    const auto run = convert({"-o", output, missing, present});

    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    EXPECT_NE(run.errors.find("\"" + missing + "\" does not exist"), std::string::npos) << run.errors;
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string> {"present.pdf"});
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
    {"MissingOutputFolder", {"-o", "OUT/absent", "DOC"}, 2, "/absent\" does not exist"},
};

void PrintTo(const RefusalCase& refusalCase, std::ostream* stream)
{
    *stream << refusalCase.name;
}

struct CommandLine : ConvertProgram, ::testing::WithParamInterface<RefusalCase> {};

} // namespace

TEST_P(CommandLine, EndsBeforeConvertingAnything)
{
    const auto document = writeWordDocument(sources + "/document.pub", words[0]);
    std::vector<std::string> arguments;
    for (auto argument : GetParam().arguments) {
        if (argument.starts_with("OUT"))
            argument.replace(0, 3, output);
        else if (argument == "DOC")
            argument = document;
        arguments.push_back(argument);
    }

    const auto run = convert(arguments);

    EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.output << run.errors;
    EXPECT_NE((run.output + run.errors).find(GetParam().told), std::string::npos) << run.output << run.errors;
    EXPECT_TRUE(fileNamesIn(output).empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, CommandLine, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });
