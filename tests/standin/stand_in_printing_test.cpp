// One document through the real stand-ins, with the calls the export run
// makes: a corpus document becomes its PDF; documents that cannot be opened,
// and jobs the printer cannot write, fail with their reasons and write nothing.
#include "export/publisher1.h"
#include "platform/fakes/fake_platform.h"
#include "platform/linux/file_registry.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/pdf_printer_contract.h"
#include "tests/support/corpus.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentrope;
using namespace std::chrono_literals;
using test_support::corpusDocument;
using test_support::runProgram;

namespace {

// A document that cannot be opened and a part of the description it must get.
struct UnopenableDocument {
    // The path handed to OpenPublisherDocument; the expected description must contain it in double
    // quotes.
    std::string path;
    // A fragment looked for anywhere in the description, so "empty" matches any sentence that
    // contains that word.
    const char* reason;
};

struct StandInPrinting : ::testing::Test {
    StandInPrinting()
    {
        // Its ASSERT fails the test but returns only from registerStandIns, so the constructor
        // still goes on to make the output folder.
        test_support::registerStandIns();
        output = test_support::makeTemporaryFolder("out");
    }
    ~StandInPrinting() override { EXPECT_TRUE(test_support::listedPublisherProcesses().empty()); }

    /// The printer's word on the instance's job, waiting as the export run does.
    Result<std::optional<PrintOutcome>> outcomeOf(PublisherApplication& app)
    {
        // Up to 60 waits of one second each, about a minute in all; the loop ends at the first
        // error or the first outcome.
        for (int round = 0; round < 60; ++round) {
            auto heard = app.waitForPrintOutcome(1000ms);
            // !heard is an error from the wait; heard.value() is the optional, which holds a value
            // once the printer has spoken.
            if (!heard || heard.value())
                return heard;
        }
        // An empty optional means sixty waits passed with no outcome; the tests report this as "no
        // word from the printer".
        return std::optional<PrintOutcome>();
    }

    /// Each document fails to open with its description, and nothing is written.
    void expectEachFailsToOpenAndWritesNothing(const std::vector<UnopenableDocument>& cases);

    // Names come in directory order, unsorted; the tests only compare against an empty list or a
    // single name, where order cannot matter.
    std::vector<std::string> filesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Platform below is built from these members; because they are declared earlier, they are
    // constructed before it.
    fakes::FakePlatform fake;
    FileRegistry registry;
    PrinterList printers;
    StandInAutomation automation{{20s, 20s, 10s, 60s}};
    Platform platform{fake.window, fake.dialogs, fake.shell, fake.files, fake.settings,
                      registry,    printers,     automation, fake.clock, fake.random};
    // A folder made fresh for each test, so the empty-folder checks see only what this test's jobs
    // wrote.
    std::string output;
};

// Tests that need any sound document run on a written one and on the corpus's.
struct StandInPrintingAnyDocument : StandInPrinting, ::testing::WithParamInterface<test_support::SoundDocument> {
    // Every call makes a new "sound-N" folder; in the Corpus case it stays empty, because the
    // corpus document is returned in place.
    std::string soundDocument() { return test_support::soundDocumentPath(GetParam(), test_support::makeTemporaryFolder("sound")); }
};

using StandInPrintingOnCorpus = StandInPrinting;

// What pdfinfo and pdftotext must show for one corpus document: the page count, the page size as
// pdfinfo prints it, and words expected in the text.
struct CorpusPdf {
    const char* document;
    int pages;
    const char* pageSize;
    std::vector<std::string> words;
};

} // namespace

TEST_F(StandInPrintingOnCorpus, CorpusDocumentsBecomePdfsWithTheirPagesAndWords)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const CorpusPdf cases[] = {
        {"12.0/fonts.pub", 1, "595.276 x 841.89 pts", {"My", "hovercraft", "is", "full", "of", "eels."}},
        {"14.0/REG-TST2-pub2010.pub", 4, "612 x 792 pts", {"Sample", "test", "aaaa", "bbbb"}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.document);
        // The PDF takes the document's stem, so "12.0/fonts.pub" is printed to output +
        // "/fonts.pdf".
        const auto pdf = output + "/" + std::filesystem::path(expected.document).stem().string() + ".pdf";

        auto app = OpenPublisherDocument(platform, corpusDocument(expected.document));
        ASSERT_TRUE(app.ok()) << app.error().description;
        PrintPDFByAppAndFilename(platform, app.value(), pdf);
        // PrintPDFByAppAndFilename returns nothing to check; a failed step would show up as a
        // dialog message.
        EXPECT_TRUE(fake.dialogs.messages.empty());

        auto outcome = outcomeOf(*app.value());
        ASSERT_TRUE(outcome.ok()) << outcome.error().description;
        ASSERT_TRUE(outcome.value().has_value()) << "the printer gave no word";
        EXPECT_TRUE(outcome.value()->written) << outcome.value()->reason;
        EXPECT_EQ(outcome.value()->path, pdf);
        // The publication has its previous printer back.
        EXPECT_EQ(app.value()->activeDocument().value()->activePrinter().value(), pdfPrinterName);
        // Quitting leaves no listed instance behind for the fixture's teardown check.
        EXPECT_TRUE(app.value()->quit().ok());

        const auto info = runProgram({"pdfinfo", pdf});
        ASSERT_EQ(info.exitStatus, 0) << info.output;
        // The padding and trailing newline make the count match whole, so an expected 4 cannot
        // match a line reading 40.
        EXPECT_NE(info.output.find("Pages:           " + std::to_string(expected.pages) + "\n"), std::string::npos) << info.output;
        // No newline here: the size is matched as the start of the text after the label, and
        // whatever follows it on the line is ignored.
        EXPECT_NE(info.output.find("Page size:       " + std::string(expected.pageSize)), std::string::npos) << info.output;
        const auto text = runProgram({"pdftotext", pdf, "-"});
        // Each word is a substring search over the whole extracted text, so line breaks between
        // words do not matter.
        for (const auto& word : expected.words)
            EXPECT_NE(text.output.find(word), std::string::npos) << word << " missing from:\n" << text.output;
    }
}

TEST_P(StandInPrintingAnyDocument, TheTargetIsFixedWhenTheJobIsSpooled)
{
    ZENTROPE_SKIP_CORPUS_CASE_WITHOUT_CORPUS();
    auto app = OpenPublisherDocument(platform, soundDocument());
    ASSERT_TRUE(app.ok()) << app.error().description;
    // Spools a job for first.pdf; the registry change below is made only after this call returns.
    PrintPDFByAppAndFilename(platform, app.value(), output + "/first.pdf");
    // The values for the next document arrive while the job is rendered.
    auto key = registry.createKey(pdfPrinterRegistryKey);
    // Rewrites the output-file value to second.pdf after spooling; the job already spooled must
    // still go to first.pdf.
    ASSERT_TRUE(registry.setStringValue(key.value(), outputFileValue, output + "/second.pdf"));

    auto outcome = outcomeOf(*app.value());
    ASSERT_TRUE(outcome.ok() && outcome.value()) << "no word from the printer";
    EXPECT_TRUE(outcome.value()->written) << outcome.value()->reason;
    EXPECT_EQ(outcome.value()->path, output + "/first.pdf");
    // Only first.pdf exists: the changed value neither moved the job nor produced a second file.
    EXPECT_EQ(filesIn(output), std::vector<std::string>{"first.pdf"});
}

TEST_P(StandInPrintingAnyDocument, JobsThePrinterCannotWriteFailWithTheReasonAndWriteNothing)
{
    ZENTROPE_SKIP_CORPUS_CASE_WITHOUT_CORPUS();
    const std::string document = soundDocument();
    struct Case {
        const char* name;
        const char* bypassSaveAs;
        std::string outputFile;
        const char* printer; ///< the publication's printer during PrintOut
        const char* reason;
    };
    // Installs a second printer so that the third case can make it the publication's printer.
    ASSERT_TRUE(printers.install("Office Printer", "LPT1:"));
    const Case cases[] = {
        {"a file name would have to be asked for", "0", output + "/a.pdf", pdfPrinterName, "BypassSaveAs is not \"1\""},
        {"a relative target", "1", "a.pdf", pdfPrinterName, "must be a full path"},
        {"another printer", "1", output + "/a.pdf", "Office Printer", "\"Office Printer\" cannot print here"},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        // The instance is driven through automation directly, not through OpenPublisherDocument,
        // so each case can set the registry values and the printer itself before printOut.
        auto app = automation.createObject(publisherProgId);
        ASSERT_TRUE(app.ok()) << app.error().description;
        ASSERT_TRUE(app.value()->open(document, false, true, 1));
        auto key = registry.createKey(pdfPrinterRegistryKey).value();
        // Written for each case, so each case sees only its own output file and BypassSaveAs
        // value.
        ASSERT_TRUE(registry.setStringValue(key, outputFileValue, scenario.outputFile));
        ASSERT_TRUE(registry.setStringValue(key, bypassSaveAsValue, scenario.bypassSaveAs));
        auto publication = app.value()->activeDocument();
        ASSERT_TRUE(publication.ok());
        ASSERT_TRUE(publication.value()->setActivePrinter(scenario.printer));
        // printOut itself succeeds in every case; the refusal arrives only through the printer's
        // outcome.
        ASSERT_TRUE(publication.value()->printOut(-1, -1, "", -1, true));

        auto outcome = outcomeOf(*app.value());
        ASSERT_TRUE(outcome.ok() && outcome.value()) << "no word from the printer";
        EXPECT_FALSE(outcome.value()->written);
        EXPECT_NE(outcome.value()->reason.find(scenario.reason), std::string::npos) << outcome.value()->reason;
        // Checked after every case; because all cases share one output folder, a file from any
        // earlier case would also fail this check.
        EXPECT_TRUE(filesIn(output).empty());
    }
    // A printer that is not installed is refused already by setActivePrinter, before any job
    // exists, with this exact message.
    auto app = automation.createObject(publisherProgId).value();
    ASSERT_TRUE(app->open(document, false, true, 1));
    auto missing = app->activeDocument().value()->setActivePrinter("No Such Printer");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().description, "The printer \"No Such Printer\" is not installed.");
}

// Each case's open must fail, with the description quoting the path and holding the reason; the
// export run's print call is then made with a null application, and exactly four dialog messages
// are expected.
void StandInPrinting::expectEachFailsToOpenAndWritesNothing(const std::vector<UnopenableDocument>& cases)
{
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.path);
        auto app = OpenPublisherDocument(platform, scenario.path);
        ASSERT_FALSE(app.ok());
        EXPECT_NE(app.error().description.find("\"" + scenario.path + "\""), std::string::npos) << app.error().description;
        EXPECT_NE(app.error().description.find(scenario.reason), std::string::npos) << app.error().description;
        // Printing through the reference the caller still holds fails step by step.
        PrintPDFByAppAndFilename(platform, nullptr, output + "/x.pdf");
        EXPECT_EQ(fake.dialogs.messages.size(), 4u);
        // Cleared so that the next case's count starts from zero.
        fake.dialogs.messages.clear();
    }
    // Checked once after all cases, over the shared output folder.
    EXPECT_TRUE(filesIn(output).empty());
}

TEST_F(StandInPrinting, DocumentsThatCannotBeOpenedFailWithTheirDescriptionAndWriteNothing)
{
    const auto folder = test_support::makeTemporaryFolder("documents");
    // A named pipe: a reading open would wait for a writer, so it has to be refused as not a
    // regular file.
    ASSERT_EQ(mkfifo((folder + "/pipe.pub").c_str(), 0600), 0);
    // Covers plain text, an empty file, a written document cut to half its size, one written
    // without its page list, a folder, a pipe, a character device and a missing path.
    expectEachFailsToOpenAndWritesNothing({
        {test_support::writeFile(folder + "/letter.pub", "Dear reader, plain text.\n"), "not a Publisher document"},
        {test_support::writeFile(folder + "/empty.pub", ""), "empty"},
        {test_support::writeTruncatedCopy(test_support::writeWordDocument(folder + "/whole.pub", "whole"), folder + "/cut.pub"),
         "not a Publisher document"},
        {test_support::writeWordDocument(folder + "/no-page-list.pub", "unlisted", mkpub::Fault::NoPageList), "no page"},
        {folder, "folder"},
        {folder + "/pipe.pub", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {folder + "/absent.pub", "does not exist"},
    });
}

TEST_F(StandInPrintingOnCorpus, DocumentsThatCannotBeOpenedFailWithTheirDescriptionAndWriteNothing)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto folder = test_support::makeTemporaryFolder("documents");
    // Keeps only the first keptBytes bytes; the buffer starts as zero bytes, so the gcount check
    // catches a source shorter than the cut, which would otherwise be padded with zeros.
    const auto cutCopy = [&](const char* document, std::size_t keptBytes, const std::string& path) {
        std::ifstream whole(corpusDocument(document), std::ios::binary);
        std::string bytes(keptBytes, '\0');
        whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(whole.gcount(), static_cast<std::streamsize>(keptBytes));
        return test_support::writeFile(path, bytes);
    };
    expectEachFailsToOpenAndWritesNothing({
        {corpusDocument("1.0/CALEND1.PUB"), "version is not supported"},
        {cutCopy("14.0/REG-TST2-pub2010.pub", 4096, folder + "/cut.pub"), "not a Publisher document"},
        // Cut after its page table: the table of streams, kept at the end, is gone.
        {cutCopy("14.0/metadata.pub", 14080, folder + "/cut-empty.pub"), "not a Publisher document"},
    });
}

TEST_P(StandInPrintingAnyDocument, AnUnreadableDocumentFailsForAnUnprivilegedUser)
{
    ZENTROPE_SKIP_CORPUS_CASE_WITHOUT_CORPUS();
    // Root reads every file, so the open runs as nobody when the tests run as root.
    const bool asRoot = geteuid() == 0;
    const auto home = test_support::makeTemporaryFolder("nobody");
    const auto document = home + "/secret.pub";
    // Copied into the temporary home, so that when running as root it can be handed over together
    // with the rest of that folder.
    std::filesystem::copy_file(soundDocument(), document);
    // Mode 0 removes every permission, including the owner's permission to read.
    ASSERT_EQ(chmod(document.c_str(), 0), 0);
    std::vector<std::string> asUser;
    if (asRoot) {
        // lchown changes each entry itself, not a symlink's target; the home folder is changed on
        // its own below, because the recursive iterator lists only what lies under it.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
        // setpriv runs the rest of the command as nobody with no supplementary groups; env points
        // HOME and the XDG folders at the prepared home, so the set-up and the probe both work
        // there.
        asUser = {"setpriv",
                  "--reuid=nobody",
                  "--regid=nogroup",
                  "--clear-groups",
                  "env",
                  "HOME=" + home,
                  "XDG_CONFIG_HOME=" + home + "/.config",
                  "XDG_CACHE_HOME=" + home + "/.cache"};
    } else {
        // Without root the file's mode already denies this user, so only the environment is
        // changed.
        asUser = {"env", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "XDG_CACHE_HOME=" + home + "/.cache"};
    }
    // Prepends the user prefix to each command, so the set-up and the probe run as the same user
    // with the same folders.
    auto command = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), asUser.begin(), asUser.end());
        return runProgram(arguments);
    };
    const auto setup = command({std::string(ZENTROPE_APP_DIR) + "/zentrope-setup"});
    ASSERT_EQ(setup.exitStatus, 0) << setup.output;
    const auto probe = command({ZENTROPE_OPEN_PROBE, document});
    EXPECT_EQ(probe.exitStatus, 1) << probe.output;
    // The last line is the probe's; Qt may warn before it.
    const std::string expected = "\"" + document + "\" cannot be opened: permission to read it is denied.\n";
    // Guards the substr below: a shorter output would make the start position wrap around and
    // substr throw.
    ASSERT_GE(probe.output.size(), expected.size()) << probe.output;
    EXPECT_EQ(probe.output.substr(probe.output.size() - expected.size()), expected) << probe.output;
}

// One value per instantiation; the name function names the parameter, giving for example
// Written/StandInPrintingAnyDocument.TheTargetIsFixedWhenTheJobIsSpooled/Written.
INSTANTIATE_TEST_SUITE_P(Written, StandInPrintingAnyDocument, ::testing::Values(test_support::SoundDocument::Written),
                         [](const auto& info) { return test_support::instantiationNameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(OnCorpus, StandInPrintingAnyDocument, ::testing::Values(test_support::SoundDocument::Corpus),
                         [](const auto& info) { return test_support::instantiationNameOf(info.param); });
