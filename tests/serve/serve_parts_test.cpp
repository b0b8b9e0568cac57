// The parts of the service on fakes: uploads into a request's folder, the
// ZIP archive, the metrics, the queue of conversions and the answers.
#include "convert/conversion_queue.h"
#include "platform/fakes/fake_platform.h"
#include "serve/conversion_answer.h"
#include "serve/http_status.h"
#include "serve/service_metrics.h"
#include "serve/uploads.h"
#include "serve/zip_archive.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace zentrope;
using namespace zentrope::test_support;

namespace {

// The bytes that every accepted upload in these tests starts with. Anything else, such as plain
// text, is refused as not a Publisher document.
const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// Reads a whole file as bytes. A file that cannot be opened gives an empty string.
std::string contentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Each test gets a fresh RequestFolder inside a new temporary folder.
struct Uploading : ::testing::Test {
    std::unique_ptr<RequestFolder> folder = RequestFolder::create(makeTemporaryFolder("requests")).value();

    // The refusals below show the default limits mean at most 100 bytes per file and at most 3
    // documents.
    Result<std::vector<Upload>> receive(const std::vector<std::pair<std::string, std::string>>& files, UploadLimits limits = {100, 3})
    {
        UploadReceiver receiver(*folder, limits);
        for (const auto& [name, contents] : files) {
            // The true marks a file part; a form field is begun with false instead.
            receiver.beginPart(name, true);
            // In pieces, as a body arrives.
            for (std::size_t at = 0; at < contents.size(); at += 3)
                receiver.receive(contents.data() + at, std::min<std::size_t>(3, contents.size() - at));
        }
        // finish gives either the stored uploads or an error whose number is the HTTP status.
        return receiver.finish();
    }
};

// Files are stored as 1.pub, 2.pub in order of arrival, whatever the client called them. The
// client's name is kept apart, cut to its last component.
TEST_F(Uploading, StoresEachDocumentUnderANumberOfOursAndKeepsItsNameApart)
{
    auto uploads = receive({{"../../evil.pub", signature + "first"}, {"C:\\docs\\b.pub", signature + "second"}});

    ASSERT_TRUE(uploads.ok()) << uploads.error().description;
    ASSERT_EQ(uploads.value().size(), 2U);
    EXPECT_EQ(uploads.value()[0].name, "evil.pub");
    EXPECT_EQ(uploads.value()[1].name, "b.pub");
    EXPECT_EQ(uploads.value()[0].path, folder->path() + "/1.pub");
    EXPECT_EQ(uploads.value()[1].path, folder->path() + "/2.pub");
    EXPECT_EQ(contentsOf(uploads.value()[0].path), signature + "first");
    EXPECT_EQ(contentsOf(uploads.value()[1].path), signature + "second");
    // This is where "../../evil.pub" would land if the client's name were used as a path.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder->path()).parent_path().parent_path() / "evil.pub"));
}

// The field part, with an empty name and false, is neither stored nor counted, so only one upload
// comes back.
TEST_F(Uploading, FormFieldsAreNotDocuments)
{
    UploadReceiver receiver(*folder, {100, 3});
    receiver.beginPart("", false);
    receiver.receive("a field", 7);
    receiver.beginPart("a.pub", true);
    receiver.receive(signature.data(), signature.size());
    auto uploads = receiver.finish();
    ASSERT_TRUE(uploads.ok()) << uploads.error().description;
    EXPECT_EQ(uploads.value().size(), 1U);
}

struct RefusedUpload {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    int status;
    const char* said;
};

// The check is on content, not on the .pub suffix, and an empty file is refused as the wrong media
// type. big.pub is 8 + 100 = 108 bytes, past the 100-byte limit. Four files exceed the limit of
// three.
const RefusedUpload refusedUploads[] = {
    {"NoDocument", {}, http_status::badRequest, "holds no document"},
    {"TextFile",
     {{"notes.txt", "Just some words, not a document."}},
     http_status::unsupportedMediaType,
     "\"notes.txt\" is not a Publisher document"},
    {"TextFileNamedLikeADocument", {{"a.pub", signature}, {"b.pub", "plain text"}}, http_status::unsupportedMediaType, "\"b.pub\""},
    {"ShorterThanTheSignature", {{"tiny.pub", "\xD0\xCF"}}, http_status::unsupportedMediaType, "\"tiny.pub\""},
    {"EmptyFile", {{"empty.pub", ""}}, http_status::unsupportedMediaType, "\"empty.pub\""},
    {"FileTooLarge",
     {{"big.pub", signature + std::string(100, 'x')}},
     http_status::payloadTooLarge,
     "\"big.pub\" is larger than the 100 bytes"},
    {"TooManyFiles",
     {{"1.pub", signature}, {"2.pub", signature}, {"3.pub", signature}, {"4.pub", signature}},
     http_status::payloadTooLarge,
     "at most 3 documents"},
};

void PrintTo(const RefusedUpload& refused, std::ostream* stream)
{
    *stream << refused.name;
}

// Joins the fixture to the parameters so receive and its limits are reused.
class UploadRefusal : public Uploading, public ::testing::WithParamInterface<RefusedUpload> { };

TEST_P(UploadRefusal, NamesTheFileAndGivesItsStatus)
{
    auto uploads = receive(GetParam().files);
    ASSERT_FALSE(uploads.ok());
    EXPECT_EQ(uploads.error().number, GetParam().status);
    EXPECT_NE(uploads.error().description.find(GetParam().said), std::string::npos) << uploads.error().description;
}

INSTANTIATE_TEST_SUITE_P(Cases, UploadRefusal, ::testing::ValuesIn(refusedUploads),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything inside the folder goes with it once its owner leaves the scope, and the parent is
// left empty.
TEST(RequestFolders, GoWithEverythingInThemWhenTheRequestEnds)
{
    const auto parent = makeTemporaryFolder("parent");
    std::string path;
    {
        auto folder = RequestFolder::create(parent);
        ASSERT_TRUE(folder.ok()) << folder.error().description;
        path = folder.value()->path();
        writeFile(folder.value()->file("1.pub"), "document");
        writeFile(folder.value()->file("1.pdf"), "pdf");
        // Masking with perms::all leaves only the permission bits, which must be exactly read,
        // write and search for the owner.
        EXPECT_EQ((std::filesystem::status(path).permissions() & std::filesystem::perms::all), std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(parent));
}

// What Python's zipfile, a reader of our own neither, finds in an archive:
// each entry's name and contents, after checking every CRC.
std::string listedByPython(const std::string& archive)
{
    // testzip returns None only when every entry's CRC matches. Otherwise the assert fails and the
    // exit status is nonzero. Each entry prints as name=contents, with bad UTF-8 replaced rather
    // than raising.
    const std::string script = "import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "assert z.testzip() is None\n"
                               "for i in z.infolist(): print(i.filename + '=' + z.read(i).decode('utf-8', 'replace'))\n";
    const auto run = runProgram({"python3", "-c", script, archive});
    // A "failed: " prefix makes any comparison fail while still showing the output.
    return run.exitStatus == 0 ? run.output : "failed: " + run.output;
}

TEST(ZipArchives, HoldTheirFilesAndTextsWithUtf8Names)
{
    const auto folder = makeTemporaryFolder("zip");
    const auto source = writeFile(folder + "/source.pdf", "%PDF-1.4 pages");
    const auto path = folder + "/out.zip";
    auto archive = ZipArchive::create(path);
    ASSERT_TRUE(archive.ok()) << archive.error().description;
    ASSERT_TRUE(archive.value()->addFile("Caf\xC3\xA9 (2).pdf", source));
    ASSERT_TRUE(archive.value()->addText("manifest.jsonl", "{\"a\":1}\n"));
    ASSERT_TRUE(archive.value()->addText("empty.txt", ""));
    ASSERT_TRUE(archive.value()->finish());

    // The manifest's own trailing newline plus print's newline give the doubled "\n\n". An empty
    // entry prints as "empty.txt=".
    EXPECT_EQ(listedByPython(path), "Caf\xC3\xA9 (2).pdf=%PDF-1.4 pages\nmanifest.jsonl={\"a\":1}\n\nempty.txt=\n");
}

// create refuses a path that already exists and leaves its contents untouched. addFile from a
// missing source fails and names that source.
TEST(ZipArchives, AreNeverWrittenOverAnExistingFileNorFromAMissingOne)
{
    const auto folder = makeTemporaryFolder("zip");
    writeFile(folder + "/taken.zip", "keep");
    EXPECT_FALSE(ZipArchive::create(folder + "/taken.zip").ok());
    EXPECT_EQ(contentsOf(folder + "/taken.zip"), "keep");
    auto archive = ZipArchive::create(folder + "/new.zip");
    ASSERT_TRUE(archive.ok());
    auto added = archive.value()->addFile("x.pdf", folder + "/missing.pdf");
    ASSERT_FALSE(added.ok());
    EXPECT_NE(added.error().description.find("missing.pdf"), std::string::npos);
}

// 80 ms falls in the 0.1 bucket and 700 ms in the 1 bucket. 200000 ms is 200 s, past the 120
// bucket, so it shows only in +Inf. Buckets are cumulative, and the count of 3 includes the failed
// document. The sum is 0.08 + 0.7 + 200 = 200.78.
TEST(ServiceMetricsText, CountsDocumentsAndSortsTheirSecondsIntoCumulativeBuckets)
{
    ServiceMetrics metrics;
    // With no documents yet, the mean is 0 rather than a division by zero.
    EXPECT_EQ(metrics.meanSeconds(), 0);
    metrics.documentEnded(true, std::chrono::milliseconds(80));
    metrics.documentEnded(true, std::chrono::milliseconds(700));
    metrics.documentEnded(false, std::chrono::milliseconds(200'000));
    // The three arguments show up as the queue length, documents converting and instances running.
    const auto text = metrics.exposition(4, 2, 3);

    for (const char* line : {"zentrope_documents_converted_total 2\n", "zentrope_documents_failed_total 1\n",
                             "zentrope_conversion_seconds_bucket{le=\"0.1\"} 1\n", "zentrope_conversion_seconds_bucket{le=\"0.5\"} 1\n",
                             "zentrope_conversion_seconds_bucket{le=\"1\"} 2\n", "zentrope_conversion_seconds_bucket{le=\"120\"} 2\n",
                             "zentrope_conversion_seconds_bucket{le=\"+Inf\"} 3\n", "zentrope_conversion_seconds_sum 200.78\n",
                             "zentrope_conversion_seconds_count 3\n", "zentrope_queue_length 4\n", "zentrope_documents_converting 2\n",
                             "zentrope_instances_running 3\n", "# TYPE zentrope_conversion_seconds histogram\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
    EXPECT_NEAR(metrics.meanSeconds(), 200.78 / 3, 1e-9);
}

// A queue of one worker on the fake Publisher (which is not shared between
// threads), whose printer writes each PDF, holding the document's path, and
// waits while the test holds it.
struct QueueOnFakes : ::testing::Test {
    // Each print counts itself as started and wakes waitUntilStarted, then blocks while held is
    // true. It writes the PDF beside the document, with the text after the last dot replaced by
    // pdf.
    QueueOnFakes()
    {
        fake.publisher.printOutcome = [this](const std::string& document) {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait(lock, [&] { return !held; });
            const auto pdf = document.substr(0, document.rfind('.')) + ".pdf";
            writeFile(pdf, "PDF of " + document);
            return std::optional<PrintOutcome>(PrintOutcome{true, pdf, {}, {}, {}});
        };
    }

    // Releasing first lets a worker still waiting inside printOutcome return. The queue is reset
    // in the body, so it goes before fake, mutex and changed, which its worker and the callback
    // use.
    ~QueueOnFakes() override
    {
        release();
        queueHolder.reset();
    }

    /// The queue, ended after the fixture lets its worker go.
    ConversionQueue& makeQueue(std::size_t capacity, JobObserver observer = {})
    {
        // One worker; each ConversionWorker it makes drives the fake automation, registry and
        // printers.
        queueHolder = std::make_unique<ConversionQueue>(
            1, capacity, [this] { return std::make_unique<ConversionWorker>(fake.automation, fake.registry, fake.printers); },
            std::move(observer));
        return *queueHolder;
    }

    void release()
    {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }

    void waitUntilStarted(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started >= count; });
    }

    // A deadline far enough ahead that only a hang would reach it.
    static std::chrono::steady_clock::time_point soon() { return std::chrono::steady_clock::now() + std::chrono::seconds(30); }

    fakes::FakePlatform fake;
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex. Tests set held to true before makeQueue, while no worker thread exists
    // yet.
    bool held = false;
    // Counts prints begun, guarded by mutex; waitUntilStarted waits on it.
    int started = 0;
    const std::string folder = makeTemporaryFolder("queue");
    std::unique_ptr<ConversionQueue> queueHolder;
};

// The running job does not count as waiting. The three-job batch would exceed capacity 2, so none
// of it is queued. The two-job batch fills the queue exactly, which then refuses even one more.
TEST_F(QueueOnFakes, ABatchThatDoesNotFitWhollyIsRefusedWhole)
{
    held = true;
    auto& queue = makeQueue(2);
    auto running = queue.submit({{folder + "/a.pub", folder + "/a.pdf"}});
    ASSERT_TRUE(running);
    waitUntilStarted(1);
    EXPECT_EQ(queue.converting(), 1);
    EXPECT_EQ(queue.waiting(), 0U);

    EXPECT_FALSE(queue.submit(
        {{folder + "/b.pub", folder + "/b.pdf"}, {folder + "/c.pub", folder + "/c.pdf"}, {folder + "/d.pub", folder + "/d.pdf"}}));
    EXPECT_EQ(queue.waiting(), 0U);
    auto fits = queue.submit({{folder + "/b.pub", folder + "/b.pdf"}, {folder + "/c.pub", folder + "/c.pdf"}});
    ASSERT_TRUE(fits);
    EXPECT_EQ(queue.waiting(), 2U);
    EXPECT_FALSE(queue.submit({{folder + "/e.pub", folder + "/e.pdf"}}));

    release();
    ASSERT_TRUE(running->waitUntil(soon()));
    ASSERT_TRUE(fits->waitUntil(soon()));
    EXPECT_TRUE(fits->outcomes()[0].ok());
    EXPECT_TRUE(fits->outcomes()[1].ok());
    EXPECT_EQ(fits->neverStarted(), 0U);
    EXPECT_EQ(contentsOf(folder + "/c.pdf"), "PDF of " + folder + "/c.pub");
    // The one worker's single instance is still running after its jobs.
    EXPECT_EQ(queue.instancesRunning(), 1);
}

// stop runs on its own thread because it blocks until the held job ends. Once stopped() is true
// the waiting job has already failed and new batches are refused. The observer sees only the job
// that ran, and no fake Publisher instance outlives the stop.
TEST_F(QueueOnFakes, StoppingFinishesWhatRunsFailsWhatWaitsAndRefusesMore)
{
    held = true;
    std::vector<std::string> observed;
    auto& queue = makeQueue(5, [&](const ConversionJob& job, const Status&, std::chrono::milliseconds) { observed.push_back(job.source); });
    auto batch = queue.submit({{folder + "/a.pub", folder + "/a.pdf"}, {folder + "/b.pub", folder + "/b.pdf"}});
    ASSERT_TRUE(batch);
    waitUntilStarted(1);

    std::thread stopper([&] { queue.stop(); });
    // The waiting job fails at once; the running one holds stop() until it ends.
    while (!queue.stopped())
        std::this_thread::yield();
    EXPECT_FALSE(queue.submit({{folder + "/c.pub", folder + "/c.pdf"}}));
    release();
    stopper.join();

    ASSERT_TRUE(batch->waitUntil(soon()));
    EXPECT_TRUE(batch->outcomes()[0].ok());
    ASSERT_FALSE(batch->outcomes()[1].ok());
    EXPECT_NE(batch->outcomes()[1].error().description.find(folder + "/b.pub"), std::string::npos);
    EXPECT_EQ(batch->neverStarted(), 1U);
    EXPECT_EQ(observed, std::vector<std::string>{folder + "/a.pub"});
    EXPECT_EQ(queue.instancesRunning(), 0);
    EXPECT_EQ(fake.publisher.instancesAlive, 0);
}

// While the first job is held, the second batch cannot finish in 20 ms. cancel removes both its
// jobs from the queue and completes it with neverStarted 2. The running job is unaffected.
TEST_F(QueueOnFakes, AGivenUpBatchLeavesTheQueue)
{
    held = true;
    auto& queue = makeQueue(5);
    auto first = queue.submit({{folder + "/a.pub", folder + "/a.pdf"}});
    waitUntilStarted(1);
    auto second = queue.submit({{folder + "/b.pub", folder + "/b.pdf"}, {folder + "/c.pub", folder + "/c.pdf"}});
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));

    queue.cancel(second);
    EXPECT_EQ(queue.waiting(), 0U);
    ASSERT_TRUE(second->waitUntil(soon()));
    EXPECT_EQ(second->neverStarted(), 2U);
    release();
    ASSERT_TRUE(first->waitUntil(soon()));
    EXPECT_TRUE(first->outcomes()[0].ok());
}

// Uploads as the receiver stores them (named as it names them), for the answers.
std::vector<Upload> storedUploads(const RequestFolder& folder, const std::vector<std::string>& names)
{
    std::vector<Upload> uploads;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto path = folder.file(std::to_string(index + 1) + ".pub");
        writeFile(path, signature);
        uploads.push_back({clientDocumentName(names[index]), path});
    }
    return uploads;
}

// The download name is the client's name with its last extension replaced, so "Annual
// Report.final.pub" keeps its inner dot.
TEST_F(QueueOnFakes, OneDocumentIsAnsweredWithItsPdfNamedAfterIt)
{
    auto& queue = makeQueue(10);
    ServiceMetrics metrics;
    auto request = RequestFolder::create(folder).value();
    const auto answer = answerConversions(queue, metrics, 1, *request, storedUploads(*request, {"Annual Report.final.pub"}), soon());

    EXPECT_EQ(answer.httpStatus, http_status::ok);
    EXPECT_EQ(answer.contentType, "application/pdf");
    EXPECT_EQ(answer.downloadName, "Annual Report.final.pdf");
    EXPECT_EQ(contentsOf(answer.filePath), "PDF of " + request->file("1.pub"));
}

// The fake's open failure makes the single document fail. The JSON answer names the document by
// its client name, carries the reason with that name quoted inside it, and never shows the request
// folder's path.
TEST_F(QueueOnFakes, OneDocumentThatFailsIsAnsweredWithItsReasonInItsOwnName)
{
    fake.publisher.failures["open"] = "the document is damaged";
    auto& queue = makeQueue(10);
    ServiceMetrics metrics;
    auto request = RequestFolder::create(folder).value();
    const auto answer = answerConversions(queue, metrics, 1, *request, storedUploads(*request, {"flyer.pub"}), soon());

    EXPECT_EQ(answer.httpStatus, http_status::unprocessableContent);
    EXPECT_EQ(answer.contentType, "application/json");
    EXPECT_NE(answer.body.find("\"document\":\"flyer.pub\""), std::string::npos) << answer.body;
    EXPECT_NE(answer.body.find("damaged"), std::string::npos) << answer.body;
    EXPECT_NE(answer.body.find("\\\"flyer.pub\\\""), std::string::npos) << answer.body;
    EXPECT_EQ(answer.body.find(request->path()), std::string::npos) << "a path of the service shows: " << answer.body;
}

// "sub/a.pub" is cut to "a.pub", which is already taken, so its PDF becomes "a (2).pdf". Each
// input gets a manifest line giving its output name and status.
TEST_F(QueueOnFakes, SeveralDocumentsAreAnsweredWithAnArchiveOfThePdfsAndTheManifest)
{
    auto& queue = makeQueue(10);
    ServiceMetrics metrics;
    auto request = RequestFolder::create(folder).value();
    const auto answer = answerConversions(queue, metrics, 1, *request, storedUploads(*request, {"a.pub", "sub/a.pub", "b.pub"}), soon());

    ASSERT_EQ(answer.httpStatus, http_status::ok) << answer.body;
    EXPECT_EQ(answer.contentType, "application/zip");
    EXPECT_EQ(answer.downloadName, "converted.zip");
    const auto listed = listedByPython(answer.filePath);
    EXPECT_NE(listed.find("a.pdf=PDF of " + request->file("1.pub") + "\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("a (2).pdf=PDF of " + request->file("2.pub") + "\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("b.pdf=PDF of " + request->file("3.pub") + "\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("manifest.jsonl={\"input\":\"a.pub\",\"output\":\"a.pdf\",\"status\":\"converted\""), std::string::npos)
        << listed;
}

// With one job running and one waiting, capacity 1 leaves no room, so the request is refused as
// unavailable with a retry delay of at least one second.
TEST_F(QueueOnFakes, AQueueWithNoRoomIsAnsweredWithWhenToTryAgain)
{
    held = true;
    auto& queue = makeQueue(1);
    ServiceMetrics metrics;
    auto running = queue.submit({{folder + "/a.pub", folder + "/a.pdf"}});
    waitUntilStarted(1);
    auto waiting = queue.submit({{folder + "/b.pub", folder + "/b.pdf"}});
    ASSERT_TRUE(waiting);
    auto request = RequestFolder::create(folder).value();
    const auto answer = answerConversions(queue, metrics, 1, *request, storedUploads(*request, {"c.pub"}), soon());

    EXPECT_EQ(answer.httpStatus, http_status::serviceUnavailable);
    EXPECT_GE(answer.retryAfterSeconds, 1);
}

// The held job outlasts the 50 ms deadline, so the answer is a gateway timeout. The request's
// waiting documents are taken out of the queue.
TEST_F(QueueOnFakes, ARequestPastItsTimeIsAnsweredAndItsWaitingDocumentsLeaveTheQueue)
{
    held = true;
    auto& queue = makeQueue(5);
    ServiceMetrics metrics;
    auto running = queue.submit({{folder + "/a.pub", folder + "/a.pdf"}});
    waitUntilStarted(1);
    auto request = RequestFolder::create(folder).value();
    const auto answer = answerConversions(queue, metrics, 1, *request, storedUploads(*request, {"c.pub", "d.pub"}),
                                          std::chrono::steady_clock::now() + std::chrono::milliseconds(50));

    EXPECT_EQ(answer.httpStatus, http_status::gatewayTimeout);
    EXPECT_EQ(queue.waiting(), 0U);
}

} // namespace
