// The export run end to end: the real window offscreen, the real Publisher
// stand-in and PDF printer, the real per-user files; only the dialogs and
// the desktop shell are fakes. Documents are added and exported by clicking,
// as a user would, into a temporary folder.
#include "platform/linux/qt_main_window.h"

#include "export/output_names.h"
#include "mkpub/samples.h"
#include "platform/fakes/fake_controls.h"
#include "platform/fakes/fake_services.h"
#include "platform/linux/file_registry.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/qt_clock.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/linux/xdg_settings_store.h"
#include "shell/form1.h"
#include "core/paths.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zentrope;
using namespace zentrope::test_support;
using render::testing::factsOf;

namespace {

// Fixture that builds the whole window on real platform services. Members are constructed in
// declaration order, so the temporary folders, window, fakes and services all exist before
// `platform` takes references to them, and `form` comes last; reordering the fields would hand
// Platform or Form1 objects that are not yet built. The constructor body runs only after all of
// them exist.
struct WindowExport : ::testing::Test {
    WindowExport()
    {
        // Called first in the body, before the form loads and before any document is added.
        registerStandIns();
        shell.application = ZENTROPE_APP_DIR;
        window.setEvents(&form);
        form.load();
        window.show();
        // Points every export of the test at the temporary `output` folder, which the checks below
        // then list and read.
        window.outputFolderBox()->setText(QString::fromStdString(output));
        // Records every value the progress bar named "ProgressBar1" takes, so a test can compare
        // the whole sequence of a run and not just its final state.
        QObject::connect(window.findChild<QProgressBar*>("ProgressBar1"), &QProgressBar::valueChanged,
                         [this](int value) { progressValues.push_back(value); });
    }
    // Checked in the destructor, so it runs after every test body, including one that failed
    // early; EXPECT rather than ASSERT because a destructor cannot return early.
    ~WindowExport() override { EXPECT_TRUE(listedPublisherProcesses().empty()) << "a stand-in was left running"; }

    /// Adds one document through the add-files command.
    void add(const std::string& path)
    {
        // The chosen files are queued as a folder and a list of names, e.g. "/tmp/d/first.pub"
        // becomes {"/tmp/d", {"first.pub"}}.
        const std::filesystem::path document(path);
        dialogs.chosenFiles.push_back({document.parent_path().string(), {document.filename().string()}});
        // The entry must be queued before the click, because the click is what consumes it.
        QTest::mouseClick(window.pushButton(PushButton::AddFiles), Qt::LeftButton);
    }

    void clickStart() { QTest::mouseClick(window.pushButton(PushButton::StartExport), Qt::LeftButton); }

    /// The messages shown since `first`, by their text.
    std::vector<std::string> messagesFrom(std::size_t first) const
    {
        std::vector<std::string> texts;
        // Starting at `first` lets a test ignore messages shown by earlier steps; a `first` at or
        // past the end gives an empty list.
        for (std::size_t index = first; index < dialogs.messages.size(); ++index)
            texts.push_back(dialogs.messages[index].text);
        return texts;
    }

    /// Expects the PDF in the output folder to hold `word` and none of `others`.
    void expectWordsOf(const std::string& pdf, const std::string& word, const std::vector<std::string>& others)
    {
        const std::string text = textOfPdf(output + "/" + pdf);
        EXPECT_NE(text.find(word), std::string::npos) << pdf << " lacks " << word << ":\n" << text;
        // `word` itself is skipped, so callers can pass the whole `words` list as `others`.
        for (const auto& other : others)
            if (other != word) {
                EXPECT_EQ(text.find(other), std::string::npos) << pdf << " holds " << other << ":\n" << text;
            }
    }

    /// Expects the run to have ended as it should: the progress bar back at
    /// its rest, the normal pointer.
    void expectWindowAtRest()
    {
        // A progress value of 0 and the text "Progress Bar" are what the bar shows when no run is
        // going.
        EXPECT_EQ(window.progressValue(), 0);
        EXPECT_EQ(window.progressText(), "Progress Bar");
        EXPECT_EQ(window.pointer(), MousePointer::Default);
    }

    // Canonical paths hold no symbolic links, and paths built from them appear verbatim in the
    // expected message texts.
    const std::string sources = std::filesystem::canonical(makeTemporaryFolder("documents")).string();
    const std::string output = std::filesystem::canonical(makeTemporaryFolder("pdfs")).string();
    std::vector<int> progressValues;

    QtMainWindow window;
    fakes::FakeDialogs dialogs;
    fakes::FakeShell shell;
    PosixFileSystem files;
    XdgSettingsStore settings;
    FileRegistry registry;
    PrinterList printers;
    // The deadlines and memory ceiling are read from `settings` here, once, when the fixture is
    // built; a setting written after construction has no effect on this fixture.
    StandInAutomation automation{deadlinesFromSettings(settings), memoryCeilingFromSettings(settings)};
    QtClock clock;
    fakes::FakeRandom random;
    // Holds references to the members declared above it, so it must stay declared after all of
    // them.
    Platform platform{window, dialogs, shell, files, settings, registry, printers, automation, clock, random};
    Form1 form{platform};
};

// words[0] and words[1] go into documents that must convert, and words[3] into the document
// expected to fail, so expectWordsOf can show which document each PDF came from.
const std::vector<std::string> words{"Amber", "Cobalt", "Saffron", "Viridian"};

std::string pdfNameOf(const std::string& document)
{
    // Output name from the document's file name alone, e.g. first.pub gives first.pdf, as the
    // checks below expect.
    return OutputFileName(FileNameFromPath(document));
}

} // namespace

using WindowExportOnCorpus = WindowExport;

TEST_F(WindowExportOnCorpus, CorpusDocumentsBecomePdfsWithTheirPages)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const std::vector<std::string> documents{"12.0/fonts.pub", "14.0/REG-TST2-pub2010.pub",
                                             "12.0/REG-TXT1-pub97-to-pub2007-with-pub2007.pub"};
    for (const auto& document : documents)
        add(corpusDocument(document));
    // One row per add, so a failed add stops the test before the export runs.
    ASSERT_EQ(window.fileList().count(), static_cast<int>(documents.size()));

    clickStart();

    EXPECT_EQ(messagesFrom(0), std::vector<std::string>{"Done."});
    expectWindowAtRest();
    std::vector<int> expectedProgress;
    // One value per finished document, by integer division: with 3 documents 1*100/3=33,
    // 2*100/3=66 and 3*100/3=100.
    for (std::size_t position = 1; position <= documents.size(); ++position)
        expectedProgress.push_back(static_cast<int>(position * 100 / documents.size()));
    // The final 0 is the bar returning to rest after the run.
    expectedProgress.push_back(0);
    EXPECT_EQ(progressValues, expectedProgress);
    for (const auto& document : documents) {
        SCOPED_TRACE(document);
        const std::filesystem::path relative(document);
        // The reference PDF sits under reference/ in the same version folder as its source, e.g.
        // reference/12.0/<pdf name> for 12.0/fonts.pub.
        const auto reference
            = test_support::corpusDirectory() + "/reference/" + relative.parent_path().string() + "/" + pdfNameOf(document);
        const int pages = factsOf(output + "/" + pdfNameOf(document)).pages;
        EXPECT_GT(pages, 0) << "no readable PDF";
        // Only page counts are compared with the reference, not the text.
        EXPECT_EQ(pages, factsOf(reference).pages);
    }
}

namespace {

struct DamageCase {
    const char* name;
    // The fault also decides how the damaged document is produced in the test below.
    mkpub::Fault fault; // Fault::None: a truncated copy of a corpus document
};

const DamageCase damageCases[] = {
    {"WrittenWithAFault", mkpub::Fault::TruncatedContents},
};

// Kept apart from damageCases so the corpus case is instantiated under the OnCorpus name.
const DamageCase damageCasesOnCorpus[] = {
    {"TruncatedCorpusCopy", mkpub::Fault::None},
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const DamageCase& damageCase, std::ostream* stream)
{
    *stream << damageCase.name;
}

struct DamagedDocumentInTheList : WindowExport, ::testing::WithParamInterface<DamageCase> { };

} // namespace

TEST_P(DamagedDocumentInTheList, IsReportedOnceWhileTheOthersConvert)
{
    // Fault::None marks the corpus-copy case, the only one that needs the corpus.
    if (GetParam().fault == mkpub::Fault::None)
        ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto damagedPath = sources + "/damaged.pub";
    // Both branches write to the same damagedPath, so the checks below do not depend on which case
    // runs.
    const auto damaged = GetParam().fault == mkpub::Fault::None
        ? writeTruncatedCopy(corpusDocument("14.0/REG-TST2-pub2010.pub"), damagedPath)
        : writeWordDocument(damagedPath, words[3], GetParam().fault);
    add(writeWordDocument(sources + "/first.pub", words[0]));
    add(damaged);
    add(writeWordDocument(sources + "/last.pub", words[1]));

    clickStart();

    // Exactly two messages: one error for the damaged document and the final "Done.", so the error
    // is reported once and nothing else fails.
    ASSERT_EQ(dialogs.messages.size(), 2u) << ::testing::PrintToString(messagesFrom(0));
    EXPECT_EQ(dialogs.messages[0].title, "Application Error");
    // The error must name the damaged file by its full path in double quotes.
    EXPECT_NE(dialogs.messages[0].text.find("\"" + damaged + "\""), std::string::npos) << dialogs.messages[0].text;
    EXPECT_EQ(dialogs.messages[1].text, "Done.");
    expectWindowAtRest();
    // No PDF is expected for damaged.pub, while the documents before and after it still convert.
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"first.pdf", "last.pdf"}));
    expectWordsOf("first.pdf", words[0], words);
    expectWordsOf("last.pdf", words[1], words);
}

// The window's limits come from its settings, read when the window's
// automation is made: the setting is written before the fixture is built,
// and emptied (its default again) after.
class SettingWrittenFirst {
public:
    // Writes through its own XdgSettingsStore, separate from the fixture's store, which reads the
    // value later.
    SettingWrittenFirst(std::string key, const std::string& value) : m_key(std::move(key))
    {
        EXPECT_TRUE(XdgSettingsStore().write(m_key, value));
    }
    // Writing "" puts the setting back to its default, so the limit does not leak into later
    // tests.
    ~SettingWrittenFirst() { EXPECT_TRUE(XdgSettingsStore().write(m_key, "")); }

private:
    std::string m_key;
};

// SettingWrittenFirst is listed first, so it is constructed before WindowExport reads the
// settings, and destroyed after WindowExport.
struct WindowExportWithATimeLimit : SettingWrittenFirst, WindowExport {
    // A 2 s limit; the expected message below repeats this value.
    WindowExportWithATimeLimit() : SettingWrittenFirst("DocumentTimeLimitSeconds", "2") { }
};

struct WindowExportWithAMemoryCeiling : SettingWrittenFirst, WindowExport {
    // 200 MB lies below the 256 MB the picture bomb needs once decoded.
    WindowExportWithAMemoryCeiling() : SettingWrittenFirst("InstanceMemoryMegabytes", "200") { }
};

// A document that never ends is stopped at the time limit and named, and
// the run goes on with the next document.
TEST_F(WindowExportWithATimeLimit, ADocumentPastTheLimitIsStoppedAndNamedAndTheRunGoesOn)
{
    // Uses the program named ZENTROPE_SLOW_PUBLISHER for this test's Publisher instances.
    registerPublisherProgram(ZENTROPE_SLOW_PUBLISHER);
    const auto slow = writeWordDocument(sources + "/slow.pub", words[3]);
    add(writeWordDocument(sources + "/first.pub", words[0]));
    add(slow);
    add(writeWordDocument(sources + "/last.pub", words[1]));

    clickStart();

    ASSERT_EQ(dialogs.messages.size(), 2u) << ::testing::PrintToString(messagesFrom(0));
    EXPECT_EQ(dialogs.messages[0].title, "Application Error");
    EXPECT_NE(dialogs.messages[0].text.find("\"" + slow + "\" was stopped: it took longer than 2 s, the time limit for one document"),
              std::string::npos)
        << dialogs.messages[0].text;
    EXPECT_EQ(dialogs.messages[1].text, "Done.");
    expectWindowAtRest();
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"first.pdf", "last.pdf"}));
    // Only last.pdf's text is checked here; first.pdf is checked only for its presence in the file
    // list above.
    expectWordsOf("last.pdf", words[1], words);
}

// A document whose picture needs more memory than the ceiling fails with
// that reason, and a fresh instance converts the next document.
TEST_F(WindowExportWithAMemoryCeiling, ADocumentNeedingMoreIsReportedAndTheRunGoesOn)
{
    // Without a ceiling the bomb could not fail for lack of memory, so the test is skipped.
    if (!memoryCeilingsAreSet())
        GTEST_SKIP() << "a sanitizer build sets no memory ceiling";
    const auto bomb = writePictureBombDocument(sources + "/bomb.pub", words[3]);
    add(writeWordDocument(sources + "/first.pub", words[0]));
    add(bomb);
    add(writeWordDocument(sources + "/last.pub", words[1]));

    clickStart();

    // The instance ends while it prints: each step of the document that
    // needed it (restoring the printer, waiting for the PDF, quitting)
    // reports, each with the reason.
    ASSERT_GE(dialogs.messages.size(), 2u) << ::testing::PrintToString(messagesFrom(0));
    // Every message but the last must be an error naming the bomb; index + 1 < size leaves out the
    // final "Done.", and the number of errors is not fixed.
    for (std::size_t index = 0; index + 1 < dialogs.messages.size(); ++index) {
        EXPECT_EQ(dialogs.messages[index].title, "Application Error");
        EXPECT_NE(dialogs.messages[index].text.find("\"" + bomb + "\" needs more than 200 MB of memory"), std::string::npos)
            << dialogs.messages[index].text;
    }
    EXPECT_EQ(dialogs.messages.back().text, "Done.");
    expectWindowAtRest();
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"first.pdf", "last.pdf"}));
    // last.pdf proves the run went on after the failure, since the bomb came before last.pub in
    // the list.
    expectWordsOf("last.pdf", words[1], words);
}

// Each case's name becomes the test name, after the Damage/ prefix.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedDocumentInTheList, ::testing::ValuesIn(damageCases),
                         [](const auto& info) { return std::string(info.param.name); });
// The OnCorpus instantiation name labels its cases "corpus".
INSTANTIATE_TEST_SUITE_P(OnCorpus, DamagedDocumentInTheList, ::testing::ValuesIn(damageCasesOnCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowExport, APdfLeftByAnEarlierRunIsReplacedByTheNewDocument)
{
    add(writeWordDocument(sources + "/old/report.pub", words[0]));
    clickStart();
    // ASSERT because the second run relies on the first having finished cleanly.
    ASSERT_EQ(messagesFrom(0), std::vector<std::string>{"Done."});
    expectWordsOf("report.pdf", words[0], {});

    // Clearing the list makes the second run export only the new document.
    QTest::mouseClick(window.pushButton(PushButton::ClearList), Qt::LeftButton);
    add(writeWordDocument(sources + "/new/report.pub", words[1]));
    clickStart();

    // Index 1 skips the first run's "Done.".
    EXPECT_EQ(messagesFrom(1), std::vector<std::string>{"Done."});
    // A single file: the old report.pdf is replaced, not kept beside a numbered "report (2).pdf".
    EXPECT_EQ(fileNamesIn(output), std::vector<std::string>{"report.pdf"});
    expectWordsOf("report.pdf", words[1], {words[0]});
}

TEST_F(WindowExport, DocumentsOfOneNameGetNumberedPdfsInListOrder)
{
    // The later document's folder sorts first, so only the list order can
    // give the names.
    add(writeWordDocument(sources + "/zeta/report.pub", words[0]));
    // Added second, so its PDF gets the number even though "alpha" sorts before "zeta".
    add(writeWordDocument(sources + "/alpha/report.pub", words[1]));

    clickStart();

    EXPECT_EQ(messagesFrom(0), std::vector<std::string>{"Done."});
    // fileNamesIn sorts, and ' ' (0x20) comes before '.' (0x2E), so "report (2).pdf" lists before
    // "report.pdf".
    EXPECT_EQ(fileNamesIn(output), (std::vector<std::string>{"report (2).pdf", "report.pdf"}));
    // The first document added, from zeta, keeps the plain name.
    expectWordsOf("report.pdf", words[0], words);
    expectWordsOf("report (2).pdf", words[1], words);
}

TEST_F(WindowExport, BundledSamplesLoadAndBecomeTheirPdfs)
{
    // Queued before the click, which asks whether to open the samples folder.
    dialogs.messageAnswers.push_back(MessageAnswer::No); // do not open the samples folder
    QTest::mouseClick(window.pushButton(PushButton::LoadSamples), Qt::LeftButton);
    const auto samples = mkpub::sampleDocuments();
    ASSERT_EQ(window.fileList().count(), static_cast<int>(samples.size()));
    // Loading the samples shows a message before the run starts, so the run's messages are counted
    // from here.
    const auto shownBeforeStart = dialogs.messages.size();

    clickStart();

    EXPECT_EQ(messagesFrom(shownBeforeStart), std::vector<std::string>{"Done."});
    // The No answer means the shell opened nothing.
    EXPECT_TRUE(shell.opened.empty());
    std::vector<std::string> expectedPdfs;
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.fileName);
        expectedPdfs.push_back(pdfNameOf(sample.fileName));
        EXPECT_EQ(factsOf(output + "/" + pdfNameOf(sample.fileName)).pages, static_cast<int>(sample.document.pages.size()));
    }
    // Sorted to match fileNamesIn, which returns its names sorted.
    std::sort(expectedPdfs.begin(), expectedPdfs.end());
    EXPECT_EQ(fileNamesIn(output), expectedPdfs);
}
