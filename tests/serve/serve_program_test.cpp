// zentrope-serve as people run it: the real program on a loopback port, the
// real stand-ins (or one that never answers, to hold a conversion), and
// documents that each hold a word of their own.
#include "convert/pdf_page_count.h"
#include "tests/support/stand_in_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/word_documents.h"

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace zentrope;
using namespace zentrope::test_support;
using mkpub::Fault;

namespace {

using Clock = std::chrono::steady_clock;

std::string contentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Every file below a folder, as paths relative to it.
std::vector<std::string> filesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        files.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The files below a folder once they have had a few seconds to go: a
// request's folder goes just after its answer's last byte is sent.
std::vector<std::string> filesLeftBelow(const std::string& folder)
{
    for (const auto until = Clock::now() + std::chrono::seconds(5); !filesBelow(folder).empty() && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return filesBelow(folder);
}

// The processes whose runtime folder lies below `folder`: the stand-ins of
// a service whose private folder is there.
std::vector<pid_t> processesRunningBelow(const std::string& folder)
{
    std::vector<pid_t> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto environment = contentsOf(entry.path().string() + "/environ");
        const std::string wanted = std::string("XDG_RUNTIME_DIR=") + folder + "/";
        for (std::size_t at = 0; at < environment.size();) {
            const auto end = environment.find('\0', at);
            const auto variable = environment.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (variable.starts_with(wanted) && processExists(std::stoi(name)))
                pids.push_back(std::stoi(name));
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
    }
    return pids;
}

// One zentrope-serve on a port of its own choosing, its private folder in
// a temporary folder of the test's.
class RunningService {
public:
    RunningService(const std::vector<std::string>& options, const std::string& temporaryFolder) : m_temporaryFolder(temporaryFolder)
    {
        std::vector<std::string> arguments{std::string(ZENTROPE_APP_DIR) + "/zentrope-serve", "--listen=127.0.0.1:0"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<std::string> environment{"TMPDIR=" + temporaryFolder};
        for (char** variable = environ; *variable; ++variable)
            if (!std::string(*variable).starts_with("TMPDIR="))
                environment.push_back(*variable);
        int output[2];
        if (pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        m_output = output[0];
        m_port = portFromFirstLine();
    }

    ~RunningService()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            close(m_output);
    }

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }

    httplib::Client client() const
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(120, 0);
        return client;
    }

    /// The service's private folder, where it keeps its state and requests.
    std::string stateFolder() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_temporaryFolder))
            if (entry.path().filename().string().starts_with("zentrope-serve."))
                return entry.path().string();
        ADD_FAILURE() << "the service's private folder is not in " << m_temporaryFolder;
        return "/nonexistent";
    }

    /// Sends SIGTERM and waits for the end; the exit status, or -1 when it
    /// was killed or did not end within `patience`.
    int terminate(std::chrono::seconds patience = std::chrono::seconds(60))
    {
        kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + patience;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    /// The next line of the standard output, without its newline; empty
    /// when none comes within 30 seconds.
    std::string readLine()
    {
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            pollfd wait{m_output, POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0)
                continue;
            char byte = 0;
            if (read(m_output, &byte, 1) != 1 || byte == '\n')
                break;
            line += byte;
        }
        return line;
    }

    /// Waits until /metrics shows the line.
    bool waitForMetric(const std::string& line, std::chrono::seconds patience = std::chrono::seconds(30)) const
    {
        const auto deadline = Clock::now() + patience;
        auto client = this->client();
        while (Clock::now() < deadline) {
            auto answer = client.Get("/metrics");
            if (answer && answer->body.find("\n" + line + "\n") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    // "zentrope-serve: listening on http://HOST:PORT/ ..."
    int portFromFirstLine()
    {
        const auto line = readLine();
        const auto scheme = line.find("http://");
        const auto end = scheme == std::string::npos ? std::string::npos : line.find('/', scheme + 7);
        const auto colon = end == std::string::npos ? std::string::npos : line.rfind(':', end);
        return colon == std::string::npos || colon < scheme + 7 ? 0 : std::atoi(line.c_str() + colon + 1);
    }

    std::string m_temporaryFolder;
    pid_t m_pid = 0;
    int m_output = -1;
    int m_port = 0;
};

// A temporary folder for the service's private folder, short enough for
// the stand-ins' socket paths below it (a Unix socket's path holds 107 bytes).
std::string shortTemporaryFolder()
{
    std::string pattern = "/tmp/zs.XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : "";
}

struct ServeProgram : ::testing::Test {
    ServeProgram() { registerStandIns(); }
    ~ServeProgram() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
    }

    std::unique_ptr<RunningService> start(const std::vector<std::string>& options)
    {
        auto service = std::make_unique<RunningService>(options, temporary);
        EXPECT_GT(service->port(), 0) << "the service did not tell its port";
        return service;
    }

    static httplib::MultipartFormDataItems documentsOf(const std::vector<std::pair<std::string, std::string>>& files)
    {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, path] : files)
            items.push_back({"document", contentsOf(path), name, "application/octet-stream"});
        return items;
    }

    /// Runs Python's zipfile over the archive: extracts it into `into` and
    /// gives the names of its entries, one a line.
    static std::string extracted(const std::string& archive, const std::string& into)
    {
        const std::string script = "import sys, zipfile\n"
                                   "z = zipfile.ZipFile(sys.argv[1])\n"
                                   "assert z.testzip() is None\n"
                                   "z.extractall(sys.argv[2])\n"
                                   "print('\\n'.join(sorted(z.namelist())))\n";
        const auto run = runProgram({"python3", "-c", script, archive, into});
        return run.exitStatus == 0 ? run.output : "failed: " + run.output;
    }

    const std::string temporary = shortTemporaryFolder();
    const std::string sources = std::filesystem::canonical(makeTemporaryFolder("documents")).string();
    const std::string received = std::filesystem::canonical(makeTemporaryFolder("received")).string();
};

TEST_F(ServeProgram, OneDocumentGivesAPdfWithItsPagesAndWords)
{
    auto service = start({"-j1"});
    const auto document = writeWordDocument(sources + "/Amber.pub", "Amber");

    auto answer = service->client().Post("/api/convert", documentsOf({{"Amber.pub", document}}));

    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/pdf");
    EXPECT_NE(answer->get_header_value("Content-Disposition").find("filename=\"Amber.pdf\""), std::string::npos);
    const auto pdf = writeFile(received + "/Amber.pdf", answer->body);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_NE(textOfPdf(pdf).find("Amber"), std::string::npos) << textOfPdf(pdf);
    EXPECT_TRUE(service->waitForMetric("zentrope_documents_converted_total 1"));
    EXPECT_EQ(filesLeftBelow(service->stateFolder() + "/requests"), std::vector<std::string>{}) << "the request's files were left";
    EXPECT_EQ(service->terminate(), 0);
}

TEST_F(ServeProgram, ThreeDocumentsOfWhichOneIsDamagedGiveAnArchiveOfTwoPdfsAndAManifestNamingTheThird)
{
    auto service = start({"-j2"});
    const auto amber = writeWordDocument(sources + "/Amber.pub", "Amber");
    const auto damaged = writeWordDocument(sources + "/damaged.pub", "Crimson", Fault::TruncatedContents);
    const auto cobalt = writeWordDocument(sources + "/Cobalt.pub", "Cobalt");

    auto answer
        = service->client().Post("/api/convert", documentsOf({{"Amber.pub", amber}, {"damaged.pub", damaged}, {"Cobalt.pub", cobalt}}));

    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/zip");
    EXPECT_EQ(answer->get_header_value("X-Zentrope-Failed-Documents"), "1");
    const auto archive = writeFile(received + "/converted.zip", answer->body);
    EXPECT_EQ(extracted(archive, received + "/unpacked"), "Amber.pdf\nCobalt.pdf\nmanifest.jsonl\n");
    EXPECT_NE(textOfPdf(received + "/unpacked/Amber.pdf").find("Amber"), std::string::npos);
    EXPECT_NE(textOfPdf(received + "/unpacked/Cobalt.pdf").find("Cobalt"), std::string::npos);
    std::istringstream manifest(contentsOf(received + "/unpacked/manifest.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(manifest, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3U) << manifest.str();
    EXPECT_NE(lines[0].find("\"input\":\"Amber.pub\",\"output\":\"Amber.pdf\",\"status\":\"converted\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"input\":\"damaged.pub\",\"output\":\"damaged.pdf\",\"status\":\"failed\",\"reason\":"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[1].find("damaged"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find(temporary), std::string::npos) << "the reason shows the service's folder: " << lines[1];
    EXPECT_NE(lines[2].find("\"input\":\"Cobalt.pub\""), std::string::npos) << lines[2];
    EXPECT_EQ(filesLeftBelow(service->stateFolder() + "/requests"), std::vector<std::string>{}) << "the uploads or PDFs were left";
    EXPECT_EQ(service->terminate(), 0);
}

TEST_F(ServeProgram, OneDocumentThatFailsGives422WithTheReason)
{
    auto service = start({"-j1"});
    const auto damaged = writeWordDocument(sources + "/damaged.pub", "Crimson", Fault::TruncatedContents);

    auto answer = service->client().Post("/api/convert", documentsOf({{"damaged.pub", damaged}}));

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 422);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(answer->body.find("\"error\":\"\\\"damaged.pub\\\""), std::string::npos) << answer->body;
    EXPECT_EQ(answer->body.find(temporary), std::string::npos) << answer->body;
    EXPECT_EQ(service->terminate(), 0);
}

struct LimitCase {
    const char* name;
    std::vector<std::string> options;
    int documents;
    const char* said;
};

const LimitCase limitCases[] = {
    {"FileLargerThanAFileMay", {"--max-file-size=1K"}, 1, "larger than the 1024 bytes"},
    {"RequestLargerThanARequestMay", {"--max-request-size=2K"}, 2, "at most 2048 bytes"},
    {"MoreFilesThanARequestMayHold", {"--max-files=2"}, 3, "at most 2 documents"},
};

void PrintTo(const LimitCase& limit, std::ostream* stream)
{
    *stream << limit.name;
}

struct LimitRefusal : ServeProgram, ::testing::WithParamInterface<LimitCase> { };

TEST_P(LimitRefusal, Gives413AndLeavesNothingOnDisk)
{
    auto options = GetParam().options;
    options.push_back("-j1");
    auto service = start(options);
    std::vector<std::pair<std::string, std::string>> files;
    for (int index = 0; index < GetParam().documents; ++index) {
        const auto word = "Word" + std::to_string(index);
        files.push_back({word + ".pub", writeWordDocument(sources + "/" + word + ".pub", word)});
    }

    auto answer = service->client().Post("/api/convert", documentsOf(files));

    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 413);
    EXPECT_NE(answer->body.find(GetParam().said), std::string::npos) << answer->body;
    EXPECT_EQ(filesLeftBelow(service->stateFolder() + "/requests"), std::vector<std::string>{});
    EXPECT_TRUE(service->waitForMetric("zentrope_documents_converted_total 0"));
    // The service goes on serving.
    auto health = service->client().Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(service->terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitRefusal, ::testing::ValuesIn(limitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServeProgram, AClientsPathBecomesOnlyTheNameOfThePdf)
{
    auto service = start({"-j1"});
    const auto document = writeWordDocument(sources + "/Ochre.pub", "Ochre");

    auto answer = service->client().Post("/api/convert", documentsOf({{"../../x.pub", document}}));

    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_NE(answer->get_header_value("Content-Disposition").find("filename=\"x.pdf\""), std::string::npos)
        << answer->get_header_value("Content-Disposition");
    EXPECT_NE(textOfPdf(writeFile(received + "/x.pdf", answer->body)).find("Ochre"), std::string::npos);
    // Nothing named x beside or above the service's folder, nor where it runs.
    const auto state = service->stateFolder();
    for (const auto& folder :
         {state, temporary, std::filesystem::path(temporary).parent_path().string(), std::filesystem::current_path().string()})
        for (const char* name : {"x.pub", "x.pdf"})
            EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << folder << "/" << name;
    EXPECT_EQ(service->terminate(), 0);
    EXPECT_EQ(filesBelow(temporary), std::vector<std::string>{});
}

TEST_F(ServeProgram, AFileThatIsNotADocumentGives415)
{
    auto service = start({"-j1"});
    const auto text = writeFile(sources + "/notes.pub", "These are notes, not a Publisher document.\n");

    auto answer = service->client().Post("/api/convert", documentsOf({{"notes.pub", text}}));

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 415);
    EXPECT_NE(answer->body.find("not a Publisher document"), std::string::npos) << answer->body;
    EXPECT_TRUE(service->waitForMetric("zentrope_instances_running 0"));
    EXPECT_TRUE(service->waitForMetric("zentrope_documents_failed_total 0")) << "a stand-in saw the file";
    EXPECT_EQ(service->terminate(), 0);
}

TEST_F(ServeProgram, WithATokenOnlyRequestsThatCarryItAreServed)
{
    const auto tokenFile = writeFile(sources + "/token", "s3cret-token\n");
    auto service = start({"-j1", "--token-file", tokenFile});
    const auto document = writeWordDocument(sources + "/Umber.pub", "Umber");
    auto client = service->client();

    struct Attempt {
        httplib::Headers headers;
        int status;
    };
    const std::vector<Attempt> attempts{
        {{}, 401},
        {{{"Authorization", "Bearer wrong"}}, 401},
        {{{"Authorization", "Bearer s3cret-token-and-more"}}, 401},
        {{{"Authorization", "s3cret-token"}}, 401},
        {{{"Authorization", "Bearer s3cret-token"}}, 200},
    };
    for (const auto& attempt : attempts) {
        auto answer = client.Post("/api/convert", attempt.headers, documentsOf({{"Umber.pub", document}}));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, attempt.status) << (attempt.headers.empty() ? "none" : attempt.headers.begin()->second);
        if (attempt.status == 401) {
            EXPECT_EQ(answer->get_header_value("WWW-Authenticate").rfind("Bearer", 0), 0U);
        }
        auto metrics = client.Get("/metrics", attempt.headers);
        ASSERT_TRUE(metrics);
        EXPECT_EQ(metrics->status, attempt.status);
    }
    // Probes and the page need no token.
    for (const char* path : {"/healthz", "/version", "/"}) {
        auto answer = client.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200) << path;
    }
    EXPECT_EQ(service->terminate(), 0);
}

struct HeldByASilentStandIn : ServeProgram {
    HeldByASilentStandIn() { registerPublisherProgram(ZENTROPE_SILENT_PUBLISHER); }

    /// Posts one document on a thread of its own.
    std::future<int> postInBackground(const RunningService& service, const std::string& name)
    {
        const auto document = writeWordDocument(sources + "/" + name + ".pub", name);
        return std::async(std::launch::async, [&service, document, name] {
            auto answer = service.client().Post("/api/convert", documentsOf({{name + ".pub", document}}));
            return answer ? answer->status : -1;
        });
    }
};

TEST_F(HeldByASilentStandIn, AFullQueueGives503WithRetryAfter)
{
    auto service = start({"-j1", "--queue-length=1", "--max-files=1", "--document-timeout=3"});
    auto converting = postInBackground(*service, "Amber");
    ASSERT_TRUE(service->waitForMetric("zentrope_documents_converting 1"));
    auto waiting = postInBackground(*service, "Cobalt");
    ASSERT_TRUE(service->waitForMetric("zentrope_queue_length 1"));

    const auto document = writeWordDocument(sources + "/Saffron.pub", "Saffron");
    auto answer = service->client().Post("/api/convert", documentsOf({{"Saffron.pub", document}}));

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503) << answer->body;
    EXPECT_GE(std::atoi(answer->get_header_value("Retry-After").c_str()), 1) << answer->get_header_value("Retry-After");
    // The stand-in never answers: both held documents fail at their time limit.
    EXPECT_EQ(converting.get(), 422);
    EXPECT_EQ(waiting.get(), 422);
    EXPECT_EQ(service->terminate(), 0);
}

TEST_F(HeldByASilentStandIn, SigtermMidConversionEndsWithNoStandInAndNoFileLeft)
{
    auto service = start({"-j1", "--document-timeout=3"});
    auto converting = postInBackground(*service, "Indigo");
    ASSERT_TRUE(service->waitForMetric("zentrope_documents_converting 1"));
    // The job is taken before its stand-in starts.
    for (const auto until = Clock::now() + std::chrono::seconds(10); processesRunningBelow(temporary).empty() && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(processesRunningBelow(temporary).empty()) << "no stand-in was started";
    const auto started = Clock::now();

    EXPECT_EQ(service->terminate(), 0);

    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
    const int status = converting.get();
    EXPECT_TRUE(status == 422 || status == 503) << status;
    EXPECT_EQ(processesRunningBelow(temporary), std::vector<pid_t>{}) << "a stand-in was left running";
    EXPECT_EQ(filesBelow(temporary), std::vector<std::string>{}) << "files were left";
}

TEST_F(ServeProgram, HealthVersionAndThePageWithItsSecurityHeaders)
{
    auto service = start({"-j1"});
    auto client = service->client();

    auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "{\"status\":\"ready\"}");
    auto version = client.Get("/version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->body, std::string("{\"name\":\"zentrope-serve\",\"version\":\"") + ZENTROPE_PROJECT_VERSION + "\"}");

    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const auto policy = page->get_header_value("Content-Security-Policy");
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
    EXPECT_NE(policy.find("script-src 'self'"), std::string::npos) << policy;
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos) << policy;
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
    // Every script is a file of the service's own; nothing comes from elsewhere.
    for (auto at = page->body.find("<script"); at != std::string::npos; at = page->body.find("<script", at + 1))
        EXPECT_EQ(page->body.compare(at, 21, "<script src=\"app.js\" "), 0) << page->body.substr(at, 40);
    EXPECT_EQ(page->body.find("http"), std::string::npos) << "the page refers to another site";
    EXPECT_EQ(page->body.find("style="), std::string::npos) << "the page holds inline styles";
    for (const char* path : {"/app.js", "/style.css"}) {
        auto asset = client.Get(path);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->status, 200) << path;
        EXPECT_EQ(asset->body.find("http"), std::string::npos) << path << " refers to another site";
    }
    auto missing = client.Get("/../etc/passwd");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(service->terminate(), 0);
}

TEST_F(ServeProgram, ListeningBeyondLoopbackSaysSoAtStartUp)
{
    auto service = start({"--listen=0.0.0.0:0", "-j1"});
    EXPECT_NE(service->readLine().find("0.0.0.0 is reached from other machines: anyone who reaches it may convert"), std::string::npos);
    auto health = service->client().Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(service->terminate(), 0);
}

TEST_F(ServeProgram, AnAddressOfAnotherMachineIsRefusedWithTheReason)
{
    const auto run = runProgram({std::string(ZENTROPE_APP_DIR) + "/zentrope-serve", "--listen=192.0.2.1:8080"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.output.find("Nothing can listen on 192.0.2.1:8080"), std::string::npos) << run.output;
}

} // namespace
