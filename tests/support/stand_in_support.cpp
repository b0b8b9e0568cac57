// Support for the tests on the real stand-ins and programs.
#include "tests/support/stand_in_support.h"

#include "platform/linux/progid_table.h"
#include "platform/linux/running_object_table.h"
#include "platform/linux/runtime_folder.h"
#include "platform/pdf_printer_contract.h"

#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// The current environment, passed on unchanged to each spawned program.
extern char** environ;

namespace zentrope::test_support {

namespace {

// A file for a child's output, gone from the file system once made.
int anonymousFile()
{
    char pattern[] = "/tmp/zentrope-output-XXXXXX";
    const int file = mkstemp(pattern);
    // Unlinked at once: the open descriptor keeps the file alive, and the file vanishes when that
    // descriptor is closed.
    if (file >= 0)
        unlink(pattern);
    return file;
}

std::string readBack(int file)
{
    std::string text;
    // The child wrote through duplicates that share this offset, which now sits at the end of its
    // output; reading starts again from the beginning.
    lseek(file, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t count; (count = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    // Closes the descriptor, so each file can be read back only once.
    close(file);
    return text;
}

} // namespace

ProgramRun runProgram(const std::vector<std::string>& arguments, ErrorOutput errorOutput)
{
    ProgramRun run;
    const int output = anonymousFile();
    // With WithOutput both streams go to one file, in the order they were written.
    const int errors = errorOutput == ErrorOutput::Apart ? anonymousFile() : output;
    if (output < 0 || errors < 0) {
        for (const int file : {output, errors})
            if (file >= 0)
                close(file);
        // Returns exit status -1 and empty output when either file cannot be made.
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0], so bare names such as "pdftotext" work.
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // exitStatus stays -1 when the spawn failed, waitpid failed, or the child ended by a signal.
    if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    // Only a separate error file is read here; otherwise it is the output file, which is read and
    // closed once below.
    if (errors != output)
        run.errors = readBack(errors);
    run.output = readBack(output);
    return run;
}

void registerStandIns()
{
    // On failure the combined output explains why the set-up failed.
    const auto run = runProgram({std::string(ZENTROPE_APP_DIR) + "/zentrope-setup"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
}

void registerPublisherProgram(const std::string& program)
{
    ASSERT_TRUE(ProgIdTable().registerServer(publisherProgId, program));
}

std::vector<pid_t> listedPublisherProcesses()
{
    std::vector<pid_t> pids;
    auto folder = privateRuntimeFolder();
    EXPECT_TRUE(folder.ok());
    // Lists nothing when the runtime folder cannot be found, after the expectation has already
    // failed the test.
    if (folder)
        for (const auto& entry : liveRunningObjects(folder.value(), publisherProgId))
            pids.push_back(entry.pid);
    return pids;
}

bool processExists(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(status, line))
        return false;
    // The state follows the command name in parentheses.
    const auto state = line.find(") ");
    // A zombie (state 'Z') has exited and only waits to be reaped, so it counts as gone.
    return state != std::string::npos && line[state + 2] != 'Z';
}

} // namespace zentrope::test_support
